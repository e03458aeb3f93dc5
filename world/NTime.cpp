#include "world/NTime.h"

#include "world/LightMap.h"

std::atomic<bool> g_boCustomLightColour{false};
std::atomic<int32_t> g_customLightRed{31}, g_customLightGreen{31}, g_customLightBlue{31};
std::atomic<bool> g_boAlwaysDay{false}, g_boAlwaysNight{false};

namespace {

std::atomic<bool (*)()> g_deadSource{nullptr};
std::atomic<uint16_t (*)()> g_mapLightSource{nullptr};

constexpr uint16_t kWhiteLight = 0x7FFF;

// One field up by one; true when it reached its limit and went back to 0.
bool Carry(std::atomic<int32_t>& field, int32_t limit) {
    const int32_t v = field.load(std::memory_order_relaxed) + 1;
    if (v == limit) {
        field.store(0, std::memory_order_relaxed);
        return true;
    }
    field.store(v, std::memory_order_relaxed);
    return false;
}

}  // namespace

NTime& NTime::Instance() {
    static NTime clock;
    return clock;
}

NTime::NTime() = default;
NTime::~NTime() = default;

void NTime::Tick() {
    if (!Carry(m_second, 60)) return;
    if (!Carry(m_minute, 60)) return;
    if (!Carry(m_hour, 24)) return;
    if (!Carry(m_day, 7)) return;
    if (!Carry(m_week, 4)) return;
    if (!Carry(m_month, 12)) return;
    m_year.fetch_add(1, std::memory_order_relaxed);
}

void NTime::Set(const Value& v) {
    m_second.store(v.second % 60, std::memory_order_relaxed);
    m_minute.store(v.minute % 60, std::memory_order_relaxed);
    m_hour.store(v.hour % 24, std::memory_order_relaxed);
    m_day.store(v.day % 7, std::memory_order_relaxed);
    m_week.store(v.week % 4, std::memory_order_relaxed);
    m_month.store(int32_t(v.month % 12), std::memory_order_relaxed);
    m_year.store(v.year + int32_t(v.month / 12), std::memory_order_relaxed);
}

NTime::Value NTime::Get() const {
    Value v;
    v.second = uint8_t(m_second.load(std::memory_order_relaxed));
    v.minute = uint8_t(m_minute.load(std::memory_order_relaxed));
    v.hour = uint8_t(m_hour.load(std::memory_order_relaxed));
    v.day = uint8_t(m_day.load(std::memory_order_relaxed));
    v.week = uint8_t(m_week.load(std::memory_order_relaxed));
    v.month = uint32_t(m_month.load(std::memory_order_relaxed));
    v.year = m_year.load(std::memory_order_relaxed);
    return v;
}

AmbientColour NTime::ChooseAmbient(const LightInputs& in, AmbientColour previous) const {
    if (in.dead) return {31, 1, 1};
    if (in.custom) return in.customColour;
    if (in.alwaysDay) return {31, 27, 23};
    if (in.alwaysNight) return {1, 4, 5};
    const uint16_t v = in.mapLight;
    if ((v & kWhiteLight) != kWhiteLight) return {v >> 10 & 31, v >> 5 & 31, v & 31};
    const int32_t hour = m_hour.load(std::memory_order_relaxed), m = m_minute.load(std::memory_order_relaxed);
    if (hour >= 0 && hour <= 4) return {1, 4, 5};
    if (hour == 5) return {1 + m * 30 / 60, 4 + m * 17 / 60, 5 + m * 6 / 60};
    if (hour == 6) return {31, 21 + m * 6 / 60, 11 + m * 12 / 60};
    if (hour >= 7 && hour <= 18) return {31, 27, 23};
    if (hour == 19) return {31 - m * 30 / 60, 27 - m * 23 / 60, 23 - m * 18 / 60};
    if (hour >= 20 && hour <= 23) return {1, 4, 5};
    return previous;
}

void NTime::SetLightSources(LightSources sources) {
    g_deadSource.store(sources.dead);
    g_mapLightSource.store(sources.mapLight);
}

NTime::LightSources NTime::GetLightSources() {
    return {.dead = g_deadSource.load(), .mapLight = g_mapLightSource.load()};
}

void NTime::UpdateAmbientLight() {
    LightInputs in;
    auto dead = g_deadSource.load();
    auto mapLight = g_mapLightSource.load();
    in.dead = dead && dead();
    in.custom = g_boCustomLightColour.load();
    in.customColour = {g_customLightRed.load(), g_customLightGreen.load(), g_customLightBlue.load()};
    in.alwaysDay = g_boAlwaysDay.load();
    in.alwaysNight = g_boAlwaysNight.load();
    in.mapLight = mapLight ? mapLight() : kWhiteLight;
    const AmbientColour c = ChooseAmbient(in, Ambient());
    m_red.store(c.red, std::memory_order_relaxed);
    m_green.store(c.green, std::memory_order_relaxed);
    m_blue.store(c.blue, std::memory_order_relaxed);
    LightMap::BeginFrame(c.red, c.green, c.blue);
}
