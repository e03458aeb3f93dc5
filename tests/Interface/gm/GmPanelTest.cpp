// The game-master panel: its pages and geometry, the operator's files as the panel finds them,
// the lists the server fills, the commands it sends, F9, and the dispatcher filling lists while
// the panel draws and hides.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/Interface/ChatTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "app/wiring/Wiring.h"
#include "Interface/gm/GmListFiles.h"
#include "Interface/gm/GmPanelMessages.h"
#include "Interface/windowkit/V3_ComboDlg.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Interface/options/V3_DisplayHelpDlg.h"
#include "Interface/options/V3_DisplaySpecialDlg.h"
#include "Interface/items/V3_ItemInfoDlg.h"
#include "Interface/options/V3OptionsDlg.h"
#include "Interface/options/V3_SettingsDlg.h"
#include "ui/ButtonUi.h"
#include "Interface/gm/V3_GMDlg.h"
#include "core/BinaryFile.h"
#include "core/Clock.h"
#include "game/PlayerRecord.h"
#include "input/Mouse.h"
#include "platform/Platform.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"
#include "ui/WindowLayout.h"

namespace {

namespace fs = std::filesystem;

// The text of a speech message 27, or "#<id>" for any other request.
std::string Describe(const std::vector<uint8_t>& b) {
    const int id = (b[0] << 8) | b[1];
    if (id == 27 && b.size() >= 17) return std::string(b.begin() + 17, b.end());
    std::string s = "#" + std::to_string(id);
    for (size_t i = 2; i < b.size(); ++i) s += " " + std::to_string(b[i]);
    return s;
}

std::vector<std::string> Described(std::vector<std::vector<uint8_t>> sent) {
    std::vector<std::string> out;
    for (const auto& b : sent) out.push_back(Describe(b));
    return out;
}

GmOptionEntry Option(const std::string& name, uint8_t state) {
    GmOptionEntry o;
    CopyToField(o.name, sizeof o.name, name);
    o.state = state;
    return o;
}

GmEventEntry Event(const std::string& name, int32_t flag, int32_t reset, int32_t state) {
    GmEventEntry e;
    CopyToField(e.name, sizeof e.name, name);
    e.flag = flag;
    e.resetValue = reset;
    e.state = state;
    return e;
}

GmRequestEntry Request(int32_t id, const std::string& first) {
    GmRequestEntry r;
    r.id = id;
    CopyToField(r.firstLine, sizeof r.firstLine, first);
    return r;
}

GmDrawPattern MarkedPattern(const std::string& name, std::initializer_list<std::pair<int, int>> marked) {
    GmDrawPattern p;
    std::memcpy(p.name, name.data(),
                name.size() < gmfiles::kPatternNameBytes ? name.size() : gmfiles::kPatternNameBytes);
    for (auto [r, c] : marked) p.cells[r][c] = -3;
    return p;
}

class GmPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetChatWorld();
        static std::atomic<int> serial{0};
        dir_ =
            fs::temp_directory_path() / ("morvane-gm-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        fs::create_directories(dir_ / "server");
        fs::create_directories(dir_ / "game");
        gmfiles::SetFileLocator([d = dir_](const std::string& file) {
            return std::vector<std::string>{(d / "server" / file).string(), (d / "game" / file).string()};
        });
        V3_GMDlg::SetClipboard([this](const std::string& text) {
            clipboard_.push_back(text);
            return clipboardWorks_;
        });
        clock_.Set(1000);
        panel().DelayedRequests().SetClock(&clock_);
        BoxUi::ClearModalBox();
        panel().Hide();
        panel().ClearDrawCells();
        CharacterOptions::Instance().SetCustomizableInterfaces(1);
    }
    void TearDown() override {
        BoxUi::ClearModalBox();
        panel().Hide();
        gmfiles::SetFileLocator(nullptr);
        V3_GMDlg::SetClipboard(nullptr);
        panel().DelayedRequests().RunDue();
        panel().DelayedRequests().SetClock(nullptr);
        std::error_code ec;
        fs::remove_all(dir_, ec);
        givenBack_.GiveBack();  // the pickers the cases open, the view, the pointer
    }

    static V3_GMDlg& panel() { return V3_GMDlg::GetInstance(); }
    GivenBackInterface givenBack_;

    void Write(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(dir_ / folder / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // An image file holding one image per entry (top rows of the given colour), and its index.
    void WriteMaps(const std::vector<std::pair<std::string, uint8_t>>& entries, const std::string& folder = "game") {
        std::vector<uint8_t> images(16, 0);
        std::vector<gmfiles::IndexSlot> slots;
        for (const auto& [name, colour] : entries) {
            std::vector<uint8_t> pixels(gmfiles::kPixelBytes, 0);
            std::fill(pixels.begin(), pixels.begin() + gmfiles::kMapWidth, colour);
            slots.push_back({name, uint32_t(images.size())});
            const auto record = gmfiles::BuildImageRecord(pixels, std::vector<uint8_t>(gmfiles::kPaletteBytes, colour));
            images.insert(images.end(), record.begin(), record.end());
        }
        Write(folder, "UseMapBDI.dat", gmfiles::BuildMapIndex(slots, int32_t(slots.size())));
        Write(folder, "UseMapBDD.dat", images);
    }

    void Point(int32_t dx, int32_t dy) { Mouse::SetPosition(panel().GetX() + dx, panel().GetY() + dy); }

    // A click on an entry of the open drop-down list, through the root as the mouse thread gives it.
    static void ClickComboEntry(int32_t entry) {
        V3_ComboDlg& combo = V3_ComboDlg::GetInstance();
        const UIRect list = combo.List().GetRect();
        const UIPoint p{list.left + 10, list.top +
                                            (entry - int32_t(combo.List().GetPosition())) * V3_ComboDlg::kRowHeight +
                                            V3_ComboDlg::kRowHeight / 2};
        ManualClock clock(100000);
        SetUiClock(&clock);
        RootBoxUI& root = RootBoxUI::GetInstance();
        CriticalSectionLock hold(root.GetLock());
        root.LeftButtonDown(p);
        clock.Advance(50);
        root.LeftButtonUp(p);
        SetUiClock(nullptr);
    }

    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const GmNameEntry& e : panel().DisplayedNames()) out.push_back(e.name);
        return out;
    }

    void ReceiveNames(int page, std::vector<V3_GMDlg::NameItem> items) {
        if (panel().ReceiveNamePart(page, 0, 1, items)) panel().ShowPage(true, page, 0);
        panel().Draw(nullptr);
    }

    // Clicks the box (column 1) or the name (column 0) of a row of the option or event list.
    static void ClickRow(ListUI& list, int row, int column) {
        const UIRect r = list.GetRect();
        list.SelectAt({r.left + (column == 1 ? 250 : 10), r.top + 20 * row + 5});
    }

    fs::path dir_;
    std::vector<std::string> clipboard_;
    bool clipboardWorks_ = true;
    // The panel's timer thread reads the clock until the process ends: it outlives the tests.
    static inline ManualClock sharedClock_{1000};
    ManualClock& clock_ = sharedClock_;
    CaughtRequests caught_;
};

TEST_F(GmPanelTest, MapAndGridGeometry) {
    panel().ShowPage(true, 0, 0);
    const int32_t x = panel().GetX(), y = panel().GetY();
    struct Case {
        int32_t px, py;
        bool onMap;
        int32_t mx, my;
    } map[] = {{x + 23, y + 59, true, 0, 0},         {x + 334, y + 249, true, 1536, 1536},
               {x + 643, y + 437, true, 3062, 3055}, {x + 645, y + 100, true, 3072, 331},
               {x + 646, y + 100, false, 0, 0},      {x + 22, y + 100, false, 0, 0},
               {x + 100, y + 58, false, 0, 0},       {x + 100, y + 440, false, 0, 0}};
    for (const Case& c : map) {
        int32_t mx = -7, my = -7;
        mx = c.px, my = c.py;
        EXPECT_EQ(panel().ScreenToMap(mx, my), c.onMap) << c.px - x << "," << c.py - y;
        if (c.onMap) {
            EXPECT_EQ(mx, c.mx) << c.px - x;
            EXPECT_EQ(my, c.my) << c.py - y;
        } else {
            EXPECT_EQ(mx, c.px);
            EXPECT_EQ(my, c.py);
        }
    }
    struct Cell {
        int32_t dx, dy;
        bool onGrid;
        int32_t column, row;
    } grid[] = {{46, 63, true, 0, 0},
                {621, 430, true, 35, 45},
                {622, 431, true, 36, 46},
                {45, 100, false, 0, 0},
                {100, 432, false, 0, 0}};
    for (const Cell& c : grid) {
        int32_t cx = x + c.dx, cy = y + c.dy;
        EXPECT_EQ(panel().ScreenToGridCell(cx, cy), c.onGrid) << c.dx << "," << c.dy;
        if (c.onGrid) {
            EXPECT_EQ(cx, c.column);
            EXPECT_EQ(cy, c.row);
        }
    }
    int32_t sx = 0, sy = 0;
    V3_GMDlg::MapToScreen(x, -40, 1536, 1536, sx, sy);
    EXPECT_EQ(sx, x + 23 + 311);
    EXPECT_EQ(sy, 59 + 190);
}

TEST_F(GmPanelTest, ANegativeYCountsAsZeroAndTheCoordinateTextFollowsThePointer) {
    // On a view lower than the panel the move clamps y below 0.
    WindowLayout& layout = WindowLayout::Instance();
    const int32_t oldX = layout.GetGmX(), oldY = layout.GetGmY();
    Global::GetInstance().SetViewSize(800, 480);
    panel().ShowPage(true, 0, 4);
    panel().MoveStrip().GetEvent()->LeftPressed(0, 0);
    Mouse::SetPosition(40 - panel().GetX(), 0);
    panel().MoveStrip().GetEvent()->LeftClicked();
    const int32_t lowest = Global::GetInstance().GetViewHeight() - 540;
    ASSERT_LT(lowest, 0);
    ASSERT_EQ(panel().GetY(), lowest);
    const int32_t x = panel().GetX();
    int32_t mx = x + 23, my = 59;
    EXPECT_TRUE(panel().ScreenToMap(mx, my));
    EXPECT_EQ(mx, 0);
    EXPECT_EQ(my, 0);
    Mouse::SetPosition(x + 645, 59);
    panel().UpdateTexts();
    EXPECT_EQ(panel().GetCoordinateText(), "3072,0,4");
    EXPECT_EQ(panel().GetTitle(), "GMMap World 04");
    Mouse::SetPosition(x, 0);
    panel().UpdateTexts();
    EXPECT_EQ(panel().GetCoordinateText(), "");
    Global::GetInstance().SetViewSize(800, 608);
    layout.SetGmPos(oldX, oldY);
}

TEST_F(GmPanelTest, EachPageShowsItsOwnControlsAndTitle) {
    struct Case {
        int page, world;
        const char* title;
        std::vector<std::string> shown, hidden;
    } cases[] = {
        {0, 9, "GMMap World 00", {"0", "7"}, {"All", "Refresh", "Go Monster"}},
        {0, -1, "GMMap World 00", {"3"}, {"Search"}},
        {3, 0, "GM WDA Items List", {"All", "Search"}, {"0", "Close", "Clear"}},
        {7, 0, "Systems options", {}, {"All", "Refresh", "0"}},
        {8, 0, "GM Request", {"Refresh", "Close"}, {"All", "Go Item"}},
        {9, 0, "GM Draw Alpha", {"Go Monster", "Go Item", "Clear"}, {"All", "5"}},
        {10, 0, "Events", {}, {"Search", "Close"}},
    };
    for (const Case& c : cases) {
        panel().ShowPage(true, c.page, c.world);
        panel().UpdateTexts();
        EXPECT_TRUE(panel().IsVisible());
        EXPECT_EQ(panel().GetTitle(), c.title) << c.page;
        EXPECT_EQ(panel().IsMapVisible(), c.page == 0) << c.page;
        for (const std::string& b : c.shown) EXPECT_TRUE(panel().Button(b)->IsVisible()) << c.page << " " << b;
        for (const std::string& b : c.hidden) EXPECT_FALSE(panel().Button(b)->IsVisible()) << c.page << " " << b;
        for (const char* tab : {"Flags", "Maps", "GM Request"}) EXPECT_TRUE(panel().Button(tab)->IsVisible());
    }
    EXPECT_EQ(panel().NameList().IsVisible(), false);
    panel().ShowPage(true, 5, 0);
    EXPECT_TRUE(panel().NameList().IsVisible());
    EXPECT_FALSE(panel().OptionList().IsVisible());
}

TEST_F(GmPanelTest, TheDrawTabShowsOnlyWhileThePatternFileOpensInEitherFolder) {
    panel().ShowPage(true, 0, 0);
    EXPECT_FALSE(panel().DrawTab().IsVisible());
    Write("game", "gmtdr.bin", gmfiles::BuildPatterns({}, 0));
    panel().ShowPage(true, 0, 0);
    EXPECT_TRUE(panel().DrawTab().IsVisible());
    fs::remove(dir_ / "game" / "gmtdr.bin");
    Write("server", "gmtdr.bin", gmfiles::BuildPatterns({}, 0));
    panel().ShowPage(true, 1, 0);
    EXPECT_TRUE(panel().DrawTab().IsVisible());
}

TEST_F(GmPanelTest, WorldImagesLoadOnceAFailedWorldIsNotRetriedAndTheFirstOfTwoNamesWins) {
    WriteMaps({{"gmmap03", 30}, {"GMMap03", 99}, {"GMMap01", 10}});
    panel().LoadMapIndex();
    panel().ShowPage(true, 0, 3);
    EXPECT_EQ(panel().GetLoadedWorld(), 3);
    EXPECT_EQ(panel().Pixels()[0], 30);
    EXPECT_EQ(panel().Pixels()[gmfiles::kPixelBytes - 1], 0);
    EXPECT_EQ(panel().Palette()[5], 30);
    EXPECT_TRUE(panel().IsMapImageChanged());
    panel().Draw(nullptr);
    EXPECT_FALSE(panel().IsMapImageChanged());

    // The same world again reads nothing, even though the image file changed meanwhile.
    WriteMaps({{"GMMap03", 55}, {"GMMap01", 10}});
    panel().ShowPage(true, 0, 3);
    EXPECT_EQ(panel().Pixels()[0], 30);
    EXPECT_FALSE(panel().IsMapImageChanged());

    // World 5 is not in the index: the old image stays and world 5 is not tried again.
    panel().Button("5")->GetEvent()->LeftClicked();
    EXPECT_EQ(panel().GetLoadedWorld(), 5);
    EXPECT_EQ(panel().GetWorld(), 5);
    EXPECT_EQ(panel().Pixels()[0], 30);
    WriteMaps({{"GMMap05", 77}, {"GMMap01", 10}});
    panel().LoadMapIndex();
    panel().ShowPage(true, 0, 5);
    EXPECT_EQ(panel().Pixels()[0], 30);
    // Another world first, then world 5 loads.
    panel().Button("1")->GetEvent()->LeftClicked();
    EXPECT_EQ(panel().Pixels()[0], 10);
    panel().Button("5")->GetEvent()->LeftClicked();
    EXPECT_EQ(panel().Pixels()[0], 77);
}

TEST_F(GmPanelTest, TheIndexIsReadAgainFromTheFolderOfAServerChosenAfterThePanelWasMade) {
    // The places follow the chosen server as the default ones do: its folder first, then the game's.
    std::string server;
    gmfiles::SetFileLocator([d = dir_, &server](const std::string& file) {
        std::vector<std::string> places;
        if (!server.empty()) places.push_back((d / server / file).string());
        places.push_back((d / "game" / file).string());
        return places;
    });
    fs::create_directories(dir_ / "silver");
    WriteMaps({{"GMMap02", 20}}, "game");
    WriteMaps({{"GMMap02", 40}, {"GMMap04", 60}}, "silver");
    panel().LoadMapIndex();  // as at start-up, before the login
    panel().ShowPage(true, 0, 6);
    panel().ShowPage(true, 0, 2);
    EXPECT_EQ(panel().Pixels()[0], 20);
    EXPECT_EQ(panel().MapIndex().size(), 1u);

    server = "silver";  // chosen at login
    panel().ShowPage(true, 0, 2);
    EXPECT_EQ(panel().MapIndex().size(), 2u);
    EXPECT_EQ(panel().Pixels()[0], 40) << "the same world, read again from the server's files";
    EXPECT_TRUE(panel().IsMapImageChanged());
    panel().Draw(nullptr);
    panel().Button("4")->GetEvent()->LeftClicked();
    EXPECT_EQ(panel().Pixels()[0], 60);

    // With the server unchanged nothing is read again.
    WriteMaps({{"GMMap04", 90}}, "silver");
    panel().ShowPage(true, 0, 4);
    EXPECT_EQ(panel().MapIndex().size(), 2u);
    EXPECT_EQ(panel().Pixels()[0], 60);
    gmfiles::SetFileLocator(nullptr);
}

TEST_F(GmPanelTest, PatternsReplaceTheCellsByExactNameAndAreReadAgainEachTime) {
    const std::string longName(100, 'L');
    Write("game", "gmtdr.bin",
          gmfiles::BuildPatterns({MarkedPattern("Ring", {{0, 0}, {45, 35}}), MarkedPattern(longName, {{10, 10}}),
                                  MarkedPattern("Ring", {{1, 1}})},
                                 3));
    panel().ShowPage(true, 9, 0);
    panel().SetCell(20, 20, true);
    panel().OpenPatternList();
    V3_ComboDlg& combo = V3_ComboDlg::GetInstance();
    EXPECT_EQ(combo.Entries(), (std::vector<std::string>{"Ring", longName, "Ring"}));
    ClickComboEntry(0);
    EXPECT_TRUE(panel().IsCellMarked(0, 0));
    EXPECT_TRUE(panel().IsCellMarked(45, 35));
    EXPECT_FALSE(panel().IsCellMarked(1, 1));
    EXPECT_FALSE(panel().IsCellMarked(20, 20));
    panel().OnComboResult(0, longName.c_str());
    EXPECT_TRUE(panel().IsCellMarked(10, 10));
    EXPECT_FALSE(panel().IsCellMarked(0, 0));
    panel().OnComboResult(0, "ring");
    EXPECT_TRUE(panel().IsCellMarked(10, 10));

    Write("game", "gmtdr.bin", gmfiles::BuildPatterns({MarkedPattern("Only", {})}, 1));
    BoxUi::ClearModalBox();
    panel().OpenPatternList();
    EXPECT_EQ(combo.Entries(), (std::vector<std::string>{"Only"}));
    ClickComboEntry(0);
    panel().Button("Clear")->GetEvent()->LeftClicked();
    EXPECT_FALSE(panel().IsCellMarked(10, 10));
}

TEST_F(GmPanelTest, CellsToggleUnderThePointerOnTheDrawPageOnly) {
    panel().ShowPage(true, 9, 0);
    Point(46 + 16 * 5 + 3, 63 + 8 * 7 + 2);
    panel().GridArea().GetEvent()->LeftClicked();
    EXPECT_TRUE(panel().IsCellMarked(7, 5));
    panel().GridArea().GetEvent()->LeftClicked();
    EXPECT_FALSE(panel().IsCellMarked(7, 5));
    Point(622, 431);
    panel().GridArea().GetEvent()->LeftClicked();
    for (int r = 0; r < V3_GMDlg::kRows; ++r)
        for (int c = 0; c < V3_GMDlg::kColumns; ++c) ASSERT_FALSE(panel().IsCellMarked(r, c));
    panel().ShowPage(true, 0, 0);
    Point(46, 63);
    panel().ToggleCellUnderPointer();
    EXPECT_FALSE(panel().IsCellMarked(0, 0));
}

TEST_F(GmPanelTest, GoMonsterSendsOneSummonLinePerMarkedCellRowByRow) {
    PlayerRecord& p = GetPlayer();
    p.x = 1000;
    p.y = 2000;
    p.world = 1;
    panel().ShowPage(true, 9, 0);
    panel().OnAskValueResult(true, 1, "wolf", "", HotKey());
    EXPECT_EQ(panel().GetSummonName(), "wolf");
    panel().SetCell(25, 17, true);
    panel().SetCell(0, 0, true);
    panel().Button("Go Monster")->GetEvent()->LeftClicked();
    EXPECT_EQ(Described(caught_.Take()),
              (std::vector<std::string>{"summon monster wolf at 983,1975,1", "summon monster wolf at 1000,2000,1"}));
    panel().Button("Go Item")->GetEvent()->LeftClicked();
    EXPECT_EQ(Described(caught_.Take()),
              (std::vector<std::string>{"summon item wolf at 983,1975,1", "summon item wolf at 1000,2000,1"}));
    // A line over 99 characters is not sent; a refused prompt changes nothing.
    panel().OnAskValueResult(true, 1, std::string(80, 'n').c_str(), "", HotKey());
    panel().OnAskValueResult(false, 1, "bear", "", HotKey());
    EXPECT_EQ(panel().GetSummonName(), std::string(80, 'n'));
    panel().Button("Go Monster")->GetEvent()->LeftClicked();
    EXPECT_TRUE(caught_.Take().empty());
    panel().ClearDrawCells();
    panel().Button("Go Monster")->GetEvent()->LeftClicked();
    EXPECT_TRUE(caught_.Take().empty());
}

TEST_F(GmPanelTest, AMapClickTeleportsToThePointOfTheSelectedWorld) {
    panel().ShowPage(true, 0, 2);
    struct Case {
        int32_t dx, dy;
        std::vector<std::string> sent;
    } cases[] = {{23, 59, {"teleport to 0,0,2"}},
                 {334, 249, {"teleport to 1536,1536,2"}},
                 {643, 437, {"teleport to 3062,3055,2"}},
                 {10, 10, {}}};
    for (const Case& c : cases) {
        Point(c.dx, c.dy);
        panel().MapArea().GetEvent()->LeftClicked();
        EXPECT_EQ(Described(caught_.Take()), c.sent) << c.dx;
    }
    panel().ShowPage(true, 9, 0);
    Point(100, 100);
    panel().Teleport();
    EXPECT_TRUE(caught_.Take().empty());
}

TEST_F(GmPanelTest, TabsSendTheirRequests) {
    panel().ShowPage(true, 0, 0);
    const std::pair<const char*, int> tabs[] = {{"Flags", 197},    {"Skins", 196},  {"Items", 195},
                                                {"Monsters", 194}, {"Spells", 193}, {"Npcs", 192},
                                                {"Options", 191},  {"Events", 233}, {"GM Request", 187}};
    for (auto [caption, id] : tabs) {
        panel().Button(caption)->GetEvent()->LeftClicked();
        EXPECT_EQ(Described(caught_.Take()), std::vector<std::string>{"#" + std::to_string(id)}) << caption;
    }
    panel().Button("Maps")->GetEvent()->LeftClicked();
    EXPECT_EQ(panel().GetPage(), 0);
    EXPECT_EQ(panel().GetWorld(), 0);
}

TEST_F(GmPanelTest, SwitchRowsSendTheirTextThenOptionsAfterAQuarterSecond) {
    std::vector<GmOptionEntry> options;
    for (int i = 0; i < 23; ++i) options.push_back(Option("option " + std::to_string(i), i == 3 ? 2 : 0));
    panel().SetOptions(options);
    panel().ShowPage(true, 7, 0);
    ClickRow(panel().OptionList(), 3, 1);
    EXPECT_EQ(Described(caught_.Take()), std::vector<std::string>{"UDPLOGSYSTEM off"});
    clock_.Advance(249);
    panel().DelayedRequests().RunDue();
    EXPECT_TRUE(caught_.Take().empty());
    clock_.Advance(1);
    panel().DelayedRequests().RunDue();
    EXPECT_EQ(Described(caught_.Take()), std::vector<std::string>{"#191"});

    options[3].state = 0;
    panel().SetOptions(options);
    ClickRow(panel().OptionList(), 3, 1);
    ClickRow(panel().OptionList(), 0, 1);
    EXPECT_EQ(Described(caught_.Take()), (std::vector<std::string>{"UDPLOGSYSTEM on", "SWITCH PVP DROPS on"}));
    ClickRow(panel().OptionList(), 3, 0);
    ClickRow(panel().OptionList(), 14, 0);
    EXPECT_TRUE(caught_.Take().empty());
    clock_.Advance(250);
    panel().DelayedRequests().RunDue();
    EXPECT_EQ(Described(caught_.Take()), (std::vector<std::string>{"#191", "#191"}));
}

TEST_F(GmPanelTest, TheTwentyThirdSwitchRowSendsNothing) {
    std::vector<GmOptionEntry> options;
    for (int i = 0; i < 23; ++i) options.push_back(Option("o", 1));
    panel().SetOptions(options);
    panel().ShowPage(true, 7, 0);
    panel().OptionList().SetPosition(10);
    const UIRect r = panel().OptionList().GetRect();
    panel().OptionList().SelectAt({r.left + 250, r.top + 20 * (22 - int(panel().OptionList().GetPosition())) + 5});
    EXPECT_EQ(panel().OptionList().GetClickedRow(), 22);
    clock_.Advance(1000);
    panel().DelayedRequests().RunDue();
    EXPECT_TRUE(caught_.Take().empty());
}

TEST_F(GmPanelTest, GlobalFlagsSendTheResetValueOrOneAndEventsFiveSecondsLater) {
    panel().SetEvents({Event("Harvest", 42, 0, 1), Event("Winter", 7, 3, 0), Event("Night", 8, 3, -1)});
    panel().ShowPage(true, 10, 0);
    ClickRow(panel().EventList(), 0, 1);
    ClickRow(panel().EventList(), 1, 1);
    ClickRow(panel().EventList(), 2, 1);
    ClickRow(panel().EventList(), 0, 0);
    EXPECT_EQ(Described(caught_.Take()),
              (std::vector<std::string>{"#setglobalflag 42 to 0", "#setglobalflag 7 to 1", "#setglobalflag 8 to 1"}));
    clock_.Advance(4999);
    panel().DelayedRequests().RunDue();
    EXPECT_TRUE(caught_.Take().empty());
    clock_.Advance(1);
    panel().DelayedRequests().RunDue();
    EXPECT_EQ(Described(caught_.Take()), (std::vector<std::string>{"#233", "#233", "#233"}));
    // The events outlive hiding; the rows do not.
    panel().Hide();
    EXPECT_EQ(panel().Events().size(), 3u);
    EXPECT_EQ(panel().EventList().RowCount(), 0);
}

TEST_F(GmPanelTest, CloseSendsTheSelectedRequestsIdThenAsksForTheListAgain) {
    panel().SetRequests({Request(11, "first"), Request(-2, "second"), Request(0x01020304, "third")});
    panel().ShowPage(true, 8, 0);
    panel().Draw(nullptr);
    ASSERT_EQ(panel().RequestList().RowCount(), 3);
    panel().Button("Close")->GetEvent()->LeftClicked();
    EXPECT_TRUE(caught_.Take().empty());
    panel().RequestList().SelectRow(2);
    panel().Button("Close")->GetEvent()->LeftClicked();
    EXPECT_EQ(Described(caught_.Take()), (std::vector<std::string>{"#188 1 2 3 4", "#187"}));
    panel().RequestList().SelectRow(1);
    panel().Button("Close")->GetEvent()->LeftClicked();
    EXPECT_EQ(Described(caught_.Take()), (std::vector<std::string>{"#188 255 255 255 254", "#187"}));
    panel().SetRequests({Request(5, "again")});
    panel().Draw(nullptr);
    EXPECT_EQ(panel().RequestList().GetClickedRow(), -1);
    panel().Button("Refresh")->GetEvent()->LeftClicked();
    EXPECT_EQ(Described(caught_.Take()), std::vector<std::string>{"#187"});
}

TEST_F(GmPanelTest, PositionsTabAsksShowsAndHidesTheLabels) {
    panel().ShowPage(true, 0, 2);
    EXPECT_EQ(panel().PositionsTab().GetCaption(), "Show PPos");
    panel().PositionsTab().GetEvent()->LeftClicked();
    EXPECT_EQ(Described(caught_.Take()), std::vector<std::string>{"#190"});
    EXPECT_EQ(panel().PositionsTab().GetCaption(), "Hide PPos");
    GmPlayerPosition a, b;
    CopyToField(a.name, sizeof a.name, "Mira");
    a.world = 2;
    CopyToField(b.name, sizeof b.name, "Olin");
    b.world = 3;
    panel().SetPlayerPositions({a, b});
    EXPECT_EQ(panel().PositionLabels(), std::vector<std::string>{"- Mira"});
    panel().PositionsTab().GetEvent()->LeftClicked();
    EXPECT_TRUE(caught_.Take().empty());
    EXPECT_EQ(panel().PositionsTab().GetCaption(), "Show PPos");
    EXPECT_TRUE(panel().PositionLabels().empty());
    // A page change empties them too.
    panel().SetPlayerPositions({a});
    panel().ShowPage(true, 0, 2);
    EXPECT_TRUE(panel().PlayerPositions().empty());
}

TEST_F(GmPanelTest, ANameClickCopiesTheNameAndMakesItTheSummonName) {
    ReceiveNames(4, {{3, "wolf"}, {9, "bear"}});
    ASSERT_EQ(Names(), (std::vector<std::string>{"bear", "wolf"}));
    auto clickName = [](int row) {
        const UIRect r = panel().NameList().GetRect();
        panel().NameList().SelectAt({r.left + 300, r.top + 18 * row + 5});
    };
    clickName(1);
    EXPECT_EQ(clipboard_, std::vector<std::string>{"wolf"});
    EXPECT_EQ(panel().GetSummonName(), "wolf");
    clipboardWorks_ = false;
    clickName(0);
    EXPECT_EQ(clipboard_, (std::vector<std::string>{"wolf", "bear"}));
    EXPECT_EQ(panel().GetSummonName(), "wolf");
}

// The names are the game's (its code page); the system's clipboard, which other programs read,
// gets them in UTF-8.
TEST_F(GmPanelTest, ACopiedNameReachesTheSystemClipboardInUtf8) {
    qyx::platform::PlatformConfig config;
    config.dummyDrivers = true;
    config.width = 32;
    config.height = 24;
    ASSERT_TRUE(qyx::platform::StartSdlOnWindow(config)) << qyx::platform::GetPlatformError();
    V3_GMDlg::SetClipboard(nullptr);  // the program's own clipboard
    ReceiveNames(4, {{3, "Fran\xE7oise l\x92\xE9t\xE9 c\x9Cur 5\x80"}});
    const UIRect r = panel().NameList().GetRect();
    panel().NameList().SelectAt({r.left + 300, r.top + 5});
    char* clip = SDL_GetClipboardText();
    const std::string copied = clip ? clip : "";
    SDL_free(clip);
    qyx::platform::StopPlatform();
    EXPECT_EQ(copied, "Fran\xC3\xA7oise l\xE2\x80\x99\xC3\xA9t\xC3\xA9 c\xC5\x93ur 5\xE2\x82\xAC");
    EXPECT_EQ(panel().GetSummonName(), "Fran\xE7oise l\x92\xE9t\xE9 c\x9Cur 5\x80")
        << "the panel keeps the game's text";
}

TEST_F(GmPanelTest, NamesSortIgnoringCaseWithTheCharactersBetweenTheCasesFirst) {
    ReceiveNames(3, {{1, "b"}, {2, "A"}, {3, "c"}});
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "b", "c"}));
    ReceiveNames(3, {{1, "zeta"}, {2, "_hidden"}, {3, "Alpha"}, {4, "[x"}, {5, "alpha"}});
    EXPECT_EQ(Names(), (std::vector<std::string>{"[x", "_hidden", "alpha", "Alpha", "zeta"}));
}

TEST_F(GmPanelTest, ADuplicateIdIsDroppedOnlyWhenTheEarlierNameSortsBeforeIt) {
    struct Case {
        std::vector<V3_GMDlg::NameItem> items;
        std::vector<std::string> names;
    } cases[] = {
        {{{1, "apple"}, {1, "pear"}}, {"apple"}},
        {{{1, "pear"}, {1, "apple"}}, {"apple", "pear"}},
        {{{1, "pear"}, {2, "fig"}, {1, "kiwi"}}, {"fig", "kiwi", "pear"}},
        {{{1, "same"}, {1, "same"}}, {"same", "same"}},
        {{{7, "a"}, {8, "b"}, {7, "c"}, {8, "a"}}, {"a", "a", "b"}},
    };
    for (const Case& c : cases) {
        ReceiveNames(2, c.items);
        EXPECT_EQ(Names(), c.names) << c.names.size();
    }
}

TEST_F(GmPanelTest, APartZeroOfAnotherPageDropsTheListInProgress) {
    EXPECT_FALSE(panel().ReceiveNamePart(1, 0, 3, {{1, "flag one"}}));
    EXPECT_EQ(panel().GetPendingPage(), 1);
    EXPECT_FALSE(panel().ReceiveNamePart(5, 0, 2, {{9, "fireball"}}));
    EXPECT_FALSE(panel().ReceiveNamePart(1, 1, 3, {{2, "flag two"}}));
    EXPECT_FALSE(panel().ReceiveNamePart(1, 2, 3, {{3, "flag three"}}));
    EXPECT_EQ(panel().GetPendingPage(), 5);
    EXPECT_TRUE(panel().ReceiveNamePart(5, 1, 2, {{10, "aura"}}));
    EXPECT_EQ(panel().GetPendingPage(), -1);
    panel().ShowPage(true, 5, 0);
    panel().Draw(nullptr);
    EXPECT_EQ(panel().GetPage(), 5);
    EXPECT_EQ(Names(), (std::vector<std::string>{"aura", "fireball"}));
}

TEST_F(GmPanelTest, SearchKeepsTheMatchesUntilAllOrTheNextReply) {
    ReceiveNames(4, {{1, "orc chief"}, {2, "Big Orc"}, {3, "goblin"}, {4, "sorcerer"}});
    panel().Button("Search")->GetEvent()->LeftClicked();
    V3_AskValueDlg& prompt = V3_AskValueDlg::GetInstance();
    EXPECT_TRUE(prompt.IsVisible());
    EXPECT_EQ(prompt.GetTitle(), "Search string :");
    EXPECT_EQ(prompt.GetMaxLength(), 20u);
    prompt.SetTexts("ORC", "");
    prompt.Answer(true);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Big Orc", "orc chief", "sorcerer"}));
    panel().Draw(nullptr);
    EXPECT_EQ(Names().size(), 3u);
    panel().Button("All")->GetEvent()->LeftClicked();
    EXPECT_EQ(Names().size(), 4u);
    panel().OnAskValueResult(true, 0, "gob", "", HotKey());
    EXPECT_EQ(Names(), std::vector<std::string>{"goblin"});
    ReceiveNames(4, {{1, "orc chief"}, {3, "goblin"}});
    EXPECT_EQ(Names().size(), 2u);
}

TEST_F(GmPanelTest, RowStatesAndEmptyReplies) {
    panel().SetOptions({Option("pvp", 2), Option("duel", 0)});
    panel().SetEvents({Event("on", 1, 0, 1), Event("zero", 2, 0, 0), Event("negative", 3, 0, -1)});
    auto state = [](ListUI& list, int row) { return dynamic_cast<V3_GMDlg::OptDlgUI*>(list.GetCell(0, row))->state; };
    EXPECT_TRUE(state(panel().OptionList(), 0));
    EXPECT_FALSE(state(panel().OptionList(), 1));
    EXPECT_TRUE(state(panel().EventList(), 0));
    EXPECT_FALSE(state(panel().EventList(), 1));
    EXPECT_FALSE(state(panel().EventList(), 2));
    auto* box = dynamic_cast<V3_GMDlg::OptDlgToggleUI*>(panel().OptionList().GetCell(1, 0));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetSpriteName(), "V3_Check18_ON_N");
    EXPECT_EQ(dynamic_cast<V3_GMDlg::OptDlgToggleUI*>(panel().OptionList().GetCell(1, 1))->GetSpriteName(),
              "V3_Check18_OFF_N");
    panel().SetOptions({});
    EXPECT_EQ(panel().OptionList().RowCount(), 0);
    ReceiveNames(2, {});
    EXPECT_TRUE(panel().IsVisible());
    EXPECT_EQ(panel().GetPage(), 2);
    EXPECT_EQ(panel().NameList().RowCount(), 0);
}

TEST_F(GmPanelTest, HidingEmptiesTheNameRequestAndOptionListsButKeepsCellsAndPage) {
    ReceiveNames(1, {{1, "flag"}});
    panel().SetOptions({Option("pvp", 1)});
    panel().SetCell(3, 4, true);
    panel().Hide();
    EXPECT_FALSE(panel().IsVisible());
    EXPECT_TRUE(panel().DisplayedNames().empty());
    EXPECT_TRUE(panel().Options().empty());
    EXPECT_EQ(panel().NameList().RowCount(), 0);
    EXPECT_TRUE(panel().IsCellMarked(3, 4));
    EXPECT_EQ(panel().GetPage(), 1);
}

TEST_F(GmPanelTest, MovingFollowsThePointerClampedAndStoresOnlyAtTheRelease) {
    WindowLayout& layout = WindowLayout::Instance();
    const int32_t oldX = layout.GetGmX(), oldY = layout.GetGmY();
    layout.SetGmPos(50, 40);
    panel().ShowPage(true, 0, 0);
    panel().MoveStrip().GetEvent()->LeftPressed(100, 60);
    EXPECT_TRUE(panel().IsMoving());
    Mouse::SetPosition(130, 70);
    panel().Draw(nullptr);
    EXPECT_EQ(panel().GetRect().left, 80);
    EXPECT_EQ(panel().GetRect().top, 50);
    EXPECT_EQ(panel().GetX(), 50);
    Mouse::SetPosition(5000, -300);
    panel().Draw(nullptr);
    const Global& g = Global::GetInstance();
    EXPECT_EQ(panel().GetRect().left, g.GetViewWidth() - 668);
    EXPECT_EQ(panel().GetRect().top, 0);
    panel().MoveStrip().GetEvent()->LeftClicked();
    EXPECT_FALSE(panel().IsMoving());
    EXPECT_EQ(layout.GetGmX(), g.GetViewWidth() - 668);
    EXPECT_EQ(layout.GetGmY(), 0);
    CharacterOptions::Instance().SetCustomizableInterfaces(0);
    panel().MoveStrip().GetEvent()->LeftPressed(100, 60);
    EXPECT_FALSE(panel().IsMoving());
    layout.SetGmPos(oldX, oldY);
}

TEST_F(GmPanelTest, F9TogglesThePanelOnlyForAGameMasterAndNotPastAPrompt) {
    // The panel's key reads the player record's game-master flag (message 97) and world.
    PlayerRecord& player = GetPlayer();
    const uint16_t world = player.world.load();
    player.world = 6;
    startup::RegisterInterfaceWithRoot();
    RootBoxUI& root = RootBoxUI::GetInstance();
    struct Case {
        bool gm, ctrl, shift;
        bool visibleBefore, visibleAfter;
    } cases[] = {{false, false, false, false, false}, {true, false, false, false, true},
                 {true, false, false, true, false},   {true, true, false, false, true},
                 {true, true, true, true, false},     {false, false, false, true, true}};
    for (const Case& c : cases) {
        if (c.visibleBefore)
            panel().ShowPage(true, 3, 0);
        else
            panel().Hide();
        player.gameMaster = c.gm;
        root.OnKeyDown(HotKey::Make(0x78, c.ctrl, c.shift, false));
        EXPECT_EQ(panel().IsVisible(), c.visibleAfter) << c.gm << c.ctrl << c.shift << c.visibleBefore;
        if (c.visibleAfter && !c.visibleBefore) {
            EXPECT_EQ(panel().GetPage(), 0);
            EXPECT_EQ(panel().GetWorld(), 6);
        }
    }
    player.gameMaster = true;
    panel().Hide();
    panel().ShowPage(true, 9, 0);
    panel().AskSummonName();
    ASSERT_TRUE(V3_AskValueDlg::GetInstance().IsVisible());
    root.OnKeyDown(HotKey::Make(0x78, false, false, false));
    EXPECT_TRUE(panel().IsVisible());
    EXPECT_EQ(panel().GetPage(), 9);
    V3_AskValueDlg::GetInstance().Answer(false);
    player.gameMaster = false;
    player.world = world;
    root.SetHooks({});
}

TEST_F(GmPanelTest, TheDispatcherFillsListsWhileThePanelDrawsAndHides) {
    std::atomic<bool> stop{false};
    std::thread dispatcher([&] {
        for (int round = 0; round < 300; ++round) {
            Bytes names;
            names.U16(195).U32(0).U32(1).U32(40).U32(40);
            for (int i = 0; i < 40; ++i) names.U16(uint32_t(i + round)).Text("item " + std::to_string((i * 7919) % 97));
            VRKPacket a(names.b.data(), names.b.size());
            a.Get16();
            HandleGmNamesMessage(a);
            Bytes options;
            options.U16(191).U32(3).Text("a").U8(1).Text("b").U8(0).Text("c").U8(round & 1);
            VRKPacket b(options.b.data(), options.b.size());
            b.Get16();
            HandleGmOptionsMessage(b);
            Bytes positions;
            positions.U16(190).U16(2).Text("Mira").U16(10).U16(20).U16(0).Text("Olin").U16(30).U16(40).U16(0);
            VRKPacket c(positions.b.data(), positions.b.size());
            c.Get16();
            HandleGmPositionsMessage(c);
            Bytes requests;
            requests.U16(187).U32(2).U32(1).Text("a").Text("b").Text("c").U32(2).Text("d").Text("e").Text("f");
            VRKPacket d(requests.b.data(), requests.b.size());
            d.Get16();
            HandleGmRequestsMessage(d);
        }
        stop = true;
    });
    int frames = 0;
    while (!stop) {
        panel().Draw(nullptr);
        (void)panel().PositionLabels();
        if (++frames % 7 == 0) panel().Hide();
        if (frames % 11 == 0) panel().ShowPage(true, 0, 0);
    }
    dispatcher.join();
    EXPECT_GT(frames, 0);
}

}  // namespace
