// The game clock: one Tick is one game second. Seconds carry into minutes at 60, minutes into
// hours at 60, hours into days at 24, days into weeks at 7, weeks into months at 4.
#pragma once
#include <atomic>
#include <cstdint>

class NTime {
public:
    struct Value {
        uint8_t second = 0, minute = 0, hour = 0, day = 0, week = 0;
        uint32_t month = 0;
    };

    static NTime& Instance();

    void Tick();
    void Set(const Value& v);
    Value Get() const;

private:
    std::atomic<uint64_t> seconds_{0};  // game seconds since month 0
};
