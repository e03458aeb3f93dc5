// KWTimerUtils: twenty repeating timers, slots 1..20, counted in 10 ms ticks by the object's own
// thread, which sleeps while no slot is armed. Windows that time something own one as a member.
//
// - SetTimer(slot, ms, cb, data) arms a slot that fires every ms / 10 ticks (a period under 10 ms is
//   one tick); a slot outside 1..20 does nothing. Setting an armed slot again restarts its count.
// - KillTimer(slot) disarms one slot; KillTimer(-1) clears them all.
// - Callbacks run on the timer thread, under the timer's (re-entrant) lock, so they may set or kill
//   timers of the same object, and once KillTimer has returned the slot's callback is not running
//   and will not run. Do not hold a lock in KillTimer/SetTimer that a callback of this timer takes.
// - An exception from a callback is written to the debug log and ends the timer thread.
// - The destructor sets the stop flag and joins the thread (it waits up to 10 s for a callback that
//   does not return, then leaves the thread to finish on its own; the thread is never killed). It may
//   run from one of the timer's own callbacks.
//
// TimerDrive::Manual starts no thread: each Tick() call is one 10 ms pass, so tests need no sleeps.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <thread>

#include "core/Locks.h"

enum class TimerDrive { OwnThread, Manual };

class KWTimerUtils {
public:
    static constexpr int kSlots = 20;
    static constexpr int kTickMs = 10;
    static constexpr int kAllSlots = -1;
    using Callback = std::function<void(void* userData, int slot)>;

    explicit KWTimerUtils(TimerDrive drive = TimerDrive::OwnThread);
    ~KWTimerUtils();
    KWTimerUtils(const KWTimerUtils&) = delete;
    KWTimerUtils& operator=(const KWTimerUtils&) = delete;

    void SetTimer(int slot, int periodMs, Callback callback, void* userData);
    void KillTimer(int slot);

    bool IsArmed(int slot) const;
    // The slot's period in ticks (0 when not armed or out of range).
    int PeriodTicks(int slot) const;
    // False once a callback has thrown or the timer is being destroyed.
    bool IsRunning() const;

    // One 10 ms pass: every armed slot counts one tick and fires when its count reaches its period.
    // For TimerDrive::Manual; returns false (doing nothing) once the timer has stopped.
    bool Tick();

private:
    struct Shared;
    static void ThreadMain(std::shared_ptr<Shared> shared);
    static bool Pass(Shared& shared);

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};
