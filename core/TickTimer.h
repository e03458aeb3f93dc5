// The frame-pacing tick timer: 16, 32 or 64 ticks per second on an injectable clock, and the
// per-tick movement steps that follow from the rate (a tile is 32 x 16 pixels).
//
// The tick times are kept exactly (in 1/64 ms), so 64 ticks/s really gives 64 ticks a second although
// the period, 15.625 ms, is no whole number of milliseconds.
#pragma once
#include <cstdint>
#include <mutex>

#include "core/Clock.h"

class TickTimer {
public:
    static constexpr int kBaseRate = 16;
    // A timer this far behind forgets the missed ticks instead of catching up.
    static constexpr uint32_t kResyncAfterMs = 1000;

    explicit TickTimer(const IClock& clock = SystemClock(), int rate = kBaseRate);

    // The process-wide timer of the render thread, on the system clock.
    static TickTimer& Instance();

    // 32 and 64 are taken as given, anything else means 16. A new rate restarts the tick period.
    void SetRate(int rate);

    // True when the next tick time has passed; the next tick is then one period later, or one period
    // from now when the timer was more than a second late. False when no tick is due.
    bool IsTickDue();
    // The next tick one period from now.
    void ResetTick();
    // Whole milliseconds until the next tick is due (0 when it is due now).
    uint32_t MsUntilNextTick() const;

    int GetRate() const;
    int GetRateFactor() const { return GetRate() / kBaseRate; }  // 1, 2 or 4
    float GetRateScaleX() const { return static_cast<float>(GetRate()) / kBaseRate; }
    float GetRateScaleY() const { return GetRateScaleX(); }
    int GetTicksPerTile() const { return GetRate() / 4; }  // 4, 8 or 16
    // Pixels moved per tick by a step: 32 / ticks-per-tile across, half of that down (8/4/2, 4/2/1).
    float GetTileStepX() const { return 32.0f / static_cast<float>(GetTicksPerTile()); }
    float GetTileStepY() const { return GetTileStepX() / 2.0f; }
    float GetUnitStepX() const { return GetTileStepX(); }
    float GetUnitStepY() const { return GetTileStepY(); }
    float GetFastStepX() const { return GetTileStepX() * 1.0625f; }
    float GetFastStepY() const { return GetTileStepY() * 1.0625f; }

private:
    // Times in 1/64 ms: the period 64000 / rate is then exact for every rate.
    static constexpr uint64_t kUnitsPerMs = 64;
    uint64_t NowUnits() const { return clock_.NowMs64() * kUnitsPerMs; }
    uint64_t PeriodUnits() const { return 1000 * kUnitsPerMs / static_cast<uint64_t>(rate_); }

    const IClock& clock_;
    mutable std::mutex mutex_;
    int rate_;
    uint64_t next_;
};
