// The game clock and its daylight, the weather effects and the small lookups of the world-object
// list.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/CharacterOptions.h"
#include "world/NTime.h"
#include "world/VisualObjectList.h"
#include "world/Weather.h"

namespace {

AmbientColour At(NTime& clock, int hour, int minute, const NTime::LightInputs& in = {}) {
    NTime::Value v;
    v.hour = uint8_t(hour);
    v.minute = uint8_t(minute);
    clock.Set(v);
    return clock.ChooseAmbient(in, {7, 7, 7});
}

TEST(GameClock, DaylightFollowsTheHourTable) {
    NTime clock;
    struct Sample {
        int hour, minute;
        AmbientColour colour;
    } samples[] = {
        {0, 0, {1, 4, 5}},      {4, 59, {1, 4, 5}},    {5, 0, {1, 4, 5}},     {5, 30, {16, 12, 8}},
        {5, 59, {30, 20, 10}},  {6, 0, {31, 21, 11}},  {6, 59, {31, 26, 22}}, {7, 0, {31, 27, 23}},
        {18, 59, {31, 27, 23}}, {19, 1, {31, 27, 23}}, {19, 2, {30, 27, 23}}, {19, 30, {16, 16, 14}},
        {19, 59, {2, 5, 6}},    {20, 0, {1, 4, 5}},    {23, 59, {1, 4, 5}},
    };
    for (const Sample& s : samples) {
        const AmbientColour c = At(clock, s.hour, s.minute);
        EXPECT_EQ(c, s.colour) << s.hour << ":" << s.minute << " gives " << c.red << "," << c.green << "," << c.blue;
    }
    clock.m_hour = 24;  // cannot come from a message: kept out of range by hand
    EXPECT_EQ(clock.ChooseAmbient({}, {7, 8, 9}), (AmbientColour{7, 8, 9})) << "no rule: the colour stays";
}

TEST(GameClock, OverridesWinInTheirOrder) {
    NTime clock;
    NTime::LightInputs in;
    in.mapLight = uint16_t(3 << 10 | 4 << 5 | 5);
    EXPECT_EQ(At(clock, 12, 0, in), (AmbientColour{3, 4, 5})) << "the map's light at any hour";
    in.alwaysNight = true;
    EXPECT_EQ(At(clock, 12, 0, in), (AmbientColour{1, 4, 5}));
    in.alwaysDay = true;
    EXPECT_EQ(At(clock, 2, 0, in), (AmbientColour{31, 27, 23}));
    in.custom = true;
    in.customColour = {9, 10, 11};
    EXPECT_EQ(At(clock, 2, 0, in), (AmbientColour{9, 10, 11}));
    in.dead = true;
    EXPECT_EQ(At(clock, 2, 0, in), (AmbientColour{31, 1, 1}));
}

TEST(GameClock, TheLastSecondOfTheYearRollsEverythingOver) {
    NTime clock;
    NTime::Value v;
    v.second = 59, v.minute = 59, v.hour = 23, v.day = 6, v.week = 3, v.month = 11, v.year = 1203;
    clock.Set(v);
    clock.Tick();
    const NTime::Value after = clock.Get();
    EXPECT_EQ(after.second + after.minute + after.hour + after.day + after.week + int(after.month), 0);
    EXPECT_EQ(after.year, 1204);
    clock.Tick();
    EXPECT_EQ(clock.Get().second, 1);
    EXPECT_EQ(clock.Get().minute, 0);
}

// The server's clock (the clock message and the enter-game reply) is set as it came, each field
// reduced into its range.
TEST(GameClock, SetReducesTheFieldsIntoTheirRanges) {
    NTime clock;
    clock.Set({.second = 10, .minute = 20, .hour = 13, .day = 5, .week = 2, .month = 7, .year = 1203});
    NTime::Value v = clock.Get();
    EXPECT_EQ(std::vector<int>({v.second, v.minute, v.hour, v.day, v.week, int(v.month), v.year}),
              std::vector<int>({10, 20, 13, 5, 2, 7, 1203}));

    clock.Set({.second = 75, .minute = 61, .hour = 30, .day = 9, .week = 5, .month = 13, .year = 1});
    v = clock.Get();
    EXPECT_EQ(v.second, 15);
    EXPECT_EQ(v.minute, 1);
    EXPECT_EQ(v.hour, 6);
    EXPECT_EQ(v.day, 2);
    EXPECT_EQ(v.week, 1);
    EXPECT_EQ(v.month, 1u);
    EXPECT_EQ(v.year, 2) << "month 13 carries one year";
    for (int i = 0; i < 45; ++i) clock.Tick();
    EXPECT_EQ(clock.Get().minute, 2) << "reduced fields keep rolling over";
}

// Random values from a script (the lowest allowed value when the script is empty).
struct ScriptedRandom final : Weather::RandomSource {
    std::deque<int> ints;
    int UniformInt(int minimum, int maximum) override {
        if (ints.empty()) return minimum;
        const int v = ints.front();
        ints.pop_front();
        return std::clamp(v, minimum, maximum);
    }
    float UniformFloat(float minimum, float) override { return minimum; }
};

class WeatherEffects : public ::testing::Test {
protected:
    void SetUp() override {
        Weather::SetChatSink([this](const std::string& text, uint32_t colour) {
            lines_.push_back(text);
            EXPECT_EQ(colour, 0x0080FFu);
        });
    }
    void TearDown() override { Weather::SetChatSink(nullptr); }
    ScriptedRandom random_;
    Weather weather_{&random_, 640, 480};
    std::vector<std::string> lines_;
};

TEST_F(WeatherEffects, CommandSequencesSwitchTheOverrideState) {
    EXPECT_EQ(weather_.m_rainX.size(), 200u);
    EXPECT_EQ(weather_.m_snowX.size(), 200u);
    EXPECT_EQ(weather_.m_fogX.size(), 15u);
    // "rain" twice.
    weather_.ToggleRainOverride();
    EXPECT_TRUE(weather_.IsOverride());
    EXPECT_TRUE(weather_.RainOn());
    weather_.ToggleRainOverride();
    EXPECT_FALSE(weather_.RainOn());
    EXPECT_EQ(lines_, (std::vector<std::string>{"Show Rain (Override).", "Hide Rain (Override)."}));
    // "storm", then "weather": the base state (all off) applies; "weather" again brings it back.
    weather_.ShowAll();
    weather_.SetOverride(!weather_.IsOverride());
    EXPECT_FALSE(weather_.RainOn() || weather_.SnowOn() || weather_.FogOn() || weather_.LightningOn());
    weather_.SetOverride(!weather_.IsOverride());
    EXPECT_TRUE(weather_.RainOn() && weather_.SnowOn() && weather_.FogOn() && weather_.LightningOn());
    // "storm", "weather", "rain": override back on with rain inverted off, the rest shown.
    weather_.SetOverride(false);
    lines_.clear();
    weather_.ToggleRainOverride();
    EXPECT_EQ(lines_, (std::vector<std::string>{"Hide Rain (Override)."}));
    EXPECT_TRUE(weather_.IsOverride());
    EXPECT_FALSE(weather_.RainOn());
    EXPECT_TRUE(weather_.SnowOn() && weather_.FogOn() && weather_.LightningOn());
    // Clearing keeps override mode with nothing on.
    weather_.ClearOverrides();
    EXPECT_TRUE(weather_.IsOverride());
    EXPECT_FALSE(weather_.RainOn() || weather_.SnowOn() || weather_.FogOn() || weather_.LightningOn());
    weather_.ToggleSnowOverride();
    weather_.ToggleFogOverride();
    weather_.ToggleLightningOverride();
    EXPECT_EQ(lines_.back(), "Show Lightning (Override).");
    EXPECT_EQ(lines_[lines_.size() - 2], "Show Fog (Override).");
}

TEST_F(WeatherEffects, LevelsRampEveryFrameAndParticlesMoveOnAnimatingOnes) {
    weather_.ToggleRainOverride();
    weather_.ToggleFogOverride();
    for (int i = 0; i < 60; ++i) weather_.Update(false, 0, 100, 100);
    EXPECT_EQ(weather_.m_rainLevel, 100);
    EXPECT_EQ(weather_.m_fogLevel, 120);
    EXPECT_EQ(weather_.m_snowLevel, 0);
    for (int i = 0; i < 20; ++i) weather_.Update(false, 0, 100, 100);
    EXPECT_EQ(weather_.m_fogLevel, 140);

    // A drop reaching the bottom edge stays; one past it restarts at the top.
    weather_.m_rainY[0] = 480 - 8;
    weather_.m_rainX[0] = 10;
    weather_.m_rainY[1] = 480 - 7;
    weather_.m_rainX[1] = 20;
    random_.ints = {8, 8, 333};  // drop 0 falls 8, drop 1 falls 8 and restarts at x 333
    weather_.Update(true, 0, 100, 100);
    EXPECT_EQ(weather_.m_rainY[0], 480);
    EXPECT_EQ(weather_.m_rainX[0], 15);
    EXPECT_EQ(weather_.m_rainY[1], 0);
    EXPECT_EQ(weather_.m_rainX[1], 338) << "the restarted drop drifts too";
    weather_.ToggleRainOverride();
    weather_.Update(false, 0, 100, 100);
    EXPECT_EQ(weather_.m_rainLevel, 98) << "off: the level decays unseen";

    // A fog patch at -100 keeps drifting; at -101 it comes back beyond the lower right.
    weather_.m_fogX[0] = -99;
    weather_.m_fogX[1] = -100;
    random_.ints = {1, 1, 17};
    weather_.Update(true, 0, 100, 100);
    EXPECT_EQ(weather_.m_fogX[0], -100);
    EXPECT_EQ(weather_.m_fogX[1], 640 + 17);
    EXPECT_EQ(weather_.m_fogY[1], 480);
}

TEST_F(WeatherEffects, SnowRegionsAndLightningRolls) {
    EXPECT_TRUE(weather_.IsSnowRegion(0, 2427, 2149));
    EXPECT_FALSE(weather_.IsSnowRegion(0, 2426, 2149));
    EXPECT_FALSE(weather_.IsSnowRegion(1, 2500, 2300));
    EXPECT_TRUE(weather_.IsSnowRegion(4, 1999, 869));
    EXPECT_FALSE(weather_.IsSnowRegion(4, 2000, 869));
    weather_.ToggleSnowOverride();
    EXPECT_TRUE(weather_.IsSnowRegion(7, 0, 0)) << "overridden snow shows everywhere";
    weather_.ToggleSnowOverride();

    weather_.ToggleLightningOverride();
    Weather::Sprites none;
    random_.ints = {5, 99};
    for (int i = 0; i < 3; ++i) weather_.Draw(true, 0, 0, 0, nullptr, none);
    EXPECT_FALSE(weather_.m_flash1) << "rolled on the fourth animating frame";
    weather_.Draw(true, 0, 0, 0, nullptr, none);
    EXPECT_TRUE(weather_.m_flash1);
    EXPECT_FALSE(weather_.m_flash2);
    EXPECT_EQ(weather_.m_lightningTicks, 0u);
    weather_.Draw(false, 0, 0, 0, nullptr, none);
    EXPECT_EQ(weather_.m_lightningTicks, 0u) << "only animating frames count";
}

TEST(ObjectLookups, GroundVariantsItemClassesAndPlainItems) {
    struct {
        uint16_t ground;
        int32_t graphic;
    } grounds[] = {{4, 1410}, {126, 1410}, {5, 1390}, {124, 1390}, {51, 1430},
                   {64, 427}, {85, 427},   {86, 477}, {69, 477}};
    for (const auto& g : grounds) EXPECT_EQ(VisualObjectList::GraphicForGroundId(g.ground), g.graphic) << g.ground;

    EXPECT_EQ(VisualObjectList::BaseItemId(771), 769);
    EXPECT_EQ(VisualObjectList::BaseItemId(770), 770);
    EXPECT_TRUE(VisualObjectList::IsPlainItem(0, 3000));
    EXPECT_TRUE(VisualObjectList::IsPlainItem(3, 12));
    for (uint8_t status : {1, 2, 4}) EXPECT_FALSE(VisualObjectList::IsPlainItem(status, 12));
    EXPECT_FALSE(VisualObjectList::IsPlainItem(0, 3001));
    EXPECT_FALSE(VisualObjectList::IsPlainItemObject(nullptr));
    EXPECT_EQ(VisualObjectList::TileDistance(0, 0, 3, 4), 5);
    EXPECT_EQ(VisualObjectList::TileDistance(0, 0, 1, 1), 1);

    VisualObjectList list;
    list.RecordOverlapAnimation(42, 2000, 1, 2, nullptr);
    std::vector<int32_t> ids = {7};
    CharacterOptions::Instance().SetAnimatedDecors(0);
    list.CollectOverlapIds(42, ids);
    EXPECT_EQ(ids, (std::vector<int32_t>{7})) << "animated decorations off: left as it was";
    CharacterOptions::Instance().SetAnimatedDecors(1);
    list.CollectOverlapIds(42, ids);
    EXPECT_EQ(ids, (std::vector<int32_t>{42}));
    list.CollectOverlapIds(43, ids);
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(list.FindGraphic(2000), nullptr);
    EXPECT_EQ(list.FindEffectGraphic(23005), nullptr);
}

}  // namespace
