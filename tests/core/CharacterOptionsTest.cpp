#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <vector>

#include "core/CharacterOptions.h"
#include "core/TickTimer.h"
#include "tests/core/SettingsFixtures.h"

namespace {

using Id = CharacterOptions::Id;

// Every options.ini key with its value when the file lacks it, written out independently of the
// option table.
const char* const kLoadDefaults =
    "GENERAL/CAN_USE_WASD=0 GENERAL/WASD_MODE_ENABLED=0 GENERAL/LAST_WASD_MODE_ENABLED=0 "
    "GENERAL/COMBAT_MODE_ENABLED=0 GENERAL/LAST_COMBAT_MODE_ENABLED=0 GENERAL/PAGE_ENABLE=1 "
    "GENERAL/CAN_ADD_SAME_MACRO=0 GENERAL/CAN_RESIZE_WINDOW=1 "
    "SOUND/MUTED=0 SOUND/SOUND_VOLUME=18 SOUND/MUSIC_VOLUME=18 SOUND/AMBIANT_FX_VOLUME=18 "
    "LOG/USER=1 LOG/NPC=1 LOG/NPC_PERSONAL=1 LOG/ENABLED=0 "
    "GRAPHIC/32_FPS=1 GRAPHIC/64_FPS=0 GRAPHIC/ACTIVE_SPELL=1 GRAPHIC/ANIMATED_DECORS=1 "
    "GRAPHIC/ANNOUNCE_BOSSES=1 GRAPHIC/ANNOUNCE_DEATHS=1 GRAPHIC/AUTO_IDENTIFY_OBJECT=0 "
    "GRAPHIC/BRIGHTNESS=5 GRAPHIC/CAST_GROUP_MEMBER_WITH_CTRLC=0 GRAPHIC/CHAT_BAR=1 "
    "GRAPHIC/CHAT_TEXT_BIGGER=0 GRAPHIC/CHAT_USE_ENTER_KEY=0 GRAPHIC/CHAT_WINDOW=1 GRAPHIC/CLICK_TO_MOVE=1 "
    "GRAPHIC/CTRL_RE_CAST=1 GRAPHIC/CUSTOMIZABLE_INTERFACES=1 GRAPHIC/DAMAGE=1 GRAPHIC/DARK_CHAT_LOG_BG=1 "
    "GRAPHIC/DISABLE_LOCK_TARGET_WITH_CLICK=1 GRAPHIC/DISCOVERY_ALPHA=0 GRAPHIC/DISCOVERY_BUTTONS=1 "
    "GRAPHIC/DISCOVERY_DISCOVERED=0 GRAPHIC/DISCOVERY_POSITION=1 GRAPHIC/DISPLAY_CLOAKS_AND_WINGS=1 "
    "GRAPHIC/DISPLAY_HEADGEAR=1 GRAPHIC/GROUP_MEMBERS=1 GRAPHIC/HEALING=1 GRAPHIC/HIDE_MACRO_BAR=0 "
    "GRAPHIC/HIDE_MACRO_BAR_QTY=1 GRAPHIC/HIT_EFFECT=1 GRAPHIC/HIT_EFFECT_DODGED_TEXT=1 "
    "GRAPHIC/HIT_EFFECT_PARRIED_TEXT=1 GRAPHIC/HIT_EFFECT_STUNNED_TEXT=1 GRAPHIC/HORIZONTAL_EFFECT_BAR=0 "
    "GRAPHIC/HP_BAR=1 GRAPHIC/HP_TARGET_BAR=1 GRAPHIC/ITEM_INFO=1 GRAPHIC/LIMITED_SPELL_EFFECTS=0 "
    "GRAPHIC/LISED_CHEST=0 GRAPHIC/LOCAL_CHAT_KEYWORD_SMILES=1 GRAPHIC/LOCK_TARGET=0 GRAPHIC/METEO_EFFECT=1 "
    "GRAPHIC/MIN_LIFE_COMBAT_MODE=1 GRAPHIC/MIN_LIFE_DLG=0 GRAPHIC/MONSTER_GOLD_MSG=1 "
    "GRAPHIC/NEW_SELECTION_MODE=1 GRAPHIC/NEW_SHADOW=0 GRAPHIC/OBJECT_TRANSPARENCY=1 GRAPHIC/OLD_MUSIC=0 "
    "GRAPHIC/OLD_TEXT=0 GRAPHIC/ONE_CLICK_MACROS=1 GRAPHIC/PLAYERS_SPELL_EFFECTS=0 GRAPHIC/QYX_FONT_TRANS_CHAT=0 "
    "GRAPHIC/RADAR=1 GRAPHIC/RADAR_ALPHA=0 GRAPHIC/RADAR_BUTTONS=1 GRAPHIC/RADAR_DISCOVERED=0 "
    "GRAPHIC/RADAR_MONSTERS=0 GRAPHIC/RADAR_NPCS=0 GRAPHIC/RADAR_OBJECTS=0 GRAPHIC/RADAR_OLD=1 "
    "GRAPHIC/RADAR_PLAYERS=0 GRAPHIC/RADAR_POSITION=1 GRAPHIC/RADAR_RANGE=0 GRAPHIC/RADAR_SIZE=0 "
    "GRAPHIC/REMAINING_ITEM_TIMES=1 GRAPHIC/REMOVE_CAPS_IN_CHAT=0 GRAPHIC/SELF_SPELL_EFFECTS=0 "
    "GRAPHIC/SERAPH_ANIMATION=1 GRAPHIC/SHORT_MAIN_BAR=0 GRAPHIC/SHOW_EFFECT_BAR_INFINITE=1 "
    "GRAPHIC/SHOW_FROM_ITEM_INDICATOR=0 GRAPHIC/SHOW_HP_MP_PERCENT=0 GRAPHIC/SHOW_HP_MP_VALUES=0 "
    "GRAPHIC/SHOW_MAX_HP=1 GRAPHIC/SHOW_MIN_AC_VALUES=0 GRAPHIC/SHOW_MIN_HP_MP_VALUES=0 "
    "GRAPHIC/SHOW_MONSTER_MESSAGES=1 GRAPHIC/TIME_CHAT=0 GRAPHIC/USE_F1_TO_REFRESH=0 GRAPHIC/WORLD_ZOOM=0 "
    "GRAPHIC/XP_BAR=0 GRAPHIC/YOUR_DISCOVERY_POSITION=0 GRAPHIC/YOUR_RADAR_POSITION=0";

std::map<std::string, int> ExpectedDefaults() {
    std::map<std::string, int> out;
    std::istringstream in(kLoadDefaults);
    std::string item;
    while (in >> item) {
        const size_t eq = item.find('=');
        out[item.substr(0, eq)] = std::stoi(item.substr(eq + 1));
    }
    return out;
}

std::string KeyOf(size_t i) {
    const auto& d = CharacterOptions::Describe(static_cast<Id>(i));
    return std::string(d.section) + "/" + d.key;
}

struct Recorder {
    std::vector<int> rates;
    std::function<void(int)> Sink() {
        return [this](int r) { rates.push_back(r); };
    }
};

TEST(CharacterOptions, EveryKeyHasItsDefaultFromAnEmptyFile) {
    ScratchFolder dir;
    WriteText(dir.Sub("options.ini"), "");
    Recorder pacing;
    CharacterOptions o(pacing.Sink());
    o.SetLogFileName("stale.txt");
    for (size_t i = 0; i < CharacterOptions::kCount; ++i) o.Set(static_cast<Id>(i), 99);
    EXPECT_TRUE(o.Load(dir.Sub("options.ini")));

    const auto expected = ExpectedDefaults();
    ASSERT_EQ(expected.size(), CharacterOptions::kCount);
    for (size_t i = 0; i < CharacterOptions::kCount; ++i) {
        auto it = expected.find(KeyOf(i));
        ASSERT_NE(it, expected.end()) << KeyOf(i) << " is not a known key";
        EXPECT_EQ(o.Get(static_cast<Id>(i)), it->second) << KeyOf(i);
    }
    EXPECT_EQ(o.GetLogFileName(), "");
    EXPECT_EQ(pacing.rates, std::vector<int>{32});
}

TEST(CharacterOptions, NamedAccessorsReachTheirKeys) {
    CharacterOptions o;
    // A few accessors per kind, against the generic access by key.
    EXPECT_TRUE(o.GetChatWindow());
    EXPECT_TRUE(o.Get32Fps());
    EXPECT_FALSE(o.Get64Fps());
    EXPECT_EQ(o.GetBrightness(), 5);
    EXPECT_EQ(o.GetMusicVolume(), 18);
    EXPECT_TRUE(o.GetRadarOld());
    EXPECT_FALSE(o.GetRadarDiscovered());
    EXPECT_TRUE(o.GetDisplayCloaksAndWings());
    o.SetMinLifeDlg(3);
    EXPECT_EQ(o.Get(Id::oMinLifeDlg), 3);
    o.SetRadarSize(2);
    EXPECT_EQ(o.GetRadarSize(), 2);
    o.SetChatWindow(0);
    EXPECT_FALSE(o.GetChatWindow());
    o.SetPageEnable(5);  // setters store the byte as given
    EXPECT_EQ(o.Get(Id::oPageEnable), 5);
    o.SetShowMinAcValues(7);
    EXPECT_EQ(o.Get(Id::oShowMinAcValues), 1);
    EXPECT_EQ(CharacterOptions::GetSpellEffectLimit(), 500);
}

TEST(CharacterOptions, LoadedValuesAreClamped) {
    struct Case {
        const char* line;
        Id id;
        int expected;
    } cases[] = {
        {"[GRAPHIC]\nBRIGHTNESS = 200", Id::oBrightness, 11},
        {"[GRAPHIC]\nBRIGHTNESS = 11", Id::oBrightness, 11},
        {"[GRAPHIC]\nBRIGHTNESS = 12", Id::oBrightness, 11},
        {"[GRAPHIC]\nBRIGHTNESS = 1", Id::oBrightness, 1},
        {"[GRAPHIC]\nBRIGHTNESS = 300", Id::oBrightness, 5},
        {"[GRAPHIC]\nBRIGHTNESS = -1", Id::oBrightness, 5},
        {"[SOUND]\nMUSIC_VOLUME = 25", Id::oMusicVolume, 20},
        {"[SOUND]\nSOUND_VOLUME = 0", Id::oSoundVolume, 0},
        {"[GRAPHIC]\nMIN_LIFE_DLG = 2", Id::oMinLifeDlg, 2},
        {"[GRAPHIC]\nCHAT_WINDOW = 0", Id::oChatWindow, 0},
        {"[GRAPHIC]\nCHAT_WINDOW = 2", Id::oChatWindow, 1},  // not a boolean: the default
        {"[GRAPHIC]\n64_FPS = Y", Id::o64Fps, 1},
        {"[LOG]\nENABLED = True", Id::oLogEnabled, 1},
    };
    for (const auto& c : cases) {
        ScratchFolder dir;
        WriteText(dir.Sub("options.ini"), std::string(c.line) + "\n");
        CharacterOptions o;
        o.Load(dir.Sub("options.ini"));
        EXPECT_EQ(o.Get(c.id), c.expected) << c.line;
    }
}

TEST(CharacterOptions, FramePacing) {
    struct Case {
        int set32;  // -1: not called
        int set64;
        int expectedRate;
        bool on32, on64;
    } cases[] = {
        {1, -1, 32, true, false},  {0, -1, 16, false, false}, {-1, 1, 64, false, true},
        {-1, 0, 16, false, false}, {1, 1, 64, false, true},  // the later call wins and clears the other
        {-1, -1, 32, true, false},                           // defaults
    };
    for (const auto& c : cases) {
        Recorder pacing;
        CharacterOptions o(pacing.Sink());
        if (c.set32 >= 0) o.Set32Fps(static_cast<uint8_t>(c.set32));
        if (c.set64 >= 0) o.Set64Fps(static_cast<uint8_t>(c.set64));
        o.ApplyFramePacing();
        EXPECT_EQ(pacing.rates.back(), c.expectedRate);
        EXPECT_EQ(o.GetFrameRate(), c.expectedRate);
        EXPECT_EQ(o.Get32Fps(), c.on32);
        EXPECT_EQ(o.Get64Fps(), c.on64);
    }
    Recorder pacing;
    CharacterOptions o(pacing.Sink());
    o.Set64Fps(1);
    o.Set32Fps(1);
    EXPECT_EQ(pacing.rates, (std::vector<int>{64, 32}));  // each setter paces
}

TEST(CharacterOptions, OptionsWithoutTheirOwnReceiverPaceTheProcessTarget) {
    Recorder target;
    CharacterOptions::SetPacingTarget(target.Sink());
    CharacterOptions o;
    o.Set64Fps(1);
    CharacterOptions::SetPacingTarget(nullptr);  // back to the process tick timer
    o.Set32Fps(1);
    EXPECT_EQ(target.rates, std::vector<int>{64});
    EXPECT_EQ(TickTimer::Instance().GetRate(), 32);
    o.Set32Fps(0);
    EXPECT_EQ(TickTimer::Instance().GetRate(), 16);
}

TEST(CharacterOptions, ResetToDefaultsWithItsThreeExceptions) {
    Recorder pacing;
    CharacterOptions o(pacing.Sink());
    for (size_t i = 0; i < CharacterOptions::kCount; ++i) o.Set(static_cast<Id>(i), 9);
    o.SetLogFileName("20261214_ab_Aldo_log.txt");
    o.ResetToDefaults();
    const auto loadDefaults = ExpectedDefaults();
    for (size_t i = 0; i < CharacterOptions::kCount; ++i) {
        const std::string key = KeyOf(i);
        int expected = loadDefaults.at(key);
        if (key == "GRAPHIC/LOCAL_CHAT_KEYWORD_SMILES" || key == "GRAPHIC/RADAR_OLD") expected = 0;
        if (key == "GRAPHIC/RADAR_DISCOVERED") expected = 1;
        EXPECT_EQ(o.Get(static_cast<Id>(i)), expected) << key;
    }
    EXPECT_EQ(o.GetLogFileName(), "");
    EXPECT_EQ(pacing.rates, std::vector<int>{32});
}

TEST(CharacterOptions, MinimalPresetLeavesItsExceptionsAlone) {
    Recorder pacing;
    CharacterOptions o(pacing.Sink());
    const Id untouched[] = {Id::oPageEnable,
                            Id::oCombatModeEnabled,
                            Id::oLastCombatModeEnabled,
                            Id::oWasdModeEnabled,
                            Id::oLastWasdModeEnabled,
                            Id::oMuted,
                            Id::oSoundVolume,
                            Id::oMusicVolume,
                            Id::oAmbiantFxVolume,
                            Id::oLogUser,
                            Id::oLogNpc,
                            Id::oLogNpcPersonal,
                            Id::oLogEnabled,
                            Id::oBrightness,
                            Id::oDarkChatLogBg,
                            Id::oClickToMove};
    for (Id id : untouched) o.Set(id, 7);
    o.SetLogFileName("keep.txt");
    o.ApplyMinimalPreset();
    for (Id id : untouched) EXPECT_EQ(o.Get(id), 7) << CharacterOptions::Describe(id).key;
    EXPECT_EQ(o.GetLogFileName(), "keep.txt");
    EXPECT_FALSE(o.Get32Fps());
    EXPECT_FALSE(o.GetAnimatedDecors());
    EXPECT_TRUE(o.GetChatWindow());
    EXPECT_TRUE(o.GetRadarDiscovered());
    EXPECT_EQ(pacing.rates, std::vector<int>{16});
}

TEST(CharacterOptions, SaveAndLoadRoundTripKeepingUnknownKeys) {
    ScratchFolder dir;
    const std::string path = dir.Sub("options.ini");
    WriteText(path, "[GRAPHIC]\nFUTURE_OPTION = 42\n");
    {
        CharacterOptions o;
        o.Load(path);
        o.SetBrightness(9);
        o.SetMusicVolume(3);
        o.SetRadarOld(0);
        o.Set64Fps(1);
        o.SetLogFileName("  20261214_ab_Al;do#1_log.txt");
        ASSERT_TRUE(o.Save(path));
    }
    CharacterOptions o;
    ASSERT_TRUE(o.Load(path));
    EXPECT_EQ(o.GetBrightness(), 9);
    EXPECT_EQ(o.GetMusicVolume(), 3);
    EXPECT_FALSE(o.GetRadarOld());
    EXPECT_TRUE(o.Get64Fps());
    EXPECT_FALSE(o.Get32Fps());
    EXPECT_EQ(o.GetLogFileName(), "  20261214_ab_Al;do#1_log.txt");
    EXPECT_NE(ReadText(path).find("FUTURE_OPTION = 42"), std::string::npos);
}

TEST(CharacterOptions, MissingFileGivesDefaults) {
    ScratchFolder dir;
    CharacterOptions o;
    o.SetChatWindow(0);
    EXPECT_FALSE(o.Load(dir.Sub("none/options.ini")));
    EXPECT_TRUE(o.GetChatWindow());
}

}  // namespace
