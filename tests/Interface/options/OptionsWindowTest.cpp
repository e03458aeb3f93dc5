// The options window: its rows per category and their values, what a click on a check box does,
// Reset and Low CPU, the scroll position, dragging, the hotkey, Reset GUI and the re-application
// of the display options after a character switch.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "Interface/options/OptionCatalogue.h"
#include "app/wiring/Wiring.h"
#include "input/HotKeyList.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Interface/options/V3_DisplayHelpDlg.h"
#include "Interface/options/V3_DisplaySpecialDlg.h"
#include "Interface/items/V3_ItemInfoDlg.h"
#include "Interface/options/TabbedWindowOpener.h"
#include "Interface/options/V3OptionsDlg.h"
#include "Interface/options/V3_SettingsDlg.h"
#include "ui/ButtonUi.h"
#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/windowkit/TabbedFrame.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Interface/hud/V3_Discovery.h"
#include "Interface/hud/V3_EffectStatusDlg.h"
#include "Interface/hud/V3_GroupOSDlg.h"
#include "Interface/hud/V3_LifeCompactDlgs.h"
#include "Interface/hud/V3_LifeDlg.h"
#include "Interface/hud/V3_MainBarDlg.h"
#include "Interface/hud/V3_Radar.h"
#include "Interface/hud/V3_TMIOldDlg.h"
#include "core/CharacterOptions.h"
#include "game/RenderFrame.h"
#include "core/UserSettings.h"
#include "core/WindowEvents.h"
#include "display/IDirectXDraw.h"
#include "input/Mouse.h"
#include "sprites/TextLabel.h"
#include "tests/Interface/ChatTestSupport.h"
#include "tests/Interface/RecordingComm.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/world/ViewFixture.h"
#include "ui/WindowLayout.h"
#include "world/Zoom.h"

namespace {

namespace fs = std::filesystem;
using Id = CharacterOptions::Id;

// The rows as the game shows them: category, label text, the key its box shows, and the values
// of loading, Reset and Low CPU (-1: the button leaves it).
struct SpecRow {
    int category;
    int label;
    const char* key;
    int load, reset, low;
};
const SpecRow kRows[] = {
    {0, 1175, "GRAPHIC/CHAT_WINDOW", 1, 1, 1},
    {0, 1192, "GRAPHIC/CHAT_TEXT_BIGGER", 0, 0, 0},
    {0, 1202, "GRAPHIC/DARK_CHAT_LOG_BG", 1, 1, -1},
    {0, 735, "GRAPHIC/QYX_FONT_TRANS_CHAT", 0, 0, 0},
    {0, 1361, "GRAPHIC/TIME_CHAT", 0, 0, 0},
    {0, 1363, "GRAPHIC/CHAT_USE_ENTER_KEY", 0, 0, 0},
    {0, 1367, "GRAPHIC/REMOVE_CAPS_IN_CHAT", 0, 0, 0},
    {0, 1381, "GRAPHIC/LOCAL_CHAT_KEYWORD_SMILES", 1, 0, 0},
    {1, 1283, "GRAPHIC/CLICK_TO_MOVE", 1, 1, -1},
    {1, 1277, "GRAPHIC/RADAR_RANGE", 0, 0, 0},
    {1, 1292, "GRAPHIC/CTRL_RE_CAST", 1, 1, 1},
    {1, 904, "GRAPHIC/LOCK_TARGET", 0, 0, 0},
    {1, 1328, "GRAPHIC/DISABLE_LOCK_TARGET_WITH_CLICK", 1, 1, 1},
    {1, 1294, "GENERAL/LAST_COMBAT_MODE_ENABLED", 0, 0, -1},
    {1, 1089, "GRAPHIC/DAMAGE", 1, 1, 0},
    {1, 1090, "GRAPHIC/HEALING", 1, 1, 0},
    {1, 1288, "GRAPHIC/ANNOUNCE_DEATHS", 1, 1, 0},
    {1, 1316, "GRAPHIC/ANNOUNCE_BOSSES", 1, 1, 0},
    {1, 1282, "GRAPHIC/SHOW_EFFECT_BAR_INFINITE", 1, 1, 0},
    {1, 1281, "GRAPHIC/HIT_EFFECT", 1, 1, 0},
    {1, 1290, "GRAPHIC/HIT_EFFECT_DODGED_TEXT", 1, 1, 0},
    {1, 1289, "GRAPHIC/HIT_EFFECT_PARRIED_TEXT", 1, 1, 0},
    {1, 1291, "GRAPHIC/HIT_EFFECT_STUNNED_TEXT", 1, 1, 0},
    {1, 1260, "GRAPHIC/MONSTER_GOLD_MSG", 1, 1, 0},
    {1, 1296, "GRAPHIC/AUTO_IDENTIFY_OBJECT", 0, 0, 0},
    {1, 1314, "GRAPHIC/CAST_GROUP_MEMBER_WITH_CTRLC", 0, 0, 0},
    {2, 899, "GRAPHIC/SERAPH_ANIMATION", 1, 1, 0},
    {2, 1276, "GRAPHIC/SELF_SPELL_EFFECTS", 0, 0, 0},
    {2, 1366, "GRAPHIC/PLAYERS_SPELL_EFFECTS", 0, 0, 0},
    {2, 1265, "GRAPHIC/LIMITED_SPELL_EFFECTS", 0, 0, 0},
    {2, 1218, "GRAPHIC/LISED_CHEST", 0, 0, 0},
    {2, 897, "GRAPHIC/OBJECT_TRANSPARENCY", 1, 1, 0},
    {2, 1060, "GRAPHIC/ANIMATED_DECORS", 1, 1, 0},
    {2, 958, "GRAPHIC/ITEM_INFO", 1, 1, 0},
    {2, 1173, "GRAPHIC/METEO_EFFECT", 1, 1, 0},
    {2, 1177, "GRAPHIC/GROUP_MEMBERS", 1, 1, 1},
    {2, 1370, "GRAPHIC/DISPLAY_CLOAKS_AND_WINGS", 1, 1, 1},
    {2, 1375, "GRAPHIC/WORLD_ZOOM", 0, 0, 0},
    {3, 1191, "GRAPHIC/CUSTOMIZABLE_INTERFACES", 1, 1, 0},
    {3, 900, "GRAPHIC/ACTIVE_SPELL", 1, 1, 1},
    {3, 1203, "GRAPHIC/HP_TARGET_BAR", 1, 1, 0},
    {3, 1337, "GRAPHIC/SHOW_HP_MP_VALUES", 0, 0, 0},
    {3, 1339, "GRAPHIC/SHOW_MIN_HP_MP_VALUES", 0, 0, 0},
    {3, 1340, "GRAPHIC/SHOW_MIN_AC_VALUES", 0, 0, 0},
    {3, 1338, "GRAPHIC/SHOW_HP_MP_PERCENT", 0, 0, 0},
    {3, 1341, "GRAPHIC/SHOW_MAX_HP", 1, 1, 1},
    {3, 1335, "GRAPHIC/HP_BAR", 1, 1, 1},
    {3, 1280, "GRAPHIC/MIN_LIFE_DLG", 0, 0, 0},
    {3, 1284, "GRAPHIC/MIN_LIFE_DLG", 0, 0, 0},
    {3, 1334, "GRAPHIC/MIN_LIFE_DLG", 0, 0, 0},
    {3, 1336, "GRAPHIC/MIN_LIFE_COMBAT_MODE", 1, 1, 1},
    {3, 1262, "GRAPHIC/HORIZONTAL_EFFECT_BAR", 0, 0, 0},
    {3, 965, "GRAPHIC/SHORT_MAIN_BAR", 0, 0, 0},
    {3, 1362, "GRAPHIC/SHOW_FROM_ITEM_INDICATOR", 0, 0, 0},
    {4, 1014, "GRAPHIC/NEW_SELECTION_MODE", 1, 1, 0},
    {4, 1206, "GRAPHIC/OLD_MUSIC", 0, 0, 0},
    {4, 1234, "GRAPHIC/OLD_TEXT", 0, 0, 0},
    {4, 1330, "GENERAL/CAN_USE_WASD", 0, 0, 0},
    {4, 1369, "GENERAL/LAST_WASD_MODE_ENABLED", 0, 0, -1},
    {4, 1346, "GRAPHIC/SHOW_MONSTER_MESSAGES", 1, 1, 1},
    {4, 1347, "GRAPHIC/USE_F1_TO_REFRESH", 0, 0, 0},
    {5, 891, "LOG/NPC", 1, 1, -1},
    {5, 1209, "LOG/NPC_PERSONAL", 1, 1, -1},
    {5, 892, "LOG/USER", 1, 1, -1},
    {5, 893, "LOG/ENABLED", 0, 0, -1},
    {6, 1176, "GRAPHIC/ONE_CLICK_MACROS", 1, 1, 0},
    {6, 733, "GRAPHIC/HIDE_MACRO_BAR", 0, 0, 0},
    {6, 1266, "GRAPHIC/HIDE_MACRO_BAR_QTY", 1, 1, 1},
    {6, 732, "GRAPHIC/REMAINING_ITEM_TIMES", 1, 1, 0},
    {6, 1329, "GENERAL/CAN_ADD_SAME_MACRO", 0, 0, 0},
    {7, 1174, "GRAPHIC/RADAR", 1, 1, 1},
    {7, 1321, "GRAPHIC/RADAR_OLD", 1, 0, 0},
    {7, 1204, "GRAPHIC/YOUR_RADAR_POSITION", 0, 0, 0},
    {7, 1323, "GRAPHIC/RADAR_BUTTONS", 1, 1, 1},
    {7, 1326, "GRAPHIC/RADAR_POSITION", 1, 1, 1},
    {7, 967, "GRAPHIC/YOUR_DISCOVERY_POSITION", 0, 0, 0},
    {7, 968, "GRAPHIC/DISCOVERY_BUTTONS", 1, 1, 1},
    {7, 969, "GRAPHIC/DISCOVERY_POSITION", 1, 1, 1},
    {7, 1268, "GRAPHIC/RADAR_MONSTERS", 0, 0, 0},
    {7, 1269, "GRAPHIC/RADAR_NPCS", 0, 0, 0},
    {7, 1270, "GRAPHIC/RADAR_OBJECTS", 0, 0, 0},
    {7, 1267, "GRAPHIC/RADAR_PLAYERS", 0, 0, 0},
    {8, 1205, "GRAPHIC/32_FPS", 1, 1, 0},
    {8, 1271, "GRAPHIC/64_FPS", 0, 0, 0},
    {8, 1259, "SETTINGS/GAME_WINDOWED", 1, -1, -1},
    {8, 1279, "SETTINGS/GAME_WINDOWED_FS", 0, -1, -1},
    {8, 1320, "GENERAL/CAN_RESIZE_WINDOW", 1, 1, 0},
};

// The keys the window does not show, with their load, Reset and Low CPU values.
const SpecRow kHiddenKeys[] = {
    {-1, 0, "GENERAL/PAGE_ENABLE", 1, 1, -1},
    {-1, 0, "GENERAL/COMBAT_MODE_ENABLED", 0, 0, -1},
    {-1, 0, "GENERAL/WASD_MODE_ENABLED", 0, 0, -1},
    {-1, 0, "SOUND/MUSIC_VOLUME", 18, 18, -1},
    {-1, 0, "SOUND/SOUND_VOLUME", 18, 18, -1},
    {-1, 0, "SOUND/AMBIANT_FX_VOLUME", 18, 18, -1},
    {-1, 0, "SOUND/MUTED", 0, 0, -1},
    {-1, 0, "GRAPHIC/BRIGHTNESS", 5, 5, -1},
    {-1, 0, "GRAPHIC/CHAT_BAR", 1, 1, 1},
    {-1, 0, "GRAPHIC/NEW_SHADOW", 0, 0, 0},
    {-1, 0, "GRAPHIC/XP_BAR", 0, 0, 0},
    {-1, 0, "GRAPHIC/DISPLAY_HEADGEAR", 1, 1, 1},
    {-1, 0, "GRAPHIC/RADAR_ALPHA", 0, 0, 0},
    {-1, 0, "GRAPHIC/RADAR_DISCOVERED", 0, 1, 1},
    {-1, 0, "GRAPHIC/RADAR_SIZE", 0, 0, 0},
    {-1, 0, "GRAPHIC/DISCOVERY_ALPHA", 0, 0, 0},
    {-1, 0, "GRAPHIC/DISCOVERY_DISCOVERED", 0, 0, 0},
};

std::string KeyOf(Id id) {
    const CharacterOptions::Descriptor& d = CharacterOptions::Describe(id);
    return std::string(d.section) + "/" + d.key;
}

Id IdOf(const std::string& key) {
    for (size_t i = 0; i < CharacterOptions::kCount; ++i)
        if (KeyOf(Id(i)) == key) return Id(i);
    return Id::Count;
}

// Every option at the value given per id.
void SetAll(uint8_t v) {
    for (size_t i = 0; i < CharacterOptions::kCount; ++i) CharacterOptions::Instance().Set(Id(i), v);
}

std::vector<uint8_t> Snapshot() {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < CharacterOptions::kCount; ++i) out.push_back(CharacterOptions::Instance().Get(Id(i)));
    return out;
}

// The outside effects, recorded in order.
struct RecordedEffects {
    std::vector<std::string> calls;
    RecordedEffects() {
        options::OptionEffects e;
        e.reloadAroundPlayer = [this] { calls.push_back("reload"); };
        e.applyWindowMode = [this](bool toggle) { calls.push_back(toggle ? "window mode toggled" : "window mode"); };
        e.stopMusic = [this] { calls.push_back("stop music"); };
        e.updateMusic = [this] { calls.push_back("update music"); };
        e.applyVolumes = [this] { calls.push_back("volumes"); };
        options::SetOptionEffects(std::move(e));
    }
    ~RecordedEffects() { options::SetOptionEffects({}); }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }
};

class OptionsWindowTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(view_.Ok());
        // A tab click opens the window of its tab, as the program wires it.
        tabbed::SetTabOpener(&OpenTabbedWindow);
        ResetChatWorld();
        Global::GetInstance().SetViewSize(1024, 768);
        dir_ = fs::temp_directory_path() / ("options_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        WindowLayout::Instance().UseFile([this] { return (dir_ / "gui.ini").string(); });
        std::string json = "{\"en\": {";
        for (const SpecRow& r : kRows)
            json += "\"" + std::to_string(r.label) + "\": \"T" + std::to_string(r.label) + "\", ";
        for (int c = 0; c < 9; ++c) json += "\"" + std::to_string(1297 + c) + "\": \"H" + std::to_string(c) + "\", ";
        json += "\"1278\": \"T1278\"}}";
        LocalizedTextTable::Instance().LoadFromText(json, 0);
        CharacterOptions& o = CharacterOptions::Instance();
        for (size_t i = 0; i < CharacterOptions::kCount; ++i) saved_.push_back(o.Get(CharacterOptions::Id(i)));
        savedLogName_ = o.GetLogFileName();
        o.ResetToDefaults();
        o.SetRadarRange(0);
        V3_TMIOldDlg::GetInstance().Hide();
        V3_Radar::GetInstance().Hide();
        window().Hide();
        window().ShowCategory(options::kChat);
        TakeLogLines();
    }
    void TearDown() override {
        if (window().IsDragging()) window().EndDrag();
        window().Hide();
        V3_ConfirmDlg::GetInstance().Hide();
        V3_TMIOldDlg::GetInstance().Hide();
        V3_Radar::GetInstance().Hide();
        WindowLayout::Instance().UseFile(nullptr);
        fs::remove_all(dir_);
        // The other tests find the options as they left them.
        for (size_t i = 0; i < saved_.size(); ++i) CharacterOptions::Instance().Set(CharacterOptions::Id(i), saved_[i]);
        CharacterOptions::Instance().SetLogFileName(savedLogName_);
        UiTest::TearDown();
    }
    static V3OptionsDlg& window() { return V3OptionsDlg::GetInstance(); }

    // The labels of the rows shown, and their check boxes ("x" ticked, "-" not, "" none).
    std::vector<std::string> Labels() {
        std::vector<std::string> out;
        ListUI& list = window().List();
        for (int32_t r = 0; r < list.RowCount(); ++r) {
            auto* text = dynamic_cast<V3OptionsDlg::OptDlgUi*>(list.GetCell(0, r));
            out.push_back(text ? text->label : "?");
        }
        return out;
    }
    std::string Boxes() {
        std::string out;
        ListUI& list = window().List();
        for (int32_t r = 0; r < list.RowCount(); ++r) {
            auto* box = dynamic_cast<V3OptionsDlg::OptDlgToggleUi*>(list.GetCell(1, r));
            out += box ? (box->ticked ? "x" : "-") : ".";
        }
        return out;
    }
    // The list row of a label in the category shown (the header is row 0).
    int RowOf(int label) {
        const std::vector<std::string> labels = Labels();
        for (size_t i = 0; i < labels.size(); ++i)
            if (labels[i] == "T" + std::to_string(label)) return int(i);
        ADD_FAILURE() << "no row " << label;
        return -1;
    }
    // A click in the check-box column of the row with that label, in its category.
    void Tick(int category, int label) {
        window().ShowCategory(category);
        window().ClickRow(RowOf(label), 1);
    }

    HeadlessView view_{1024, 768};
    fs::path dir_;
    std::vector<uint8_t> saved_;
    std::string savedLogName_;
};

TEST_F(OptionsWindowTest, EachCategoryShowsItsHeaderThenItsRowsWithTheirValues) {
    const int counts[9] = {8, 18, 12, 16, 7, 4, 5, 12, 5};
    for (int c = 0; c < 9; ++c) {
        SetAll(0);
        window().ShowCategory(c);
        std::vector<std::string> expected = {"H" + std::to_string(c)};
        for (const SpecRow& r : kRows)
            if (r.category == c) expected.push_back("T" + std::to_string(r.label));
        EXPECT_EQ(int(expected.size()) - 1, counts[c]) << "category " << c;
        EXPECT_EQ(Labels(), expected) << "category " << c;
        for (int b = 0; b < 9; ++b) EXPECT_EQ(window().CategoryButton(b).IsChecked(), b == c) << c << " button " << b;
        auto* header = dynamic_cast<V3OptionsDlg::OptDlgUi*>(window().List().GetCell(0, 0));
        ASSERT_NE(header, nullptr);
        EXPECT_TRUE(header->centred);
        EXPECT_EQ(window().List().GetCell(1, 0), nullptr) << "the header has no check box";
    }
    for (int bad : {-1, 9, 200}) {
        window().ShowCategory(bad);
        EXPECT_EQ(window().List().RowCount(), 0) << bad;
        for (int b = 0; b < 9; ++b) EXPECT_FALSE(window().CategoryButton(b).IsChecked());
    }
}

TEST_F(OptionsWindowTest, TheCatalogueMatchesTheRowsTheirKeysAndTheirLoadResetAndLowCpuValues) {
    std::vector<options::Row> rows;
    for (const options::Row& r : options::Catalogue())
        if (r.shows != options::Shows::Header) rows.push_back(r);
    EXPECT_EQ(options::Catalogue().size(), 96u);
    ASSERT_EQ(rows.size(), std::size(kRows));
    CharacterOptions fresh;
    CharacterOptions reset;
    reset.ResetToDefaults();
    CharacterOptions low;
    SetAll(0);
    for (size_t i = 0; i < CharacterOptions::kCount; ++i) low.Set(Id(i), 77);
    low.ApplyMinimalPreset();
    for (size_t i = 0; i < rows.size(); ++i) {
        const SpecRow& s = kRows[i];
        const options::Row& r = rows[i];
        SCOPED_TRACE(s.key);
        EXPECT_EQ(r.category, s.category);
        EXPECT_EQ(r.label, s.label);
        if (r.shows == options::Shows::Windowed || r.shows == options::Shows::WindowedFs) {
            EXPECT_EQ(std::string(r.shows == options::Shows::Windowed ? "SETTINGS/GAME_WINDOWED"
                                                                      : "SETTINGS/GAME_WINDOWED_FS"),
                      s.key);
            continue;
        }
        EXPECT_EQ(KeyOf(r.option), s.key);
        EXPECT_EQ(fresh.Get(r.option), s.load);
        EXPECT_EQ(reset.Get(r.option), s.reset);
        EXPECT_EQ(low.Get(r.option), s.low < 0 ? 77 : s.low);
    }
    for (const SpecRow& s : kHiddenKeys) {
        SCOPED_TRACE(s.key);
        const Id id = IdOf(s.key);
        ASSERT_NE(id, Id::Count);
        EXPECT_EQ(fresh.Get(id), s.load);
        EXPECT_EQ(reset.Get(id), s.reset);
        EXPECT_EQ(low.Get(id), s.low < 0 ? 77 : s.low);
    }
    // The three keys where Reset differs from loading.
    std::vector<std::string> differ;
    for (size_t i = 0; i < CharacterOptions::kCount; ++i)
        if (fresh.Get(Id(i)) != reset.Get(Id(i))) differ.push_back(KeyOf(Id(i)));
    EXPECT_EQ(differ, (std::vector<std::string>{"GRAPHIC/LOCAL_CHAT_KEYWORD_SMILES", "GRAPHIC/RADAR_OLD",
                                                "GRAPHIC/RADAR_DISCOVERED"}));
}

TEST_F(OptionsWindowTest, ResetAndLowCpuRebuildTheListButLeaveTheWindowModeRows) {
    RecordedEffects effects;
    UserSettings& s = UserSettings::Instance();
    s.SetGameWindowed(false);
    s.SetGameWindowedFs(true);
    window().ShowCategory(options::kVideo);
    CharacterOptions::Instance().Set32Fps(0);
    window().ResetOptions();
    EXPECT_EQ(Boxes(),
              ".x--x"
              "x");
    EXPECT_EQ(effects.Take(), (std::vector<std::string>{"reload"}));
    EXPECT_FALSE(s.GetGameWindowed());
    EXPECT_TRUE(s.GetGameWindowedFs());
    window().ApplyLowCpu();
    EXPECT_EQ(Boxes(), ".---x-");
    EXPECT_EQ(effects.Take(), (std::vector<std::string>{"reload"}));
    EXPECT_EQ(CharacterOptions::Instance().GetFrameRate(), 16);
}

TEST_F(OptionsWindowTest, APlainRowFlipsItsOptionAndNothingElse) {
    RecordedEffects effects;
    RecordingComm comm;
    // Rows whose action is more than a flip, or that depend on the map windows.
    const std::vector<std::string> notPlain = {"GRAPHIC/RADAR_RANGE",
                                               "GRAPHIC/SELF_SPELL_EFFECTS",
                                               "GRAPHIC/PLAYERS_SPELL_EFFECTS",
                                               "GRAPHIC/MIN_LIFE_DLG",
                                               "GRAPHIC/RADAR_BUTTONS",
                                               "GRAPHIC/RADAR_POSITION",
                                               "GRAPHIC/DISCOVERY_BUTTONS",
                                               "GRAPHIC/DISCOVERY_POSITION",
                                               "GRAPHIC/RADAR_MONSTERS",
                                               "GRAPHIC/RADAR_NPCS",
                                               "GRAPHIC/RADAR_OBJECTS",
                                               "GRAPHIC/RADAR_PLAYERS",
                                               "GRAPHIC/32_FPS",
                                               "GRAPHIC/64_FPS",
                                               "SETTINGS/GAME_WINDOWED",
                                               "SETTINGS/GAME_WINDOWED_FS"};
    for (const SpecRow& s : kRows) {
        if (std::find(notPlain.begin(), notPlain.end(), s.key) != notPlain.end()) continue;
        SCOPED_TRACE(s.key);
        const Id id = IdOf(s.key);
        for (uint8_t before : {0, 1}) {
            CharacterOptions::Instance().Set(id, before);
            const std::vector<uint8_t> was = Snapshot();
            Tick(s.category, s.label);
            std::vector<uint8_t> expected = was;
            expected[size_t(id)] = uint8_t(1 - before);
            EXPECT_EQ(Snapshot(), expected) << "from " << int(before);
            EXPECT_EQ(
                window().List().GetCell(1, RowOf(s.label)) != nullptr &&
                    dynamic_cast<V3OptionsDlg::OptDlgToggleUi*>(window().List().GetCell(1, RowOf(s.label)))->ticked,
                before == 0)
                << "the rebuilt box shows the new value";
        }
    }
    effects.Take();
}

TEST_F(OptionsWindowTest, RowsWithOutsideEffectsRunThemInOrder) {
    RecordedEffects effects;
    struct Case {
        int category, label;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {options::kDisplay, 1060, {"reload"}},
        {options::kLegacy, 1206, {"stop music", "update music"}},
        {options::kVideo, 1205, {"reload"}},
        {options::kVideo, 1271, {"reload"}},
        {options::kVideo, 1259, {"window mode toggled"}},
        {options::kVideo, 1279, {"window mode"}},
    };
    for (const Case& c : cases) {
        Tick(c.category, c.label);
        EXPECT_EQ(effects.Take(), c.calls) << c.label;
    }
    const bool fs = UserSettings::Instance().GetGameWindowedFs();
    Tick(options::kVideo, 1279);
    EXPECT_NE(UserSettings::Instance().GetGameWindowedFs(), fs) << "the windowed full screen row flips its setting";
}

// The row that hides the macro row moves the bar at once, that row's height lower with the row below
// the view's edge, and the notices stand on its top; the row again brings both back.
TEST_F(OptionsWindowTest, TheHideMacroRowRowMovesTheBarAndTheNotices) {
    CharacterOptions& o = CharacterOptions::Instance();
    o.SetHideMacroBar(0);
    WindowLayout::Instance().SetMainBarPos(162, 683);
    V3_MainBarDlg& bar = V3_MainBarDlg::GetInstance();
    bar.Open();
    ASSERT_EQ(bar.GetRect().top, 696);
    for (bool hidden : {true, false}) {
        Tick(options::kMacro, 733);
        ASSERT_EQ(o.GetHideMacroBar() != 0, hidden);
        const int32_t top = hidden ? 743 : 696;
        EXPECT_EQ(bar.GetRect().top, top) << hidden;
        EXPECT_EQ(render::ComputeNoticeLayout(bar.GetRect().left, 0, false, hidden, 768).bottom, top) << hidden;
    }
    bar.Hide();
}

TEST_F(OptionsWindowTest, TheListChestRowSendsOneRequestPerClick) {
    RecordingComm comm;
    ASSERT_TRUE(comm.connected);
    Tick(options::kDisplay, 1218);
    Tick(options::kDisplay, 1218);
    std::lock_guard<std::mutex> l(comm.mutex);
    ASSERT_EQ(comm.sent.size(), 2u);
    EXPECT_EQ(comm.sent[0].id, 149);
    EXPECT_TRUE(comm.sent[0].payload.empty());
    EXPECT_EQ(comm.sent[1].id, 148);
    EXPECT_TRUE(comm.sent[1].payload.empty());
}

TEST_F(OptionsWindowTest, AnnouncementRowsListenOnTheirChannelWhenTheChatHasIt) {
    CaughtRequests requests;
    V3_ChatDlg& chat = V3_ChatDlg::GetInstance();
    chat.Reset();  // the chat has "PvP" alone
    chat.ClearChannelSettings();
    chat.AddChannel("PvP", "", 0x010203, true, true, true);
    requests.Take();
    CharacterOptions& o = CharacterOptions::Instance();
    o.SetAnnounceDeaths(1);
    o.SetAnnounceBosses(1);
    Tick(options::kCombat, 1288);
    EXPECT_FALSE(o.GetAnnounceDeaths());
    EXPECT_EQ(requests.Take(), (std::vector<std::vector<uint8_t>>{Bytes().U16(86).Text("PvP").U8(0).b}))
        << "0: not listening";
    Tick(options::kCombat, 1288);
    EXPECT_TRUE(o.GetAnnounceDeaths());
    EXPECT_EQ(requests.Take(), (std::vector<std::vector<uint8_t>>{Bytes().U16(86).Text("PvP").U8(1).b}))
        << "1: listening";
    EXPECT_TRUE(chat.FindChannel("PvP")->listening);
    Tick(options::kCombat, 1316);
    EXPECT_FALSE(o.GetAnnounceBosses()) << "no Raids channel: flipped all the same";
    EXPECT_TRUE(requests.Take().empty());
    chat.Reset();
    chat.ClearChannelSettings();
}

TEST_F(OptionsWindowTest, MapWindowRowsActOnlyThroughAVisibleWindow) {
    CharacterOptions& o = CharacterOptions::Instance();
    o.SetRadarNpcs(0);
    Tick(options::kRadar, 1269);
    EXPECT_FALSE(o.GetRadarNpcs()) << "no map window: nothing changes";
    EXPECT_TRUE(TakeLogLines().empty());

    V3_Radar::GetInstance().Open();
    Tick(options::kRadar, 1269);
    EXPECT_TRUE(o.GetRadarNpcs());
    EXPECT_EQ(Boxes()[size_t(RowOf(1269))], 'x');
    EXPECT_EQ(TakeLogLines(), (std::vector<LogLine>{{"T1269 : on", 0xDCFF}}));

    Global::GetInstance().SetViewSize(1280, 720);
    Tick(options::kCombat, 1277);
    EXPECT_FALSE(o.GetRadarRange()) << "a small view";
    EXPECT_EQ(TakeLogLines(), (std::vector<LogLine>{{"T1278", 0xDCFF}}));
    Global::GetInstance().SetViewSize(1600, 800);
    Tick(options::kCombat, 1277);
    EXPECT_TRUE(o.GetRadarRange());
    EXPECT_EQ(Boxes()[size_t(RowOf(1277))], 'x');
    Global::GetInstance().SetViewSize(1024, 768);
    TakeLogLines();
}

TEST_F(OptionsWindowTest, CompactLifeRowsChooseOneDisplayAtMost) {
    CharacterOptions& o = CharacterOptions::Instance();
    Tick(options::kInterface, 1280);
    EXPECT_EQ(o.GetMinLifeDlg(), 1);
    EXPECT_TRUE(V3_LifeMinDlg::GetInstance().IsVisible());
    EXPECT_EQ(Boxes().substr(10, 3), "x--");
    Tick(options::kInterface, 1284);
    EXPECT_EQ(o.GetMinLifeDlg(), 2);
    EXPECT_TRUE(V3_LifeMedDlg::GetInstance().IsVisible());
    EXPECT_EQ(Boxes().substr(10, 3), "-x-");
    Tick(options::kInterface, 1284);
    EXPECT_EQ(o.GetMinLifeDlg(), 0);
    EXPECT_FALSE(V3_LifeMedDlg::GetInstance().IsVisible());
    // A value past the three sizes ticks none and never reaches past them.
    o.SetMinLifeDlg(200);
    window().ShowCategory(options::kInterface);
    EXPECT_EQ(Boxes().substr(10, 3), "---");
    Tick(options::kInterface, 1334);
    EXPECT_EQ(o.GetMinLifeDlg(), 3);
    Tick(options::kInterface, 1334);
    V3_LifeMinDlg::GetInstance().Hide();
}

TEST_F(OptionsWindowTest, SpellEffectsPairAndFramePacing) {
    CharacterOptions& o = CharacterOptions::Instance();
    o.SetSelfSpellEffects(1);
    o.SetPlayersSpellEffects(0);
    Tick(options::kDisplay, 1366);
    EXPECT_TRUE(o.GetPlayersSpellEffects());
    EXPECT_FALSE(o.GetSelfSpellEffects());
    Tick(options::kDisplay, 1366);
    EXPECT_FALSE(o.GetPlayersSpellEffects());
    EXPECT_FALSE(o.GetSelfSpellEffects()) << "turning one off leaves the other";

    struct Step {
        int label;
        int rate;
        std::string boxes;
    };
    o.Set32Fps(1);
    const Step steps[] = {{1205, 16, "--"}, {1271, 64, "-x"}, {1205, 32, "x-"}, {1205, 16, "--"}};
    for (const Step& s : steps) {
        Tick(options::kVideo, s.label);
        EXPECT_EQ(o.GetFrameRate(), s.rate) << s.label;
        EXPECT_EQ(Boxes().substr(1, 2), s.boxes) << s.label;
    }
}

TEST_F(OptionsWindowTest, ZoomTargetAndChatSideEffects) {
    CharacterOptions& o = CharacterOptions::Instance();
    Zoom::Instance().Reset();
    for (int i = 0; i < 15; ++i) Zoom::Instance().ZoomIn();
    o.SetWorldZoom(0);
    Tick(options::kDisplay, 1375);
    EXPECT_EQ(Zoom::Instance().Get(), 250) << "turning it on changes no zoom";
    Tick(options::kDisplay, 1375);
    EXPECT_EQ(Zoom::Instance().Get(), 100);

    CurrentTargetId = LockedTargetId = 77;
    o.SetLockTarget(0);
    Tick(options::kCombat, 904);
    EXPECT_TRUE(o.GetLockTarget());
    EXPECT_EQ(CurrentTargetId.load(), 77) << "on keeps the target";
    EXPECT_EQ(LockedTargetId.load(), 77) << "on keeps the target";
    Tick(options::kCombat, 904);
    EXPECT_FALSE(o.GetLockTarget());
    EXPECT_EQ(CurrentTargetId.load(), 0);
    EXPECT_EQ(LockedTargetId.load(), 0);

    g_boChatTyping = true;
    o.SetChatUseEnterKey(0);
    Tick(options::kChat, 1363);
    EXPECT_TRUE(g_boChatTyping.load());
    Tick(options::kChat, 1363);
    EXPECT_FALSE(g_boChatTyping.load());
}

TEST_F(OptionsWindowTest, ALabelClickDoesNothingAndTheListKeepsItsScrollPosition) {
    CharacterOptions& o = CharacterOptions::Instance();
    window().ShowCategory(options::kCombat);
    ListUI& list = window().List();
    list.SetPosition(6);
    const uint32_t kept = list.GetPosition();
    ASSERT_GT(kept, 0u);
    const bool damage = o.GetDamage();
    window().ClickRow(RowOf(1089), 0);
    EXPECT_EQ(o.GetDamage(), damage) << "a label";
    window().ClickRow(RowOf(1089), 1);
    EXPECT_NE(o.GetDamage(), damage);
    EXPECT_EQ(list.GetPosition(), kept) << "ticking keeps the scroll position";
    window().ShowCategory(options::kLogging);
    EXPECT_EQ(list.GetPosition(), 0u) << "clamped to the five rows of Logging";
    window().ShowCategory(options::kCombat);
    list.SetPosition(3);
    window().ShowCategory(options::kInterface);
    EXPECT_EQ(list.GetPosition(), 3u) << "the same number in another long category";
    // A real click through the list, in the check-box column of the first row shown.
    const UIRect r = list.GetRect();
    const bool before = o.GetHpTargetBar();
    list.SelectAt({r.left + 10, r.top + 5});
    EXPECT_EQ(o.GetHpTargetBar(), before) << "the label of the first row shown";
    list.SelectAt({r.left + 470, r.top + 5});  // the first row shown: HP_TARGET_BAR
    EXPECT_NE(o.GetHpTargetBar(), before);
    EXPECT_EQ(list.GetPosition(), 3u);
}

// The window is built with the others at start-up, before the display exists, and fills its list
// then; the character's options are read later. Its first opening shows the heading and every
// row's caption and the boxes with the values of that moment, and a click on a box through the
// root changes what the box shows. A list filled with the display there is not filled again.
TEST_F(OptionsWindowTest, TheFirstOpeningAfterAFillingWithoutADisplayShowsTheRowsWhole) {
    CharacterOptions& o = CharacterOptions::Instance();
    o.SetTimeChat(0);
    SetDirectXDraw(nullptr);
    window().ShowCategory(options::kChat);
    SetDirectXDraw(&view_.Display());
    o.SetTimeChat(1);  // the character's options, read after the window was built
    window().Toggle();
    ASSERT_TRUE(window().IsVisible());
    ListUI& list = window().List();
    ASSERT_EQ(list.RowCount(), 9);
    for (int32_t r = 0; r < list.RowCount(); ++r) {
        auto* text = dynamic_cast<V3OptionsDlg::OptDlgUi*>(list.GetCell(0, r));
        ASSERT_TRUE(text && text->GetLabel()) << r;
        EXPECT_NE(text->GetLabel()->GetSurface().GetSurface(), nullptr) << "the caption of " << text->label;
    }
    const int row = RowOf(1361);
    auto shown = [&] {
        auto* box = dynamic_cast<V3OptionsDlg::OptDlgToggleUi*>(list.GetCell(1, row));
        return box ? (box->ticked ? "ticked" : "clear") : "none";
    };
    EXPECT_STREQ(shown(), "ticked") << "the value when the window opened";
    // A click on the row's box, through the root as the mouse brings it.
    ASSERT_EQ(list.GetPosition(), 0u);
    const UIRect r = list.GetRect();
    const UIPoint box{r.left + 466 + 9, r.top + row * 22 + 11};
    RootBoxUI::GetInstance().LeftButtonDown(box);
    clock.Advance(50);
    RootBoxUI::GetInstance().LeftButtonUp(box);
    EXPECT_EQ(o.GetTimeChat(), 0);
    EXPECT_STREQ(shown(), "clear") << "the box shows the new value";

    window().Hide();
    const uint32_t rebuilds = window().RebuildCount();
    window().Toggle();
    EXPECT_EQ(window().RebuildCount(), rebuilds) << "opening keeps a list that was drawn whole";
    window().Hide();
}

TEST_F(OptionsWindowTest, ANarrowViewEndsADragWithANegativeCorner) {
    CharacterOptions::Instance().SetCustomizableInterfaces(1);
    Global::GetInstance().SetViewSize(480, 400);  // whole cells
    window().Toggle();
    Mouse::SetPosition(100, 40);
    window().BeginDrag({100, 40});
    EXPECT_TRUE(WindowLayout::IsWindowMoving());
    Mouse::SetPosition(-300, -300);
    window().EndDrag();
    EXPECT_EQ(window().Position().x, 480 - 608);
    EXPECT_EQ(window().Position().y, 400 - 455);
    EXPECT_EQ(WindowLayout::Instance().GetOptionX(), 480 - 608) << "gui.ini receives the clamped place";
    EXPECT_FALSE(WindowLayout::IsWindowMoving());

    CharacterOptions::Instance().SetCustomizableInterfaces(0);
    window().BeginDrag({10, 10});
    EXPECT_FALSE(window().IsDragging());
    EXPECT_FALSE(WindowLayout::IsWindowMoving());
    CharacterOptions::Instance().SetCustomizableInterfaces(1);
}

TEST_F(OptionsWindowTest, TheHotkeyOpensOnlyAfterAPause) {
    // The gate keeps the last opening of the tests before, on their clocks: a press of this test's
    // own, long before, whether it opens or not.
    window().OnHotkey();
    window().Hide();
    clock.Advance(10000);
    window().OnHotkey();
    EXPECT_TRUE(window().IsVisible());
    EXPECT_EQ(WindowLayout::Instance().GetOptionTab(), 7);
    clock.Advance(100);
    window().OnHotkey();
    EXPECT_FALSE(window().IsVisible()) << "a hide is never delayed";
    clock.Advance(100);
    window().OnHotkey();
    EXPECT_FALSE(window().IsVisible()) << "within 500 ms of the opening press";
    clock.Advance(400);
    window().OnHotkey();
    EXPECT_TRUE(window().IsVisible());
}

TEST_F(OptionsWindowTest, CtrlAndTheOptionsLetterReachTheWindowThroughItsFamilysModule) {
    InterfaceModule* module = nullptr;
    for (InterfaceModule* m : startup::InterfaceModules())
        if (std::string(m->Name()) == "options") module = m;
    ASSERT_NE(module, nullptr);
    module->Install(InterfaceModule::Step::kKeys, startup::ProgramModuleServices());
    const HotKey ctrlO = HotKey::Make(UserSettings::Instance().GetOptionKey(), true, false, false);
    clock.Advance(10000);
    EXPECT_TRUE(HotKeyList::Instance().Dispatch(ctrlO));
    EXPECT_TRUE(window().IsVisible());
    clock.Advance(100);
    EXPECT_TRUE(HotKeyList::Instance().Dispatch(ctrlO));
    EXPECT_FALSE(window().IsVisible());
    module->Uninstall();
    EXPECT_FALSE(HotKeyList::Instance().IsRegistered(ctrlO));
    startup::RegisterInterfaceWithRoot();  // the family's windows step, as the other tests find it
}

TEST_F(OptionsWindowTest, ResetGuiAsksFirst) {
    const uint32_t kEscape = 27;
    WindowLayout& layout = WindowLayout::Instance();
    struct Case {
        const char* name;
        std::function<void()> answer;
        bool reset;
    };
    const Case cases[] = {
        {"Cancel", [] { V3_ConfirmDlg::GetInstance().CancelButton().GetEvent()->LeftClicked(); }, false},
        {"Escape", [&] { V3_ConfirmDlg::GetInstance().OnKeyDown(HotKey::Make(kEscape, false, false, false)); }, false},
        {"OK", [] { V3_ConfirmDlg::GetInstance().Accept(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layout.SetOptionPos(40, 50);
        window().Toggle();
        window().AskResetGui();
        V3_ConfirmDlg& box = V3_ConfirmDlg::GetInstance();
        EXPECT_TRUE(box.IsVisible());
        EXPECT_EQ(box.GetMode(), 0);
        EXPECT_EQ(GetModalBox(), &box);
        c.answer();
        EXPECT_FALSE(box.IsVisible());
        EXPECT_EQ(window().IsVisible(), !c.reset);
        EXPECT_EQ(layout.GetOptionX() != 40, c.reset) << "the stored places are forgotten only with OK";
        window().Hide();
        BoxUi::ClearModalBox();
    }
}

TEST_F(OptionsWindowTest, ApplyAllChoosesTheMapWindowAndRebuildsWhileHidden) {
    CharacterOptions& o = CharacterOptions::Instance();
    struct Case {
        int radar, old;
        bool oldShown, radarShown;
    };
    const Case cases[] = {{1, 1, true, false}, {1, 0, false, true}, {0, 1, false, false}, {0, 0, false, false}};
    for (const Case& c : cases) {
        o.SetRadar(uint8_t(c.radar));
        o.SetRadarOld(uint8_t(c.old));
        V3_TMIOldDlg::GetInstance().Hide();
        V3_Radar::GetInstance().Show(false, false);
        window().ApplyAll();
        EXPECT_EQ(V3_TMIOldDlg::GetInstance().IsVisible(), c.oldShown) << c.radar << c.old;
        EXPECT_EQ(V3_Radar::GetInstance().IsVisible(), c.radarShown) << c.radar << c.old;
    }
    // The other windows follow their options; the locked target goes without LOCK_TARGET.
    for (uint8_t on : {0, 1}) {
        o.SetActiveSpell(on);
        o.SetGroupMembers(on);
        o.SetLockTarget(on);
        CurrentTargetId = LockedTargetId = 9;
        window().ApplyAll();
        EXPECT_EQ(V3_EffectStatusDlg::GetInstance().IsVisible(), on != 0);
        EXPECT_EQ(V3_GroupOSDlg::GetInstance().IsVisible(), on != 0);
        EXPECT_EQ(CurrentTargetId.load(), on ? 9 : 0);
        EXPECT_EQ(LockedTargetId.load(), on ? 9 : 0);
    }
    CurrentTargetId = LockedTargetId = 0;
    // Hidden, the list is rebuilt with the values just read, in the category it showed.
    window().ShowCategory(options::kChat);
    window().Hide();
    o.SetChatTextBigger(1);
    const uint32_t rebuilds = window().RebuildCount();
    window().ApplyAll();
    EXPECT_EQ(window().RebuildCount(), rebuilds + 1);
    EXPECT_EQ(window().CurrentCategory(), options::kChat);
    EXPECT_EQ(Boxes()[2], 'x');
    o.SetChatTextBigger(0);
    V3_EffectStatusDlg::GetInstance().Hide();
    V3_GroupOSDlg::GetInstance().Hide();
    V3_TMIOldDlg::GetInstance().Hide();
}

TEST_F(OptionsWindowTest, ApplyAllShowsTheWindowsInItsOrder) {
    CharacterOptions& o = CharacterOptions::Instance();
    o.SetRadar(1);
    o.SetRadarOld(0);
    o.SetActiveSpell(1);
    o.SetChatWindow(1);
    o.SetGroupMembers(1);
    window().ApplyAll();
    // Each window shown comes to the front: the first shown ends furthest back.
    const std::deque<GameUi*>& children = RootBoxUI::GetInstance().Children();
    auto place = [&](GameUi* w) { return std::find(children.begin(), children.end(), w) - children.begin(); };
    const std::vector<GameUi*> frontToBack = {&V3_MainBarDlg::GetInstance(), &V3_GroupOSDlg::GetInstance(),
                                              &V3_ChatLogDlg::GetInstance(), &V3_EffectStatusDlg::GetInstance(),
                                              &V3_Radar::GetInstance()};
    for (size_t i = 1; i < frontToBack.size(); ++i) EXPECT_LT(place(frontToBack[i - 1]), place(frontToBack[i])) << i;
    for (GameUi* w : frontToBack) w->Hide();
}

TEST_F(OptionsWindowTest, TabsOpenTheirWindowAndHideThisOne) {
    window().Toggle();
    window().TabButton(8).GetEvent()->LeftClicked();
    EXPECT_FALSE(window().IsVisible());
    EXPECT_TRUE(V3_SettingsDlg::GetInstance().IsVisible());
    EXPECT_EQ(WindowLayout::Instance().GetOptionTab(), 8);
    V3_SettingsDlg::GetInstance().Hide();
    window().Toggle();
    EXPECT_EQ(window().TabButton(7).GetEvent(), nullptr) << "the options tab stands for this window";
    window().Hide();
}

}  // namespace
