// The test server's play for the main bar's windows, read by the client's own handlers: the
// effects arrive and one is withdrawn, the text prompt opens and its answer goes back as 157 with
// a length byte, and the question asks the player.
#include "tools/testserver/HudPlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Interface/chat/ChatInput.h"
#include "Interface/hud/MainBarMessages.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Interface/options/V3_DisplayHelpDlg.h"
#include "Interface/options/V3_DisplaySpecialDlg.h"
#include "Interface/items/V3_ItemInfoDlg.h"
#include "Interface/options/V3OptionsDlg.h"
#include "Interface/options/V3_SettingsDlg.h"
#include "ui/ButtonUi.h"
#include "Interface/hud/V3_EffectStatusDlg.h"
#include "Interface/hud/V3_MainBarDlg.h"
#include "core/Global.h"

namespace {

void HudDeliver(const std::vector<VRKPacket>& messages) {
    for (const VRKPacket& sent : messages) {
        VRKPacket p(sent.Data(), sent.Size());
        const uint16_t id = p.Get16();
        switch (id) {
            case 83: HandleEffectMessage(p); break;
            case 84: HandleEffectEndMessage(p); break;
            case 47: HandleServerQuestionMessage(p); break;
            default: HandleTextPromptMessage(id, p); break;
        }
        EXPECT_EQ(p.GetRemaining(), 0u) << "message " << id << " read whole";
    }
}

std::vector<uint16_t> HudIds(const std::vector<VRKPacket>& messages) {
    std::vector<uint16_t> ids;
    for (const VRKPacket& m : messages) ids.push_back(uint16_t(m.Data()[0] << 8 | m.Data()[1]));
    return ids;
}

TEST(HudPlay, TheClientTakesTheEffectsPromptAndQuestion) {
    Global::GetInstance().SetViewSize(1024, 768);
    std::vector<std::vector<uint8_t>> sent;
    SetChatPacketSink([&](const VRKPacket& p) { sent.emplace_back(p.Data(), p.Data() + p.Size()); });
    std::vector<int> confirmModes;
    MainBarHooks hooks;
    hooks.openConfirm = [&](BoxUi*, const std::string&, int, int, int mode) { confirmModes.push_back(mode); };
    V3_MainBarDlg::SetHooks(hooks);
    V3_EffectStatusDlg& effects = V3_EffectStatusDlg::GetInstance();
    effects.ClearEffects();

    std::vector<uint16_t> all;
    for (uint32_t beat = 0; beat <= hudplay::kQuestionBeat; ++beat) {
        const std::vector<VRKPacket> messages = HudPlayBeat(beat);
        for (uint16_t id : HudIds(messages)) all.push_back(id);
        HudDeliver(messages);
        if (beat == hudplay::kEffectsBeat) {
            EXPECT_EQ(effects.Effects().size(), 4u);
        }
        if (beat == hudplay::kWithdrawBeat) {
            EXPECT_EQ(effects.Effects().size(), 3u);
        }
        if (beat == hudplay::kPromptBeat) {
            V3_AskValueDlg& prompt = V3_AskValueDlg::GetInstance();
            ASSERT_TRUE(prompt.IsVisible());
            prompt.SetTexts("Ravenhold", "");
            prompt.Answer(true);
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0], (std::vector<uint8_t>{0x00, 0x9D, 9, 'R', 'a', 'v', 'e', 'n', 'h', 'o', 'l', 'd'}));
        }
    }
    EXPECT_EQ(all, (std::vector<uint16_t>{83, 83, 83, 83, 84, 157, 47}));
    EXPECT_EQ(confirmModes, std::vector<int>{V3_MainBarDlg::kServerQuestion});
    effects.ClearEffects();
    V3_MainBarDlg::SetHooks({});
    SetChatPacketSink(nullptr);
    BoxUi::ClearModalBox();
}

}  // namespace
