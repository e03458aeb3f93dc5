#include "world/Weather.h"

#include <algorithm>
#include <mutex>

#include "core/Global.h"
#include "sprites/CV2Sprite.h"
#include "sprites/RandomGenerator.h"

namespace {

constexpr int kFogPatches = 15;
constexpr uint8_t kRampStep = 2;
constexpr uint8_t kRainMax = 100, kSnowMax = 100, kFogMax = 140;

struct ProgramRandom final : Weather::RandomSource {
    int UniformInt(int minimum, int maximum) override { return RandomGenerator::Get().Range(minimum, maximum); }
    float UniformFloat(float minimum, float maximum) override {
        return RandomGenerator::Get().UniformFloat(minimum, maximum);
    }
};

ProgramRandom& Program() {
    static ProgramRandom r;
    return r;
}

std::mutex g_chatMutex;
Weather::ChatSink g_chat;

uint8_t RampUp(uint8_t level, uint8_t max) { return uint8_t(std::min<int>(level + kRampStep, max)); }
uint8_t RampDown(uint8_t level) { return uint8_t(std::max<int>(level - kRampStep, 0)); }

}  // namespace

Weather& Weather::Instance() {
    static Weather weather;
    return weather;
}

Weather::Weather(RandomSource* random, int width, int height)
    : random_(random ? random : &Program()), width_(width), height_(height) {
    const int W = Width(), H = Height();
    const size_t rain = size_t(m_rainDensity.load()) * 10, snow = size_t(m_snowDensity.load()) * 10;
    for (size_t i = 0; i < rain; ++i) {
        m_rainX.push_back(random_->UniformInt(0, W));
        m_rainY.push_back(random_->UniformInt(0, H));
    }
    for (size_t i = 0; i < snow; ++i) {
        m_snowX.push_back(random_->UniformInt(0, W));
        m_snowY.push_back(random_->UniformInt(0, H));
        m_snowKind.push_back(random_->UniformInt(0, 2));
    }
    for (int i = 0; i < kFogPatches; ++i) {
        m_fogX.push_back(random_->UniformInt(0, W));
        m_fogYExact.push_back(float(random_->UniformInt(0, H)));
        m_fogY.push_back(int(m_fogYExact.back()));
    }
}

Weather::~Weather() = default;

int Weather::Width() const { return width_ >= 0 ? width_ : Global::GetInstance().GetViewWidth(); }
int Weather::Height() const { return height_ >= 0 ? height_ : Global::GetInstance().GetViewHeight(); }

void Weather::SetChatSink(ChatSink sink) {
    std::lock_guard<std::mutex> l(g_chatMutex);
    g_chat = std::move(sink);
}

void Weather::Toggle(std::atomic<bool>& flag, const char* what) {
    m_override = true;
    const bool on = !flag.load();
    flag = on;
    ChatSink sink;
    {
        std::lock_guard<std::mutex> l(g_chatMutex);
        sink = g_chat;
    }
    if (sink) sink(std::string(on ? "Show " : "Hide ") + what + " (Override).", kChatColour);
}

void Weather::ToggleRainOverride() { Toggle(m_overrideRain, "Rain"); }
void Weather::ToggleSnowOverride() { Toggle(m_overrideSnow, "Snow"); }
void Weather::ToggleFogOverride() { Toggle(m_overrideFog, "Fog"); }
void Weather::ToggleLightningOverride() { Toggle(m_overrideLightning, "Lightning"); }

void Weather::ClearOverrides() { m_overrideRain = m_overrideSnow = m_overrideFog = m_overrideLightning = false; }

void Weather::ShowAll() {
    m_override = true;
    m_overrideRain = m_overrideSnow = m_overrideFog = m_overrideLightning = true;
}

bool Weather::IsSnowRegion(int world, int x, int y) const {
    if (m_overrideSnow) return true;
    if (world == 0 && x > 2426 && x < 2657 && y > 2148 && y < 2454) return true;
    return world == 4 && x > 1163 && x < 2000 && y > 83 && y < 870;
}

void Weather::Update(bool animate, int world, int x, int y) {
    const int W = Width(), H = Height();
    if (RainOn()) {
        m_rainLevel = RampUp(m_rainLevel, kRainMax);
        if (animate)
            for (size_t i = 0; i < m_rainY.size(); ++i) {
                m_rainY[i] += random_->UniformInt(8, 16);
                if (m_rainY[i] > H) {
                    m_rainY[i] = 0;
                    m_rainX[i] = random_->UniformInt(0, W);
                }
                m_rainX[i] += 5;
            }
    } else {
        m_rainLevel = RampDown(m_rainLevel);
    }
    if (SnowOn()) {
        m_snowLevel = RampUp(m_snowLevel, kSnowMax);
        if (animate && IsSnowRegion(world, x, y))
            for (size_t i = 0; i < m_snowY.size(); ++i) {
                m_snowY[i] += random_->UniformInt(1, 3);
                m_snowX[i] += random_->UniformInt(-1, 1);
                if (m_snowY[i] > H) {
                    m_snowY[i] = 0;
                    m_snowX[i] = random_->UniformInt(0, W);
                    m_snowKind[i] = random_->UniformInt(0, 2);
                }
            }
    } else {
        m_snowLevel = RampDown(m_snowLevel);
    }
    if (FogOn()) {
        m_fogLevel = RampUp(m_fogLevel, kFogMax);
        if (animate)
            for (size_t i = 0; i < m_fogX.size(); ++i) {
                m_fogX[i] -= random_->UniformInt(1, 2);
                m_fogYExact[i] -= random_->UniformFloat(0.0f, 1.0f);
                m_fogY[i] = int(m_fogYExact[i]);
                if (m_fogX[i] < -100 || m_fogY[i] < -100) {
                    m_fogX[i] = W + random_->UniformInt(0, 640);
                    m_fogYExact[i] = float(H) + random_->UniformFloat(0.0f, 480.0f);
                    m_fogY[i] = int(m_fogYExact[i]);
                }
            }
    } else {
        m_fogLevel = RampDown(m_fogLevel);
    }
}

void Weather::Draw(bool animate, int world, int x, int y, const SpriteDrawParams* params, const Sprites& s) {
    Update(animate, world, x, y);
    if (RainOn() && m_rainLevel > 0 && s.rain)
        for (size_t i = 0; i < m_rainX.size(); ++i) s.rain->DrawEx(m_rainX[i], m_rainY[i], params, s.rainMask);
    if (SnowOn() && m_snowLevel > 0 && IsSnowRegion(world, x, y))
        for (size_t i = 0; i < m_snowX.size(); ++i)
            if (CV2Sprite* flake = m_snowKind[i] != 0 ? s.snow : s.snow2)
                flake->DrawRawEx(m_snowX[i], m_snowY[i], params, 1, m_snowLevel);
    if (FogOn() && m_fogLevel > 0 && s.fog)
        for (size_t i = 0; i < m_fogX.size(); ++i) s.fog->DrawRawEx(m_fogX[i], m_fogY[i], params, 1, m_fogLevel);
    if (!LightningOn()) return;
    if (animate && ++m_lightningTicks > 3) {
        m_lightningTicks = 0;
        m_flash1 = random_->UniformInt(0, 100) < 10;
        m_flash2 = random_->UniformInt(0, 100) < 5;
    }
    const int W = Width();
    if (m_flash1 && s.lightning1) s.lightning1->DrawEx(random_->UniformInt(0, W), 0, params, nullptr);
    if (m_flash2 && s.lightning2) s.lightning2->DrawEx(random_->UniformInt(0, W), 0, params, nullptr);
}
