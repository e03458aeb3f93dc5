// The game clock and the daylight. One Tick is one game second; seconds carry into minutes at 60,
// minutes into hours at 60, hours into days of the week at 24, days into weeks at 7, weeks into
// months at 4 and months into years at 12.
//
// The server sets the clock (message 45, and the enter-game reply 13); the values are reduced
// into their ranges on receipt. From the hour, the player's light overrides and the map's light
// layer under the player, UpdateAmbientLight chooses the ambient light of the frame.
//
// The fields are single 32-bit values read and written without a lock (relaxed atomics): a reader
// may see a minute that has just rolled over before the hour has.
#pragma once
#include <atomic>
#include <cstdint>

// The light overrides of the chat commands "lightcolor", "lcr", "lcg", "lcb", "day" and "night".
extern std::atomic<bool> g_boCustomLightColour;
extern std::atomic<int32_t> g_customLightRed, g_customLightGreen, g_customLightBlue;  // 1 to 31, 31 at start
extern std::atomic<bool> g_boAlwaysDay, g_boAlwaysNight;

struct AmbientColour {
    int32_t red = 0, green = 0, blue = 0;
    bool operator==(const AmbientColour& o) const { return red == o.red && green == o.green && blue == o.blue; }
};

class NTime {
public:
    struct Value {
        uint8_t second = 0, minute = 0, hour = 0, day = 0, week = 0;
        uint32_t month = 0;
        int32_t year = 0;
    };
    // What the light choice looks at besides the clock.
    struct LightInputs {
        bool dead = false;  // the life window's death mode
        bool custom = false;
        AmbientColour customColour{31, 31, 31};
        bool alwaysDay = false, alwaysNight = false;
        uint16_t mapLight = 0x7FFF;  // the light layer at the player's cell, RGB555; white: the clock decides
    };
    // Where the light choice finds the death mode and the map's light under the player.
    struct LightSources {
        bool (*dead)() = nullptr;
        uint16_t (*mapLight)() = nullptr;
    };

    static NTime& Instance();
    NTime();
    virtual ~NTime();

    // One game second.
    void Tick();
    // Sets the clock; each field is reduced into its range (a month beyond 11 carries into the year).
    void Set(const Value& v);
    Value Get() const;

    // The ambient colour for these inputs at the clock's hour; `previous` where no rule applies.
    AmbientColour ChooseAmbient(const LightInputs& in, AmbientColour previous) const;
    // Chooses the colour from the current inputs, keeps it and fills the screen light with it.
    void UpdateAmbientLight();
    static void SetLightSources(LightSources sources);
    static LightSources GetLightSources();
    AmbientColour Ambient() const {
        return {m_red.load(std::memory_order_relaxed), m_green.load(std::memory_order_relaxed),
                m_blue.load(std::memory_order_relaxed)};
    }

    std::atomic<int32_t> m_red{3}, m_green{3}, m_blue{3};
    std::atomic<int32_t> m_second{0}, m_minute{0}, m_hour{0}, m_day{0}, m_week{0}, m_month{0}, m_year{0};
    std::atomic<int16_t> m_nearLightHigh{0}, m_nearLightLow{0};
};

// The one game clock.
#define g_gameTime (NTime::Instance())
