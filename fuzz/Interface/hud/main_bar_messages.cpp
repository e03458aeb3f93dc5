// The messages of the main bar and the active effects window, arbitrary: the first byte picks
// 83 (an effect), 84 (its end), 47 (the server's question) or 75 (the channel list), the rest is
// its body. A body cut short changes nothing (no effect, no chat target); a whole effect message
// leaves at most one effect of its id, and the window draws whatever the messages left.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Interface/chat/ChatRequests.h"
#include "Interface/chat/ChatLine.h"
#include "Interface/chat/ChatWindowMessages.h"
#include "Interface/hud/MainBarMessages.h"
#include "Interface/hud/V3_EffectStatusDlg.h"
#include "Interface/hud/V3_MainBarDlg.h"
#include "Network/VRKPacket.h"
#include "bench/Interface/BenchScreen.h"
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "display/IDirectXDraw.h"

namespace {
struct MainBarSetup {
    BenchScreen screen{640, 480};
    ManualClock clock{1000};
    MainBarSetup() {
        SetChatPacketSink([](const VRKPacket&) {});
        MainBarHooks hooks;
        hooks.runLater = [](uint32_t, std::function<void()> action) { action(); };
        V3_MainBarDlg::SetHooks(hooks);
        V3_EffectStatusDlg::SetClock(&clock);
        CharacterOptions::Instance().SetActiveSpell(1);
        V3_EffectStatusDlg::GetInstance().Open();
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MainBarSetup setup;
    if (size == 0) return 0;
    V3_EffectStatusDlg& effects = V3_EffectStatusDlg::GetInstance();
    const size_t before = effects.Effects().size();
    const std::vector<ChatLine::Target> targetsBefore = ChatLine::GetInstance().GetTargets();
    VRKPacket packet(data + 1, size - 1);
    bool read = true;
    try {
        switch (data[0] % 4) {
            case 0: HandleEffectMessage(packet); break;
            case 1: HandleEffectEndMessage(packet); break;
            case 2: HandleServerQuestionMessage(packet); break;
            default: HandleChannelListMessage(packet); break;
        }
    } catch (...) {
        read = false;
    }
    if (!read && data[0] % 4 < 2 && effects.Effects().size() != before) std::abort();
    if (!read && data[0] % 4 == 3) {
        const std::vector<ChatLine::Target> targets = ChatLine::GetInstance().GetTargets();
        if (targets.size() != targetsBefore.size()) std::abort();
        for (size_t i = 0; i < targets.size(); ++i)
            if (targets[i].name != targetsBefore[i].name || targets[i].flag != targetsBefore[i].flag) std::abort();
    }
    for (size_t i = 0; i < effects.Effects().size(); ++i)
        for (size_t j = i + 1; j < effects.Effects().size(); ++j)
            if (effects.Effects()[i]->id == effects.Effects()[j]->id) std::abort();
    setup.clock.Advance(data[size - 1] * 100u);
    effects.Draw(nullptr);
    if (effects.Effects().size() > 64) effects.ClearEffects();
    return 0;
}
