// The death messages of the life window, arbitrary: the first byte picks message 200 or 201, the
// rest is its body. A body cut short changes nothing; a whole one sets the window as its fields say
// (the mode, or progress, total and the restore button), and the window draws any of them.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Interface/HudMessages.h"
#include "Interface/V3_LifeDlg.h"
#include "Network/VRKPacket.h"
#include "bench/display/CountingTextDevice.h"
#include "core/Global.h"
#include "display/IDirectXDraw.h"

namespace {
struct Setup {
    IDirectXDraw display;
    CountingTextDevice device;
    Setup() {
        display.Init(nullptr, 640, 480);
        SetDirectXDraw(&display);
        Global::GetInstance().SetViewSize(640, 480);
        V3_LifeDlg::Sources sources;
        sources.send = [](const VRKPacket&) {};
        V3_LifeDlg::SetSources(sources);
        V3_LifeDlg::GetInstance().Open();
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    if (size == 0) return 0;
    V3_LifeDlg& life = V3_LifeDlg::GetInstance();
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
