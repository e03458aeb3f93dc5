#include "Interface/hud/MainBarPrompts.h"

#include <iterator>
#include <string>

#include "Interface/hud/MainBarShared.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Network/VRKPacket.h"
#include "core/LocalizedTextTable.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/hud/HudMessageIds.h"

namespace {
struct PromptKind {
    uint16_t id;
    int title, help;
};
constexpr PromptKind kPrompts[] = {{hudmsg::kAnswerPrompt, 942, 737},        {hudmsg::kGuildPrompt, 1091, 1295},
                                   {hudmsg::kGuildSecondPrompt, 1091, 1295}, {hudmsg::kAnswerSecondPrompt, 942, 1295},
                                   {hudmsg::kAnswerThirdPrompt, 942, 1295},  {hudmsg::kMessagePrompt, 1344, 1345}};
constexpr unsigned kPromptLength = 20;
constexpr int32_t kPromptWidth = 412, kPromptHeight = 197;
}  // namespace

void MainBarPrompts::Open(uint16_t messageId) {
    int mode = -1;
    for (int i = 0; i < int(std::size(kPrompts)); ++i)
        if (kPrompts[i].id == messageId) mode = i;
    if (mode < 0) return;
    CriticalSectionLock hold(InterfaceUiLock());
    V3_AskValueDlg& prompt = V3_AskValueDlg::GetInstance();
    prompt.SetPrompt(false, HotKey{}, LocalizedTextTable::Get(kPrompts[mode].title), "", kPromptLength,
                     kPrompts[mode].help);
    prompt.SetButtons(LocalizedTextTable::Get(853), LocalizedTextTable::Get(854), 738, 739, false);
    const MainBarHooks hooks = MainBarHooksNow();
    if (mode != 0 && hooks.promptAllowSpaces) hooks.promptAllowSpaces(true);
    prompt.SetOwner(&bar_);
    prompt.SetPosition((MainBarViewWidth() - kPromptWidth) / 2, (MainBarViewHeight() - kPromptHeight) / 2);
    prompt.Open(mode, false);
    bar_.SetModalBox(&prompt);
}

void MainBarPrompts::Answer(bool ok, int mode, const char* text) {
    if (!ok || !text || mode < 0 || mode >= int(std::size(kPrompts))) return;
    const std::string answer(text);
    VRKPacket packet;
    packet.Put16(kPrompts[mode].id).Put8(uint32_t(answer.size())).PutBytes(answer);
    MainBarSend(packet);
}
