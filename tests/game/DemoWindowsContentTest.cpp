// The windows of the demo world have nothing empty in them: every window the keys of the run
// command open and every window a word said in the chat line has the test server open, over the
// stand-in data, is drawn once and walked control by control. A picture
// that did not load, an icon that fell back to the shared "???" one, a text the text table does
// not hold, a button caption wider than its button in the game's typeface, or a window opening
// partly off the view is reported with the window and the control's place.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Interface/character/QuestBookPages.h"
#include "Interface/character/SpellBook.h"
#include "Interface/character/V3_SpellDlg.h"
#include "Interface/character/V3_MacroDlg.h"
#include "Interface/character/V3_ProfessionDlg.h"
#include "Interface/character/V3_StatsDlg.h"
#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/chat/ChatLine.h"
#include "Interface/chat/Smileys.h"
#include "Interface/chat/V3_SmileDlg.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/gm/V3_GMDlg.h"
#include "Interface/hud/V3_Discovery.h"
#include "Interface/hud/V3_EffectStatusDlg.h"
#include "Interface/hud/V3_LifeDlg.h"
#include "Interface/hud/V3_MainBarDlg.h"
#include "Interface/hud/V3_Radar.h"
#include "Interface/items/V3_InvDlg.h"
#include "Interface/items/V3_ItemInfoDlg.h"
#include "Interface/options/V3_DisplayHelpDlg.h"
#include "Interface/options/V3_DisplaySpecialDlg.h"
#include "Interface/items/V3_TradeDlg.h"
#include "Interface/options/V3OptionsDlg.h"
#include "Interface/options/V3_SettingsDlg.h"
#include "Interface/social/V3_Arene1PlayDlg.h"
#include "Interface/social/V3_Arene1WaitDlg.h"
#include "Interface/social/V3_ArenePointsDlg.h"
#include "Interface/social/V3_GroupeDlg.h"
#include "Interface/social/V3_GuildDlg.h"
#include "Interface/social/V3_GuildListDlg.h"
#include "Interface/social/V3_InteractionPVPDlg.h"
#include "Interface/windowkit/WindowFonts.h"
#include "core/Clock.h"
#include "game/AccountCharacters.h"
#include "tools/testserver/LoginScript.h"
#include "catalogue/CatalogueSteps.h"
#include "catalogue/CatalogueLoading.h"
#include "catalogue/CatalogueTables.h"
#include "catalogue/WorldGraphicLoaders.h"
#include "core/StringUtils.h"
#include "core/Global.h"
#include "core/DebugLog.h"
#include "core/LocalizedTextTable.h"
#include "display/BackBufferDc.h"
#include "display/TextFont.h"
#include "game/RenderFrame.h"
#include "sprites/CV2Sprite.h"
#include "game/CharacterScreens.h"
#include "game/LoginScreen.h"
#include "game/LoginState.h"
#include "game/VRKSocket.h"
#include "input/Mouse.h"
#include "tests/Prerequisites.h"
#include "tests/catalogue/GraphicTestSupport.h"
#include "tests/game/DemoChatWords.h"
#include "tests/game/DemoRunWindows.h"
#include "tests/game/OwnProcess.h"
#include "tools/demodata/DemoData.h"
#include "tools/demoscene/DemoScene.h"
#include "tools/testserver/Arena.h"
#include "tools/testserver/Spells.h"
#include "tools/testserver/WorldLife.h"
#include "tools/testserver/WorldPlay.h"
#include "ui/ListUI.h"
#include "ui/ButtonUi.h"
#include "ui/DropZoneUI.h"
#include "ui/GridUI.h"
#include "ui/GameIcons.h"
#include "ui/RootBoxUI.h"
#include "ui/StaticTextUI.h"
#include "ui/UiState.h"
#include "world/ObjectTypeTables.h"
#include "world/Tileset.h"
#include "world/WallSet.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"

namespace {

namespace fs = std::filesystem;

std::string Place(GameUi& e) { return demorun::Place(e.GetRect()); }

// What the sprite database loads in place of a name it does not hold: drawn black.
constexpr const char* kBlackStandIn = "Black Tile";

bool MissingText(const std::string& text) { return text.rfind(LocalizedTextTable::kMissingTextPrefix, 0) == 0; }

// What would be drawn empty or cut in a window and its shown children.
void Walk(GameUi& e, const std::string& window, std::vector<std::string>& faults) {
    if (!e.IsVisible()) return;
    const std::string at = window + " " + Place(e);
    if (!e.GetSpriteName().empty()) {
        // A missing picture falls back to the database's "Black Tile", which has a record too.
        CV2Sprite* sprite = e.GetSprite();
        if (!sprite || !sprite->GetRecord() ||
            (sprite->GetName() != e.GetSpriteName() && sprite->GetName() == kBlackStandIn))
            faults.push_back(at + ": no picture \"" + e.GetSpriteName() + "\"");
    }
    if (auto* graph = dynamic_cast<GraphUI*>(&e)) {
        CV2Sprite* icon = graph->GetExternalSprite();
        if (GameIcons::DefaultIconMade() && icon == GameIcons::DefaultIcon())
            faults.push_back(at + ": the \"???\" icon in place of its own");
        else if (icon && !icon->GetRecord())
            faults.push_back(at + ": an icon without its picture");
        else if (icon && icon->GetName() == kBlackStandIn)
            faults.push_back(at + ": the black stand-in in place of its icon");
    }
    if (auto* text = dynamic_cast<StaticTextUI*>(&e)) {
        if (TextLabel* label = text->GetLabel(); label && MissingText(label->GetText()))
            faults.push_back(at + ": text missing: " + label->GetText());
    }
    if (auto* button = dynamic_cast<ButtonUi*>(&e)) {
        const std::string& caption = button->GetCaption();
        if (MissingText(caption)) faults.push_back(at + ": caption missing: " + caption);
        if (TextFont* font = ButtonUi::GetCaptionFont(); font && !caption.empty()) {
            BackBufferDc dc;
            const int32_t width = font->GetTextWidth(dc.Get(), caption);
            if (width > e.GetRect().Width())
                faults.push_back(at + ": caption \"" + caption + "\" is " + std::to_string(width) +
                                 " pixels wide, its button " + std::to_string(e.GetRect().Width()));
        }
    }
    const std::deque<GameUi*> children = e.Children();
    for (GameUi* child : children) Walk(*child, window, faults);
    // The item controls a grid lays out and an equipment zone holds are drawn by them, not among
    // their children.
    std::vector<GameUi*> items;
    if (auto* grid = dynamic_cast<GridUI*>(&e)) grid->GetItems(items);
    if (auto* zone = dynamic_cast<DropZoneUI*>(&e); zone && zone->GetItem()) items.push_back(zone->GetItem());
    for (GameUi* item : items) Walk(*item, window, faults);
}

// A fault of Walk's that is a picture drawn black or as the shared "???" icon.
bool PictureFault(const std::string& fault) {
    for (const char* what : {"no picture", "\"???\" icon", "icon without its picture", "black stand-in"})
        if (fault.find(what) != std::string::npos) return true;
    return false;
}

// A window that opens partly off the view is cut: its title or close button may be out of reach.
void CheckInsideTheView(BoxUi& w, const std::string& window, std::vector<std::string>& faults) {
    const Global& g = Global::GetInstance();
    const UIRect r = w.GetRect();
    if (r.left < 0 || r.top < 0 || r.right > g.GetViewWidth() || r.bottom > g.GetViewHeight())
        faults.push_back(window + " " + Place(w) + ": not inside the " + std::to_string(g.GetViewWidth()) + " x " +
                         std::to_string(g.GetViewHeight()) + " view");
}

// The sheet's values come from the entry and the server's status and power messages: a value the
// sheet shows with no text means one of those never reached it.
void CheckSheetValues(V3_StatsDlg& sheet, std::vector<std::string>& faults) {
    std::vector<std::pair<std::string, StaticTextUI*>> values;
    for (int row = 1; row <= 6; ++row) {
        values.emplace_back("left row " + std::to_string(row), &sheet.LeftValue(row));
        values.emplace_back("right row " + std::to_string(row), &sheet.RightValue(row));
    }
    values.emplace_back("name", &sheet.NameValue());
    values.emplace_back("points", &sheet.PointsValue());
    values.emplace_back("alignment", &sheet.AlignmentValue());
    values.emplace_back("experience to go", &sheet.ExperienceLeft());
    values.emplace_back("experience done", &sheet.ExperienceDone());
    for (const auto& [name, text] : values) {
        if (!text->IsVisible()) continue;
        TextLabel* label = text->GetLabel();
        if (!label || label->GetText().empty())
            faults.push_back("character sheet " + Place(*text) + ": the " + name + " value is empty");
    }
}

TEST(DemoWindowsContent, TheWindowsOfTheRunCommandDrawNothingEmpty) {
    MORVANE_REQUIRE_PREREQUISITE(demorun::FontsInstalled(),
                                 "fonts-dejavu-core and fonts-dejavu-extra are not installed");
    RunInAProcessOfItsOwn([&] {
        demoscene::SceneOptions options;
        options.width = 1024;
        options.height = 768;
        demoscene::DemoScene scene(options);
        ASSERT_TRUE(scene.Ready()) << scene.Error();
        ASSERT_TRUE(scene.Enter()) << scene.Error();
        // The effects and the life changes of the world's first half minute.
        ASSERT_TRUE(scene.Beats(24)) << scene.Error();

        std::vector<std::string> faults;
        demorun::OpenTheRunsWindows(scene, [&](BoxUi& window, const std::string& name, bool byWord) {
            Walk(window, name, faults);
            if (byWord && name == "arena score bar") return;
            CheckInsideTheView(window, name, faults);
            if (&window == &V3_StatsDlg::GetInstance()) CheckSheetValues(V3_StatsDlg::GetInstance(), faults);
        });
        if (HasFatalFailure()) return;
        // "die": at the next beat the life window turns to its death layout.
        ASSERT_TRUE(scene.Say("die")) << scene.Error();
        ASSERT_TRUE(scene.Beats(2)) << scene.Error();
        scene.DrawFrame();
        EXPECT_EQ(V3_LifeDlg::GetDeathMode(), 1) << "\"die\" did not turn the life window";
        Walk(V3_LifeDlg::GetInstance(), "life window after \"die\"", faults);
        // Back to life, as the server's answer to the restore does: the death layout is the process's.
        ASSERT_TRUE(scene.Act([] { V3_LifeDlg::GetInstance().SetDeathMode(0, false); }));

        std::string all;
        for (const std::string& f : faults) all += "\n  " + f;
        EXPECT_TRUE(faults.empty()) << faults.size() << " empty or cut places:" << all;
    });
}

// The cursors the world shows are in the stand-in data: the sword and the bow over a hostile unit
// (the bow with a bow in the hands, the chat word "bow") and the move cursor over the drag bars;
// without them the pointer stays the arrow there.
TEST(DemoWindowsContent, TheWorldsCursorsAreInTheData) {
    MORVANE_REQUIRE_PREREQUISITE(demorun::FontsInstalled(), "the DejaVu fonts are not installed");
    RunInAProcessOfItsOwn([&] {
        demoscene::DemoScene scene;
        ASSERT_TRUE(scene.Ready()) << scene.Error();
        // The cursors as the scene's data holds them, not as a login screen before the scene found
        // them (the source keeps what it found, and what it did not, by name).
        FreeCursorSprites();
        FillCursorTables(DatabaseCursorSource());
        EXPECT_NE(GetCursorTables().cursor[MouseCursor::kSword], nullptr) << "sword";
        EXPECT_NE(GetCursorTables().cursor[MouseCursor::kBow], nullptr) << "bow";
        EXPECT_NE(LoadSpriteIfPresent("V3_MoveCursor"), nullptr);
        EXPECT_NE(LoadSpriteIfPresent("V3_MoveCursorMask"), nullptr);
        FreeCursorSprites();
    });
}

// The quest book's rows stand clear of its list's scroll bar: with the test server's quests, every level the list page shows ("%s %hu" of text
// 1210, in the font the window draws its rows with, from the window's level column) ends before
// the bar's column, where the arrows and the thumb are drawn over the rows.
TEST(DemoWindowsContent, TheQuestBooksLevelsEndBeforeItsScrollBar) {
    MORVANE_REQUIRE_PREREQUISITE(demorun::FontsInstalled(), "the DejaVu fonts are not installed");
    RunInAProcessOfItsOwn([&] {
        demoscene::DemoScene scene;
        ASSERT_TRUE(scene.Ready()) << scene.Error();
        ASSERT_TRUE(scene.Enter()) << scene.Error();
        V3_QuestBookP1& page = V3_QuestBookP1::GetInstance();
        ASSERT_TRUE(scene.OpenQuestPage(0)) << "the quest book's list page did not open " << scene.Error();
        scene.DrawFrame();
        const std::vector<QuestListRecord>& shown = page.Data().Shown();
        ASSERT_FALSE(shown.empty()) << "no quest came";
        TextFont* font = WindowFonts().messageLong;
        ASSERT_NE(font, nullptr);
        BackBufferDc dc;
        const int32_t bar = page.QuestList().trackRect.left;
        const std::string level = LocalizedTextTable::Get(1210);
        for (size_t k = 0; k < shown.size() && k < size_t(QuestBookPage::kDrawnRows); ++k) {
            const std::string text = FormatString("%s %hu", level.c_str(), shown[k].level);
            const int32_t right = page.GetRect().left + 232 + font->GetTextWidth(dc.Get(), text);
            EXPECT_LE(right, bar) << "row " << k << " \"" << text << "\" ends at " << right << ", the bar begins at "
                                  << bar;
        }
        ASSERT_TRUE(scene.Act([&] { page.Hide(); }));
    });
}

// The names the sprite database was asked for and does not hold, as the debug log reports each
// ("SPRITE ERROR1 [ name ]" for a load, "SPRITE ERROR2 [name]" for a load with its own palette),
// each with whether it was first asked for by the catalogue's and the terrain's preloads or by
// anything else (the windows being built, the world, what the run shows).
class MissingPictures {
public:
    MissingPictures() {
        DebugLog::SetFolder("");
        DebugLog::SetSink([this](const std::string& line) { Take(line); });
        DebugLog::SetEnabled(true);
    }
    ~MissingPictures() {
        DebugLog::SetEnabled(false);
        DebugLog::SetSink(nullptr);
    }
    // While on, what is asked for is a preload.
    void Preloading(bool on) {
        std::lock_guard<std::mutex> l(mutex_);
        preloading_ = on;
    }
    // Name, and true when a preload asked for it.
    std::map<std::string, bool> Names() {
        std::lock_guard<std::mutex> l(mutex_);
        return names_;
    }

private:
    void Take(const std::string& line) {
        for (const auto& [open, close] :
             {std::pair<std::string, std::string>{"SPRITE ERROR1 [ ", " ]"}, {"SPRITE ERROR2 [", "]"}}) {
            const size_t at = line.find(open);
            const size_t end = line.rfind(close);
            if (at == std::string::npos || end == std::string::npos || end < at + open.size()) continue;
            std::lock_guard<std::mutex> l(mutex_);
            names_.emplace(line.substr(at + open.size(), end - at - open.size()), preloading_);
        }
    }
    std::mutex mutex_;
    bool preloading_ = false;
    std::map<std::string, bool> names_;
};

// The names of the pictures the run draws (each by the name it was asked for, also where the
// database's "Black Tile" stands in for it), as the sprites' draw entry points report them.
class DrawnPictures : public SpriteDrawObserver {
public:
    DrawnPictures() { SetSpriteDrawObserver(this); }
    ~DrawnPictures() override { SetSpriteDrawObserver(nullptr); }
    void Drawn(const std::string& askedName) override {
        std::lock_guard<std::mutex> l(mutex_);
        names_.insert(askedName);
    }
    std::set<std::string> All() {
        std::lock_guard<std::mutex> l(mutex_);
        return names_;
    }
    bool Has(const std::string& name) {
        std::lock_guard<std::mutex> l(mutex_);
        return names_.count(name) > 0;
    }

private:
    std::mutex mutex_;
    std::set<std::string> names_;
};

// The screens before the world, over the scene's data and display, as the program draws them: the
// login screen's frames (connecting; failed, with the pointer off and on its button), a frame of
// the loading screen, the character screens with the program's hooks (the figures) and the test
// server's answers (the list of the account's characters, reached from the message page through
// the menu by their keys), then every other character screen (the text pages, the menu, the error
// screens, the deletion, the creation steps) and the startup screen of the entry.
void DrawTheScreensBeforeTheWorld() {
    {
        LoginPainter painter({}, {}, [](int id) { return LocalizedTextTable::Get(id); });
        LoginFrame frame;
        frame.lines[0] = "Connecting";
        frame.state = kLoginWaiting;
        painter.Draw(frame);
        frame.state = kLoginFailed;
        const ButtonRect button = painter.Draw(frame);
        frame.mouseX = (button.left + button.right) / 2;
        frame.mouseY = (button.top + button.bottom) / 2;
        painter.Draw(frame);
    }
    VRKSocket::Instance().DrawLoadingFrame();
    {
        // The figures as the start-up code's hook draws them (startup::WireCharacterScreens, whose
        // other hooks need the program's own start-up).
        int figures = 0;
        struct Restore {
            CharacterScreenHooks hooks;
            ~Restore() { SetCharacterScreenHooks(hooks); }
        } restore{GetCharacterScreenHooks()};
        CharacterScreenHooks hooks = restore.hooks;
        hooks.drawFigure = [&figures](int x, int y, int direction, const RECT& view, int16_t type,
                                      const std::array<uint16_t, 9>& appearance) {
            ++figures;
            VisualObjectList::Instance().DrawDressedFigure(x, y, direction, view, type, appearance);
        };
        SetCharacterScreenHooks(hooks);
        ManualClock clock{1'000'000};
        LoginScript script;
        std::deque<VRKPacket> replies;
        std::deque<uint8_t> keys{' ', 13};  // the message page to the menu, the menu to the list
        CharacterScreensEnvironment env = DefaultCharacterScreensEnvironment();
        env.clock = &clock;
        env.popReply = [&replies](std::unique_ptr<VRKPacket>& out) {
            if (replies.empty()) return false;
            out = std::make_unique<VRKPacket>(std::move(replies.front()));
            replies.pop_front();
            return true;
        };
        env.serverAlive = [] { return true; };
        env.takeKey = [&keys]() -> uint8_t {
            if (keys.empty()) return 0;
            const uint8_t key = keys.front();
            keys.pop_front();
            return key;
        };
        env.dropKeys = [] {};
        env.readMouse = [] { return FrontEndMouseState{}; };
        env.pollMouse = [] {};
        env.publishState = [](int8_t) {};
        env.lockGameLogic = env.unlockGameLogic = [] {};
        env.messageOfTheDay = [] { return std::string("Welcome"); };
        env.present = [] {};
        env.frontEnd.send = [&](const VRKPacket& request) {
            VRKPacket asked = request;
            asked.SetPosition(0);
            for (VRKPacket& reply : script.Handle(asked)) replies.push_back(std::move(reply));
        };
        env.frontEnd.sleep = [&clock](uint32_t ms) { clock.Advance(ms); };
        CharacterScreens screens(env);
        screens.Enter(kScreenMessagePage);
        for (int pass = 0; pass < 6; ++pass) ASSERT_EQ(screens.Pass(), CharacterScreens::PassResult::Continue);
        ASSERT_EQ(screens.Machine().State(), kScreenCharacterList) << "the keys did not reach the list";
        EXPECT_GT(AccountCharacters::Instance().Count(), 0) << "the test server's list did not come";
        for (int8_t state : {kScreenIntroPage, kScreenMessagePage, kScreenVersionPage, kScreenMainMenu, kScreenError,
                             kScreenConnectionLost, kScreenOpenList, kScreenDeleteCharacter, kScreenStartCreation,
                             kScreenCreateName, kScreenCreateGender, kScreenCreateQuestions, kScreenCreateStatistics}) {
            screens.Machine().SetState(state);
            screens.DrawFrame();
        }
        EXPECT_GT(figures, 0) << "no character figure was drawn";
    }
    // The entry into the world shows the startup screen first.
    VRKSocket::Instance().EnterInGame();
}

// The numbered spell icons of the test server's spell book, by the catalogue's names.
std::set<std::string> ServerSpellIcons() {
    VRKPacket known = testspells::KnownSpells();
    known.SetPosition(2);
    std::set<std::string> names;
    for (const spellbook::SpellInfo& spell : spellbook::DecodeKnownSpells(known).spells)
        names.insert(FormatString("64kMiscIcon_%04u", unsigned(spell.iconId - kFirstNumberedSpellIcon + 1)));
    return names;
}

// The catalogue's pictures the run shows: the ground pictures of the item types the test server
// lays down and the client places (the sword, the potion, the door and its steps, the torch posts
// with their frames), and the markers of the ground the map lays under its area links.
std::set<std::string> RunCataloguePictures() {
    std::set<int32_t> ids;
    const std::vector<uint16_t> types = demodata::DemoObjectItemTypes();
    for (uint16_t type : types) {
        const objtables::DisplayRow* row = objtables::ItemDisplayRow(type);
        // A mirrored post shows the frames of the post before it.
        const bool mirror = std::find(types.begin(), types.end(), uint16_t(type - 1)) != types.end() &&
                            objtables::ItemDisplayRow(uint16_t(type - 1)) == row;
        const int frames = row && row->frames && !mirror ? row->frames : 1;
        for (int f = 0; f < frames; ++f) ids.insert(objtables::ItemGraphicId(type) + f);
    }
    // The door's nine turning steps between shut and open.
    for (int32_t step = 18; step < 18 + 9; ++step) ids.insert(step);
    std::set<std::string> names;
    for (const CatalogueEntry& r : catalogue_tables::ItemGraphics())
        if (r.spriteName && ids.count(r.id)) names.insert(r.spriteName);
    // The ground ids of the area links' markers, by the names their loader gives them, where the
    // generated land lies (the first 512 tiles each way).
    const std::pair<uint16_t, const char*> markers[] = {{1, "AreaSource"}, {2, "AreaDest"}};
    for (const auto& [ground, name] : markers)
        for (int y = 0; y < 512 && !names.count(name); ++y)
            for (int x = 0; x < 512; ++x)
                if (demodata::DemoGroundAt(x, y) == ground) {
                    names.insert(name);
                    break;
                }
    return names;
}

// The pieces the map lays as objects in the map view's window (every piece of the generated map
// lies near the start), each loaded as its first draw loads it: the names their loaders load
// (whole wall sets, and the loaders they run first), and the ids of the pieces that draw the black
// stand-in in one of their picks (any cell, season or variant).
struct MapPieces {
    std::set<std::string> loaded;
    std::set<uint16_t> drawnBlack;
};

void AddLoaderNames(int loader, std::set<std::string>& names, std::set<int>& seen) {
    if (loader < 0 || !seen.insert(loader).second) return;
    const LoaderRows* rows = RowsOfLoader(loader);
    if (!rows) return;
    for (int32_t first : rows->runsFirst)
        if (first >= 0) AddLoaderNames(BoundLoaderIndex(first), names, seen);
    for (std::string& n : LoadRowNames(rows->rows, rows->rowCount)) names.insert(std::move(n));
}

MapPieces PlacedMapPieces() {
    Tileset& tiles = Tileset::Instance();
    std::set<uint16_t> ids;
    for (int32_t row = 0; row < 1024; ++row)
        for (int32_t column = 0; column < 1024; ++column)
            if (const uint16_t id = tiles.WindowLayerCell(1, column, row)) ids.insert(id);
    MapPieces pieces;
    std::set<int> seen;
    for (uint16_t id : ids) {
        // Loaded as the first draw of the piece loads it, whether or not the walk brought it into view.
        tiles.LoadGraphic(id);
        std::vector<const CV2Sprite*> drawn;
        if (WallSet* set = tiles.GetWallSet(id)) {
            for (std::string& n : set->SpriteNames()) pieces.loaded.insert(std::move(n));
            for (int32_t v = 0; v < set->VariantCount(); ++v) drawn.push_back(set->PieceAt(id, v).sprite);
        } else {
            for (Tileset::GraphicLoader loader : {tiles.GetGraphicLoader(id), tiles.GetSecondLoader(id)})
                if (loader) AddLoaderNames(WorldGraphicLoaderIndex(loader), pieces.loaded, seen);
            if (const GraphicDrawCase* drawCase = tiles.DrawCases().Find(id))
                for (const GraphicDrawStep& step : drawCase->steps)
                    for (const CV2Sprite* member : DrawableMembers(step)) drawn.push_back(member);
        }
        for (const CV2Sprite* sprite : drawn)
            if (sprite && sprite->GetName() == kBlackStandIn) pieces.drawnBlack.insert(id);
    }
    return pieces;
}

// Taken once the map's pieces have been drawn.
const MapPieces& PlacedPieces() {
    static const MapPieces pieces = PlacedMapPieces();
    return pieces;
}

bool StartsWithAny(const std::string& name, std::initializer_list<const char*> prefixes) {
    for (const char* prefix : prefixes)
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

// The pictures that may be missing: the catalogue and the terrain load their tables whole at the
// set-up, whatever the world holds, and a terrain loader loads a whole wall set (and the sets it
// runs with it) for the one piece the map places. The demo world places few of them. The preloads
// the run shows (the test server's spell icons, the weather) must be there, as must everything
// else the run asks for.
struct UnplacedPreload {
    const char* what;
    const char* reason;
    bool (*matches)(const std::string& name, bool preload);
};
const UnplacedPreload kUnplacedPreloads[] = {
    {"numbered spell icons", "the catalogue loads all 1196; the test server's spells use nine, which must be there",
     [](const std::string& name, bool) {
         static const std::set<std::string> used = ServerSpellIcons();
         return name.rfind("64kMiscIcon_", 0) == 0 && !used.count(name);
     }},
    {"the catalogue's and the terrain's tables",
     "item pictures and icons, static objects, animated fixtures and the terrain's weather and markers are loaded "
     "at the set-up for every row; the run shows the pictures of the items the test server lays down and the "
     "client places, the markers of the ground the map lays, both weathers, the icons of the windows (each "
     "checked where it is drawn) and no static object",
     [](const std::string& name, bool preload) {
         static const std::set<std::string> shown = RunCataloguePictures();
         return preload && !shown.count(name) && !StartsWithAny(name, {"Weather_", "64kMiscIcon_"});
     }},
    {"the rest of the wall sets and dungeon pieces the map places",
     "the map places a Dungeon01 wall, a crypt wall, rock walls, an ice-cavern floor and the fence's plain "
     "pieces; their loaders load the other pieces of those sets (doors, corners, arcs, patches) and of the sets "
     "they run first; what the placed pieces draw is checked where they are drawn",
     [](const std::string& name, bool) { return PlacedPieces().loaded.count(name) > 0; }},
};

const UnplacedPreload* UnplacedPreloadOf(const std::string& name, bool preload) {
    for (const UnplacedPreload& p : kUnplacedPreloads)
        if (p.matches(name, preload)) return &p;
    return nullptr;
}

// Clicks the first row of every list shown in the window, as the player would, so that the
// selection bars are drawn: each a click of its own, never the second half of a double click.
void ClickTheFirstRows(demoscene::DemoScene& scene, GameUi& e) {
    if (!e.IsVisible()) return;
    if (auto* list = dynamic_cast<ListUI*>(&e); list && list->RowCount() > 0) {
        const UIRect r = list->GetRect();
        const UIPoint at{r.left + 4, r.top + 4};
        ASSERT_TRUE(scene.Act([&] {
            UiClick::Clear();
            RootBoxUI::GetInstance().LeftButtonDown(at);
            RootBoxUI::GetInstance().LeftButtonUp(at);
        }));
    }
    const std::deque<GameUi*> children = e.Children();
    for (GameUi* child : children) ClickTheFirstRows(scene, *child);
}

// The beats of the run's first two minutes: the visitors arrive as each seraph in turn within them.
constexpr int kRunBeats = int(120'000 / worldlife::kBeatMs);

// A left click at the middle of a control, through the interface's root as the mouse gives it.
void ClickInTheMiddle(demoscene::DemoScene& scene, GameUi& control) {
    const UIRect r = control.GetRect();
    const UIPoint at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ASSERT_TRUE(scene.Act([&] {
        UiClick::Clear();
        RootBoxUI::GetInstance().LeftButtonDown(at);
        RootBoxUI::GetInstance().LeftButtonUp(at);
    })) << scene.Error();
}

// What the census found: the places drawn black or as the shared "???" icon, and the names the
// run asked for that the data lacks (marked "(a preload)" and "(drawn)" where so).
struct CensusFindings {
    std::vector<std::string> black;
    std::vector<std::string> missing;
};

// The census of the pictures the run asks for, over the stand-in data less `withheld`: with the
// debug log on, the screens before the world are drawn, the scene is entered and the run's first
// two minutes are played, each beat drawn with the frame's overlays (the zone banner, the
// connection signs): the passer-by's emotes and her joining the party, the guide's spells, the
// visitors arriving as the white seraph, the dark one and the tavro. Then every window of the
// run's keys and chat words is opened, drawn and its lists clicked, then the windows their buttons
// open (the quest book's three pages, the chat line's modes, the emote picker, the list of all
// guilds) and the arena's match a few seconds after its word; the game-master panel's pages are
// shown (a cell of its grid painted), a creature is hovered, selected and fought (in and out of
// combat mode), every emote is shown over the character, every frame of every cursor is loaded,
// and both weathers fall. A name the sprite database does not hold shows as a black stand-in in
// the run; only the names of kUnplacedPreloads may be missing, none of them drawn.
void TakeTheCensus(const std::set<std::string>& withheld, CensusFindings& found) {
    MissingPictures missing;
    DrawnPictures drawn;
    demoscene::SceneOptions options;
    options.gameMaster = true;
    options.overlays = true;
    options.withheldPictures = withheld;
    options.catalogueLoading = [&missing](bool loading) { missing.Preloading(loading); };
    demoscene::DemoScene scene(options);
    ASSERT_TRUE(scene.Ready()) << scene.Error();
    DrawTheScreensBeforeTheWorld();
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(scene.Enter()) << scene.Error();
    // The zone banner a world with zones shows at the entry (the stand-in map has none), started
    // as a zone change starts it.
    StartZoneBanner("Morvane");
    scene.DrawFrame();
    for (int beat = 0; beat < kRunBeats; ++beat) {
        ASSERT_TRUE(scene.Beats(1)) << scene.Error();
        scene.DrawFrame();
    }
    // West along the road, until the two area-link cells are in view.
    ASSERT_TRUE(scene.Walk(7, 8)) << scene.Error();
    scene.DrawFrame();

    // What the windows draw black or as the shared "???" icon: an icon the catalogue loaded as
    // the stand-in.
    auto blackIn = [&found](GameUi& window, const std::string& name) {
        std::vector<std::string> faults;
        Walk(window, name, faults);
        for (const std::string& f : faults)
            if (PictureFault(f)) found.black.push_back(f);
    };
    auto visit = [&](BoxUi& window, const std::string& name) {
        ClickTheFirstRows(scene, window);
        scene.DrawFrame();
        blackIn(window, name);
    };
    demorun::OpenTheRunsWindows(scene, [&](BoxUi& window, const std::string& name, bool) { visit(window, name); });
    if (::testing::Test::HasFatalFailure()) return;

    // The quest book from the main bar's button (its second page), a quest and then its first step
    // clicked there (the step's marker), then its other pages as their buttons ask for them.
    V3_MainBarDlg& bar = V3_MainBarDlg::GetInstance();
    ClickInTheMiddle(scene, bar.QuestBookButton());
    scene.DrawFrame();
    V3_QuestBookP2& steps = V3_QuestBookP2::GetInstance();
    ASSERT_TRUE(steps.IsVisible()) << "the main bar's quest book button opened no page";
    visit(steps, "quest book's steps");
    ASSERT_GT(steps.StepList().RowCount(), 0) << "the clicked quest shows no step";
    ClickTheFirstRows(scene, steps.StepList());
    scene.DrawFrame();
    blackIn(steps, "quest book's steps, a step clicked");
    const std::pair<int, QuestBookPage*> pages[] = {{0, &V3_QuestBookP1::GetInstance()},
                                                    {2, &V3_QuestBookP3::GetInstance()}};
    for (const auto& [page, window] : pages) {
        ASSERT_TRUE(scene.OpenQuestPage(page)) << "quest book page " << page << " " << scene.Error();
        visit(*window, "quest book page " + std::to_string(page + 1));
        ASSERT_TRUE(scene.Act([&window = *window] { window.Hide(); }));
    }
    // The chat line in each of its modes, as its mode button turns them, back to speech.
    ChatLine& line = ChatLine::GetInstance();
    for (int press = 0; press < 3; ++press) {
        ButtonUi* shown = nullptr;
        for (ButtonUi* b : {&line.SpeechModeButton(), &line.ChannelModeButton(), &line.PageModeButton()})
            if (b->IsVisible()) shown = b;
        ASSERT_NE(shown, nullptr) << "the chat line shows no mode button";
        ClickInTheMiddle(scene, *shown);
        scene.DrawFrame();
    }
    ASSERT_EQ(line.GetMode(), ChatLine::kChatMode) << "three presses did not bring the chat line back to speech";
    // The emote picker from the main bar's button.
    ClickInTheMiddle(scene, bar.EmoteButton());
    scene.DrawFrame();
    ASSERT_TRUE(V3_SmileDlg::GetInstance().IsVisible()) << "the main bar's emote button opened no picker";
    blackIn(V3_SmileDlg::GetInstance(), "emote picker");
    ASSERT_TRUE(scene.Act([] { V3_SmileDlg::GetInstance().Hide(); }));
    // The list of all guilds from the chat window's guild button.
    ASSERT_TRUE(scene.Act([] {
        V3_ChatDlg& chat = V3_ChatDlg::GetInstance();
        if (!chat.IsVisible()) chat.Toggle();
        chat.GuildButtonEvent().LeftClicked();
    }));
    scene.DrawFrame();
    ASSERT_TRUE(V3_GuildListDlg::GetInstance().IsVisible()) << "the chat window's guild button opened no list";
    visit(V3_GuildListDlg::GetInstance(), "list of all guilds");
    ASSERT_TRUE(scene.Act([] { V3_GuildListDlg::GetInstance().Hide(); }));
    // The arena's match, which the test server starts a few seconds after the word.
    ASSERT_TRUE(scene.Say("arena")) << scene.Error();
    for (uint64_t waited = 0; waited <= testarena::kMatchDelayMs; waited += worldlife::kBeatMs) {
        ASSERT_TRUE(scene.Beats(1)) << scene.Error();
        scene.DrawFrame();
    }
    ASSERT_TRUE(V3_Arene1PlayDlg::GetInstance().IsVisible()) << "the arena's match did not open";
    visit(V3_Arene1PlayDlg::GetInstance(), "arena match");
    ASSERT_TRUE(scene.Act([] {
        for (BoxUi* w :
             std::initializer_list<BoxUi*>{&V3_Arene1PlayDlg::GetInstance(), &V3_Arene1WaitDlg::GetInstance(),
                                           &V3_InteractionPVPDlg::GetInstance(), &V3_ArenePointsDlg::GetInstance()})
            w->Hide();
    }));

    // The game-master panel: each list the desk sends opens its page; the draw grid with a
    // painted cell.
    for (const char* word :
         {"gm", "gm flags", "gm skins", "gm items", "gm monsters", "gm spells", "gm npcs", "gm options", "gm events"}) {
        SCOPED_TRACE(word);
        ASSERT_TRUE(scene.Say(word)) << scene.Error();
        scene.DrawFrame();
        ASSERT_TRUE(V3_GMDlg::GetInstance().IsVisible()) << word << " did not open the panel";
        ClickTheFirstRows(scene, V3_GMDlg::GetInstance());
        scene.DrawFrame();
    }
    ASSERT_TRUE(scene.Act([] { V3_GMDlg::GetInstance().ShowDrawGrid(); }));
    {
        const UIRect r = V3_GMDlg::GetInstance().GetRect();
        const UIPoint cell{r.left + 46 + 4, r.top + 63 + 4};
        ASSERT_TRUE(scene.Act([&] {
            RootBoxUI::GetInstance().LeftButtonDown(cell);
            RootBoxUI::GetInstance().LeftButtonUp(cell);
        }));
    }
    scene.DrawFrame();
    ASSERT_TRUE(scene.Act([] { V3_GMDlg::GetInstance().Hide(); }));

    // A fight with a creature in view, each step drawn: hovered while it is whole (its full
    // health bar), a blow (its missile flies to the creature; struck, it fights, in its combat
    // mode), hovered again (its bar and its combat-mode marker) and selected by a double click
    // (its target frame; the click's shot, the bow in the hands), a dart of fire cast from the
    // spell book, and in the combat mode of Ctrl+A hovered and selected again, the last shot
    // felling it.
    {
        uint32_t creature = 0;
        for (uint32_t id = worldlife::kFirstMonsterId; id < worldlife::kFirstMonsterId + worldlife::kMonsters; ++id)
            if (scene.Point(id, 8)) {
                creature = id;
                break;
            }
        ASSERT_NE(creature, 0u) << "no creature in view to fight " << scene.Error();
        ASSERT_TRUE(scene.Attack(creature, 48)) << scene.Error();
        ASSERT_TRUE(scene.Say("bow")) << scene.Error();
        ASSERT_TRUE(scene.Point(creature, 8)) << "the pointer did not hover the creature " << scene.Error();
        ASSERT_TRUE(scene.Select(creature, 48)) << "a double click did not select the creature " << scene.Error();
        ASSERT_TRUE(scene.Cast(worldplay::kEmberDart, creature, 48)) << scene.Error();
        // Ctrl+A: the combat mode; then out of it again.
        ASSERT_TRUE(scene.PressCombatKey()) << scene.Error();
        ASSERT_EQ(VRKPlayer::Get(VRKPlayer::Instance().m_combatMode), 1) << "Ctrl+A did not turn the combat mode on";
        ASSERT_TRUE(scene.Point(creature, 8)) << "the pointer did not hover the creature " << scene.Error();
        ASSERT_TRUE(scene.Select(creature, 48)) << "a double click did not select the creature " << scene.Error();
        {
            VisualObjectList& objects = VisualObjectList::Instance();
            ObjectsHold held(objects);
            EXPECT_EQ(objects.Find(creature), nullptr) << "the last shot did not fell the creature";
        }
        ASSERT_TRUE(scene.PressCombatKey()) << scene.Error();
        ASSERT_EQ(VRKPlayer::Get(VRKPlayer::Instance().m_combatMode), 0) << "Ctrl+A did not turn the combat mode off";
    }

    // Every emote over the character, as the chat line's "!smile" asks the server for it.
    for (int emote = 1; emote <= kEmoteCount; ++emote) {
        ASSERT_TRUE(scene.Say("!smile " + std::to_string(emote))) << scene.Error();
        scene.DrawFrame();
    }

    // Rain, then snow, as the game master's words bring them.
    for (const char* weather : {"!rain", "!snow"}) {
        ASSERT_TRUE(scene.Say(weather)) << scene.Error();
        scene.Ticks(4);
        scene.DrawFrame();
        ASSERT_TRUE(scene.Say(weather)) << scene.Error();
    }

    // Every frame of every cursor, and the cursors the world's mouse pass names.
    FreeCursorSprites();
    FillCursorTables(DatabaseCursorSource());
    const CursorSource source = DatabaseCursorSource();
    for (const char* name : {"V3_TalkCursor", "V3_MoveCursor", "V3_SizeUP", "V3_SizeSide", "glove0000"}) {
        source.sprite(name);
        source.sprite(std::string(name) + "Mask");
    }
    FreeCursorSprites();

    // The items on the ground draw the catalogue's pictures: none may be the black stand-in.
    for (uint16_t type : demodata::DemoObjectItemTypes()) {
        CV2Sprite* picture = VisualObjectList::Instance().FindGraphic(objtables::ItemGraphicId(type));
        if (!picture || picture->GetName() == kBlackStandIn)
            found.black.push_back("item type " + std::to_string(type) + " on the ground");
    }
    // The pieces the map places, in every pick they may draw as the view moves.
    for (uint16_t id : PlacedPieces().drawnBlack)
        found.black.push_back("map piece " + std::to_string(id) + ", a picture of its own missing");
    // A name loaded at the set-up is excused only while the run never draws it.
    for (const auto& [name, preload] : missing.Names())
        if (drawn.Has(name) || !UnplacedPreloadOf(name, preload))
            found.missing.push_back(name + (preload ? " (a preload)" : "") + (drawn.Has(name) ? " (drawn)" : ""));
}

// Every picture the run asks for is in the stand-in data.
TEST(DemoWindowsContent, EveryPictureTheRunAsksForIsInTheData) {
    MORVANE_REQUIRE_PREREQUISITE(demorun::FontsInstalled(), "the DejaVu fonts are not installed");
    RunInAProcessOfItsOwn([&] {
        CensusFindings found;
        TakeTheCensus({}, found);
        if (HasFatalFailure()) return;
        std::string black, missing;
        for (const std::string& f : found.black) black += "\n  " + f;
        for (const std::string& n : found.missing) missing += "\n  " + n;
        EXPECT_TRUE(found.black.empty()) << "pictures drawn as the black stand-in:" << black;
        EXPECT_TRUE(found.missing.empty()) << "pictures the run asks for and the data lacks:" << missing;
    });
}

// The census names a picture the data lacks wherever the run shows it: over the data less the
// pictures of a table of places (the visitors who come after the first half minute, the windows
// built at their first opening, the chat line's page mode, the party's rows, the frame's
// overlay), every one of them is named, and nothing else.
TEST(DemoWindowsContent, TheCensusNamesEveryPictureTheDataLacks) {
    MORVANE_REQUIRE_PREREQUISITE(demorun::FontsInstalled(), "the DejaVu fonts are not installed");
    auto framesOf = [](const std::string& prefix) {
        std::vector<std::string> names;
        for (const spritewriter::SpriteSpec& sprite : demodata::DemoObjectSprites())
            if (sprite.name.rfind(prefix, 0) == 0) names.push_back(sprite.name);
        return names;
    };
    const struct {
        const char* where;
        std::vector<std::string> names;
    } places[] = {
        {"the dark seraph's arrival (the second visitor, 48 s in)", framesOf("64kSeraphArivalBlack-")},
        {"the tavro's arrival (the third visitor, 88 s in)", framesOf("KW_TavroArival-")},
        {"the quest book's pages",
         {"V3_QuestBookP1", "V3_QuestBookP2", "V3_QuestBookP3", "V3_QuestBookMask", "V3_QuestBookSelect",
          "V3_QuestBookP2Select"}},
        {"the chat line's page mode", {"V3_MainInputPatch", "V3_MainBtnIconW_N"}},
        {"the emote picker", {"V3_Smile3Back", "V3_Smile2BackMask"}},
        {"the arena's match",
         {"Arene1PlayBack", "Arene1PlayBackMask", "Arene1PlaySelect", "Arene1PlayFlagBleu", "Arene1PlayFlagRed"}},
        {"the list of all guilds", {"V3_GuildFamilyListBack", "V3_GuildFamilyListBackMask", "V3_GF_GListSelect"}},
        {"the party window's member rows", {"V3_GroupePVBack", "V3_GroupePV"}},
        {"the zone banner", {render::kBannerSprite}},
    };
    std::set<std::string> withheld;
    for (const auto& place : places) {
        EXPECT_FALSE(place.names.empty()) << place.where << ": no picture in the data";
        withheld.insert(place.names.begin(), place.names.end());
    }
    RunInAProcessOfItsOwn([&] {
        CensusFindings found;
        TakeTheCensus(withheld, found);
        if (HasFatalFailure()) return;
        std::set<std::string> named;
        for (const std::string& line : found.missing) {
            const std::string name = line.substr(0, line.find(" ("));
            named.insert(name);
            EXPECT_TRUE(withheld.count(name)) << "named though the data holds it: " << line;
        }
        for (const auto& place : places) {
            std::string unnamed;
            for (const std::string& name : place.names)
                if (!named.count(name)) unnamed += " " + name;
            EXPECT_TRUE(unnamed.empty()) << place.where << ": the census did not name" << unnamed;
        }
    });
}

}  // namespace
