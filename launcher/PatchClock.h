// The clocks an update run reads: the steady clock of its budget, its waits and its deadlines, and
// the wall clock against which a file's age (its status time) is taken; and the pause of a wait
// between two looks at what it waits for, which passes on the steady clock.
#pragma once
#include <chrono>

namespace patch {

class RunClocks {
public:
    virtual ~RunClocks() = default;
    virtual std::chrono::steady_clock::time_point Now() const = 0;
    virtual std::chrono::system_clock::time_point WallNow() const = 0;
    virtual void Pause(std::chrono::milliseconds pause) const = 0;
};

// The machine's own clocks.
const RunClocks& MachineClocks();

// The clocks every run reads: the machine's, or those last set (a test's, moved by hand). Set while
// no run is busy; nullptr gives back the machine's.
const RunClocks& CurrentRunClocks();
void SetRunClocks(const RunClocks* clocks);

// The steady time of the clocks in use, which every deadline of a run is compared with.
inline std::chrono::steady_clock::time_point RunNow() { return CurrentRunClocks().Now(); }

}  // namespace patch
