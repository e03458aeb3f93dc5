// Rain, snow, fog and lightning drawn over the world view as screen-space particles and flashes.
//
// The base weather state has setters that nothing calls; weather shows through the override state
// that the game-master chat commands switch. Levels ramp by 2 on every drawn frame (rain and snow
// to 100, fog to 140); particles and the lightning roll move only on animating frames.
//
// Draw and Update run on the render thread; the toggles on the thread of the chat command. The
// flags are single bytes read once per frame; only the render thread touches the particles.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CV2Sprite;
struct SpriteDrawParams;

class Weather {
public:
    // Where the random values come from (the program's generator unless a test sets another).
    struct RandomSource {
        virtual ~RandomSource() = default;
        virtual int UniformInt(int minimum, int maximum) = 0;          // both included
        virtual float UniformFloat(float minimum, float maximum) = 0;  // maximum excluded
    };
    // The chat-log line of a toggle (empty sender, colour 0x0080FF, shown on screen).
    using ChatSink = std::function<void(const std::string& text, uint32_t colour)>;
    static constexpr uint32_t kChatColour = 0x0080FF;

    struct Sprites {
        CV2Sprite* rain = nullptr;
        CV2Sprite* rainMask = nullptr;
        CV2Sprite* snow = nullptr;
        CV2Sprite* snow2 = nullptr;
        CV2Sprite* lightning1 = nullptr;
        CV2Sprite* lightning2 = nullptr;
        CV2Sprite* fog = nullptr;
    };

    static Weather& Instance();
    // The particles are spread over a view of width x height pixels (the view's size by default).
    explicit Weather(RandomSource* random = nullptr, int width = -1, int height = -1);
    ~Weather();
    Weather(const Weather&) = delete;
    Weather& operator=(const Weather&) = delete;

    // Where the toggles' lines go (all weather objects share it).
    static void SetChatSink(ChatSink sink);

    void Draw(bool animate, int world, int x, int y, const SpriteDrawParams* params, const Sprites& sprites);
    void Update(bool animate, int world, int x, int y);
    bool IsSnowRegion(int world, int x, int y) const;

    void SetOverride(bool on) { m_override = on; }
    bool IsOverride() const { return m_override; }
    void ToggleRainOverride();
    void ToggleSnowOverride();
    void ToggleFogOverride();
    void ToggleLightningOverride();
    void ClearOverrides();
    void ShowAll();

    void SetRain(bool on) { m_rain = on; }
    void ToggleRain() { m_rain = !m_rain; }
    bool IsRain() const { return m_rain; }
    void SetSnow(bool on) { m_snow = on; }
    void ToggleSnow() { m_snow = !m_snow; }
    bool IsSnow() const { return m_snow; }
    void SetFog(bool on) { m_fog = on; }
    void ToggleFog() { m_fog = !m_fog; }
    bool IsFog() const { return m_fog; }
    void SetRainDensity(int density) { m_rainDensity = uint32_t(density); }
    void SetSnowDensity(int density) { m_snowDensity = uint32_t(density); }

    // The effective state.
    bool RainOn() const { return m_override ? m_overrideRain.load() : m_rain.load(); }
    bool SnowOn() const { return m_override ? m_overrideSnow.load() : m_snow.load(); }
    bool FogOn() const { return m_override ? m_overrideFog.load() : m_fog.load(); }
    bool LightningOn() const { return m_override ? m_overrideLightning.load() : (m_rain && m_rainDensity > 3); }

    std::atomic<bool> m_rain{false}, m_snow{false}, m_fog{false};
    std::atomic<bool> m_override{false};
    std::atomic<bool> m_overrideRain{false}, m_overrideSnow{false}, m_overrideFog{false}, m_overrideLightning{false};
    std::atomic<uint32_t> m_rainDensity{20}, m_snowDensity{20};
    std::vector<int> m_rainX, m_rainY;
    std::vector<int> m_snowX, m_snowY, m_snowKind;
    std::vector<int> m_fogX, m_fogY;
    std::vector<float> m_fogYExact;
    uint8_t m_rainLevel = 0, m_snowLevel = 0, m_fogLevel = 0;
    uint32_t m_lightningTicks = 0;
    bool m_flash1 = false, m_flash2 = false;

private:
    void Toggle(std::atomic<bool>& flag, const char* what);
    int Width() const;
    int Height() const;

    RandomSource* random_;
    int width_, height_;
};
