// The HUD status messages, arbitrary: the first byte picks the message (200 or 201, the death
// messages; 33, 169, 206 or 207, the values the life window reads), the rest is its body. A body cut
// short changes nothing; a whole one sets the window as its fields say (the mode, or progress,
// total and the restore button, or the values), and the window draws any of them.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Interface/hud/HudMessages.h"
#include "Interface/hud/V3_LifeDlg.h"
#include "Network/VRKPacket.h"
#include "core/ProcessState.h"
#include "world/VRKPlayer.h"
#include "bench/Interface/BenchScreen.h"
#include "core/Global.h"
#include "display/IDirectXDraw.h"

namespace {
struct HudSetup {
    BenchScreen screen{640, 480};
    HudSetup() {
        V3_LifeDlg::Sources sources;
        sources.send = [](const VRKPacket&) {};
        V3_LifeDlg::SetSources(sources);
        V3_LifeDlg::GetInstance().Open();
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static HudSetup setup;
    if (size == 0) return 0;
    V3_LifeDlg& life = V3_LifeDlg::GetInstance();
    if (data[0] % 6 >= 2) {
        // The value messages: a whole body sets its fields, a short one none.
        ClientState& state = GetClientState();
        VRKPlayer& player = VRKPlayer::Instance();
        const uint32_t healthBefore = player.m_health.load();
        const uint16_t before[] = {state.experienceOff.load(), state.experienceScrollCounter.load(),
                                   state.experienceScrollValue.load(), state.goldScrollCounter.load(),
                                   state.goldScrollValue.load()};
        VRKPacket packet(data + 1, size - 1);
        const int which = data[0] % 6;
        const size_t needed[] = {0, 0, 9, 1, 3, 3};
        bool read = true;
        try {
            if (which == 2) HandleLifeAndStatusMessage(packet);
            if (which == 3) HandleExperienceOffMessage(packet);
            if (which == 4) HandleExperienceScrollMessage(packet);
            if (which == 5) HandleGoldScrollMessage(packet);
        } catch (...) {
            read = false;
        }
        if (read != (size - 1 >= needed[which])) std::abort();
        const uint16_t after[] = {state.experienceOff.load(), state.experienceScrollCounter.load(),
                                  state.experienceScrollValue.load(), state.goldScrollCounter.load(),
                                  state.goldScrollValue.load()};
        if (!read && (player.m_health.load() != healthBefore || !std::equal(before, before + 5, after))) std::abort();
        life.Draw(nullptr);
        return 0;
    }
    const bool progress = (data[0] & 1) != 0;
    VRKPacket packet(data + 1, size - 1);
    const int32_t modeBefore = V3_LifeDlg::GetDeathMode();
    const int32_t progressBefore = life.GetDeathProgress();
    bool read = true;
    try {
        if (progress)
            HandleDeathProgressMessage(packet);
        else
            HandleDeathModeMessage(packet);
    } catch (...) {
        read = false;
    }
    const size_t needed = progress ? 5 : 1;
    if (read != (size - 1 >= needed)) std::abort();
    if (!read && (V3_LifeDlg::GetDeathMode() != modeBefore || life.GetDeathProgress() != progressBefore)) std::abort();
    if (read && !progress && V3_LifeDlg::GetDeathMode() != data[1]) std::abort();
    if (read && progress) {
        if (life.GetDeathProgress() != (data[1] << 8 | data[2])) std::abort();
        if (life.RestoreButton().IsVisible() != (data[5] != 0)) std::abort();
    }
    life.Draw(nullptr);
    return 0;
}
