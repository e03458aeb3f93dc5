#include "world/NTime.h"

namespace {
constexpr uint64_t kMinute = 60, kHour = 60 * kMinute, kDay = 24 * kHour, kWeek = 7 * kDay, kMonth = 4 * kWeek;
}

NTime& NTime::Instance() {
    static NTime clock;
    return clock;
}

void NTime::Tick() { seconds_.fetch_add(1, std::memory_order_relaxed); }

void NTime::Set(const Value& v) {
    const auto u = [](unsigned value) { return static_cast<uint64_t>(value); };
    seconds_ = u(v.month) * kMonth + u(v.week % 4u) * kWeek + u(v.day % 7u) * kDay + u(v.hour % 24u) * kHour +
               u(v.minute % 60u) * kMinute + u(v.second % 60u);
}

NTime::Value NTime::Get() const {
    uint64_t s = seconds_.load(std::memory_order_relaxed);
    Value v;
    v.month = static_cast<uint32_t>(s / kMonth);
    s %= kMonth;
    v.week = static_cast<uint8_t>(s / kWeek);
    s %= kWeek;
    v.day = static_cast<uint8_t>(s / kDay);
    s %= kDay;
    v.hour = static_cast<uint8_t>(s / kHour);
    s %= kHour;
    v.minute = static_cast<uint8_t>(s / kMinute);
    v.second = static_cast<uint8_t>(s % kMinute);
    return v;
}
