// Millisecond clocks. Times are unsigned 32-bit milliseconds that wrap, compared by subtraction.
// Every timing decision goes through an IClock so that tests can drive time by hand.
#pragma once
#include <atomic>
#include <cstdint>

class IClock {
public:
    virtual ~IClock() = default;
    virtual uint32_t NowMs() const = 0;    // wrapping 32-bit milliseconds
    virtual uint64_t NowMs64() const = 0;  // monotonic 64-bit milliseconds
    virtual void SleepMs(uint32_t ms) const = 0;
};

// The steady clock of the machine.
IClock& SystemClock();

// Milliseconds since an arbitrary start, wrapping at 2^32.
inline uint32_t TimeGetTime() { return SystemClock().NowMs(); }

// True once `now` has reached `deadline` on the wrapping clock.
inline bool TimeReached(uint32_t now, uint32_t deadline) { return static_cast<int32_t>(now - deadline) >= 0; }

// A clock moved by hand. SleepMs advances it instead of sleeping.
class ManualClock : public IClock {
public:
    explicit ManualClock(uint64_t start = 0) : now_(start) {}
    uint32_t NowMs() const override { return static_cast<uint32_t>(now_.load()); }
    uint64_t NowMs64() const override { return now_.load(); }
    void SleepMs(uint32_t ms) const override { now_.fetch_add(ms); }
    void Advance(uint64_t ms) { now_.fetch_add(ms); }
    void Set(uint64_t ms) { now_.store(ms); }

private:
    mutable std::atomic<uint64_t> now_;
};
