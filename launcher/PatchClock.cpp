#include "launcher/PatchClock.h"

#include <atomic>
#include <thread>

namespace patch {

namespace {

class Machine final : public RunClocks {
public:
    std::chrono::steady_clock::time_point Now() const override { return std::chrono::steady_clock::now(); }
    std::chrono::system_clock::time_point WallNow() const override { return std::chrono::system_clock::now(); }
    void Pause(std::chrono::milliseconds pause) const override { std::this_thread::sleep_for(pause); }
};

std::atomic<const RunClocks*> g_runClocks{nullptr};

}  // namespace

const RunClocks& MachineClocks() {
    static const Machine clocks;
    return clocks;
}

const RunClocks& CurrentRunClocks() {
    const RunClocks* clocks = g_runClocks.load();
    return clocks ? *clocks : MachineClocks();
}

void SetRunClocks(const RunClocks* clocks) { g_runClocks.store(clocks); }

}  // namespace patch
