#include "core/TickTimer.h"

namespace {
int ValidRate(int rate) { return (rate == 32 || rate == 64) ? rate : TickTimer::kBaseRate; }
}  // namespace

TickTimer::TickTimer(const IClock& clock, int rate) : clock_(clock), rate_(ValidRate(rate)) {
    next_ = NowUnits() + PeriodUnits();
}

TickTimer& TickTimer::Instance() {
    static TickTimer timer;
    return timer;
}

void TickTimer::SetRate(int rate) {
    std::lock_guard<std::mutex> hold(mutex_);
    rate_ = ValidRate(rate);
    next_ = NowUnits() + PeriodUnits();
}

int TickTimer::GetRate() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return rate_;
}

bool TickTimer::IsTickDue() {
    std::lock_guard<std::mutex> hold(mutex_);
    const uint64_t now = NowUnits();
    if (now < next_) return false;
    if (now - next_ > kResyncAfterMs * kUnitsPerMs)
        next_ = now + PeriodUnits();
    else
        next_ += PeriodUnits();
    return true;
}

void TickTimer::ResetTick() {
    std::lock_guard<std::mutex> hold(mutex_);
    next_ = NowUnits() + PeriodUnits();
}

uint32_t TickTimer::MsUntilNextTick() const {
    std::lock_guard<std::mutex> hold(mutex_);
    const uint64_t now = NowUnits();
    if (now >= next_) return 0;
    return static_cast<uint32_t>((next_ - now + kUnitsPerMs - 1) / kUnitsPerMs);
}
