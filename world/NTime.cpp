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
    seconds_ = uint64_t{v.month} * kMonth + uint64_t{v.week % 4} * kWeek + uint64_t{v.day % 7} * kDay +
               uint64_t{v.hour % 24} * kHour + uint64_t{v.minute % 60u} * kMinute + v.second % 60u;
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
