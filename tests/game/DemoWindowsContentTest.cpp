// The windows of the demo world have nothing empty in them: every window the keys of the run
// command open and every window a word said in the chat line has the test server open, over the
// stand-in data, is drawn once and walked control by control. A picture
// that did not load, an icon that fell back to the shared "???" one, a text the text table does
// not hold, a button caption wider than its button in the game's typeface, or a window opening
// partly off the view is reported with the window and the control's place.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Interface/character/V3_SpellDlg.h"
#include "Interface/character/V3_MacroDlg.h"
#include "Interface/character/V3_ProfessionDlg.h"
#include "Interface/character/V3_StatsDlg.h"
#include "Interface/chat/V3_ChatDlg.h"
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
#include "Interface/social/V3_ArenePointsDlg.h"
#include "Interface/social/V3_GroupeDlg.h"
#include "Interface/social/V3_GuildDlg.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "display/BackBufferDc.h"
#include "display/TextFont.h"
#include "game/LoginScreen.h"
#include "input/Mouse.h"
#include "tests/Prerequisites.h"
#include "tests/game/DemoChatWords.h"
#include "tests/game/OwnProcess.h"
#include "tools/demodata/DemoData.h"
#include "tools/demoscene/DemoScene.h"
#include "ui/ButtonUi.h"
#include "ui/GameIcons.h"
#include "ui/RootBoxUI.h"
#include "ui/StaticTextUI.h"

namespace {

namespace fs = std::filesystem;

bool FontsInstalled() {
    return fs::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf") && fs::exists(demodata::kStandInTypeface);
}

std::string Place(GameUi& e) {
    const UIRect r = e.GetRect();
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

bool MissingText(const std::string& text) { return text.rfind(LocalizedTextTable::kMissingTextPrefix, 0) == 0; }

// What would be drawn empty or cut in a window and its shown children.
void Walk(GameUi& e, const std::string& window, std::vector<std::string>& faults) {
    if (!e.IsVisible()) return;
    const std::string at = window + " " + Place(e);
    if (!e.GetSpriteName().empty()) {
        // A missing picture falls back to the database's "Black Tile", which has a record too.
        CV2Sprite* sprite = e.GetSprite();
        if (!sprite || !sprite->GetRecord() ||
            (sprite->GetName() != e.GetSpriteName() && sprite->GetName() == "Black Tile"))
            faults.push_back(at + ": no picture \"" + e.GetSpriteName() + "\"");
    }
    if (auto* graph = dynamic_cast<GraphUI*>(&e)) {
        CV2Sprite* icon = graph->GetExternalSprite();
        if (GameIcons::DefaultIconMade() && icon == GameIcons::DefaultIcon())
            faults.push_back(at + ": the \"???\" icon in place of its own");
        else if (icon && !icon->GetRecord())
            faults.push_back(at + ": an icon without its picture");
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

// A potion the test server's character carries.
constexpr uint32_t kDemoPotionId = 6002;

struct Opening {
    const char* window;
    std::function<BoxUi&()> open;  // opens the window and answers it
    // Or: opens it through the scene, with the server's answers to its opening.
    std::function<BoxUi*()> openInScene = nullptr;
};

TEST(DemoWindowsContent, TheWindowsOfTheRunCommandDrawNothingEmpty) {
    MORVANE_REQUIRE_PREREQUISITE(FontsInstalled(), "fonts-dejavu-core and fonts-dejavu-extra are not installed");
    RunInAProcessOfItsOwn([&] {
        demoscene::SceneOptions options;
        options.width = 1024;
        options.height = 768;
        demoscene::DemoScene scene(options);
        ASSERT_TRUE(scene.Ready()) << scene.Error();
        ASSERT_TRUE(scene.Enter()) << scene.Error();
        // The effects and the life changes of the world's first half minute.
        ASSERT_TRUE(scene.Beats(24)) << scene.Error();

        auto frame = [](CharacterFrame& w) -> BoxUi& {
            if (!w.IsVisible()) w.Toggle();
            return w;
        };
        const Opening openings[] = {
            {"main bar", []() -> BoxUi& { return V3_MainBarDlg::GetInstance(); }},
            {"life", []() -> BoxUi& { return V3_LifeDlg::GetInstance(); }},
            {"radar", []() -> BoxUi& { return V3_Radar::GetInstance(); }},
            {"chat log", []() -> BoxUi& { return V3_ChatLogDlg::GetInstance(); }},
            {"active effects", []() -> BoxUi& { return V3_EffectStatusDlg::GetInstance(); }},
            {"inventory",
             []() -> BoxUi& {
                 V3_InvDlg& w = V3_InvDlg::GetInstance();
                 if (!w.IsVisible()) w.Toggle();
                 return w;
             }},
            {"character sheet", nullptr,
             [&]() -> BoxUi* { return scene.OpenCharacterSheet() ? &V3_StatsDlg::GetInstance() : nullptr; }},
            {"spell book", [&]() -> BoxUi& { return frame(V3_SpellDlg::GetInstance()); }},
            {"macros", [&]() -> BoxUi& { return frame(V3_MacroDlg::GetInstance()); }},
            {"crafting", [&]() -> BoxUi& { return frame(V3_ProfessionDlg::GetInstance()); }},
            {"party", [&]() -> BoxUi& { return frame(V3_GroupeDlg::GetInstance()); }},
            {"guild", [&]() -> BoxUi& { return frame(V3_GuildDlg::GetInstance()); }},
            {"options", [&]() -> BoxUi& { return frame(V3OptionsDlg::GetInstance()); }},
            {"settings", [&]() -> BoxUi& { return frame(V3_SettingsDlg::GetInstance()); }},
            {"chat window",
             []() -> BoxUi& {
                 V3_ChatDlg& w = V3_ChatDlg::GetInstance();
                 if (!w.IsVisible()) w.Toggle();
                 return w;
             }},
            {"trade",
             []() -> BoxUi& {
                 V3_TradeDlg& w = V3_TradeDlg::GetInstance();
                 if (!w.IsVisible()) w.Open();
                 return w;
             }},
            {"game-master panel",
             []() -> BoxUi& {
                 V3_GMDlg& w = V3_GMDlg::GetInstance();
                 w.ShowPage(true, 0, 0);
                 return w;
             }},
            {"world map (Ctrl+W)",
             []() -> BoxUi& {
                 V3_DisplaySpecialDlg& w = V3_DisplaySpecialDlg::GetInstance();
                 w.OnWorldMapHotkey();
                 return w;
             }},
            {"help book (F1)", nullptr,
             [&]() -> BoxUi* { return scene.OpenHelpBook(1) ? &V3_DisplayHelpDlg::GetInstance() : nullptr; }},
            {"large map (Tab)",
             []() -> BoxUi& {
                 V3_Discovery& w = V3_Discovery::GetInstance();
                 if (!w.IsVisible()) w.Toggle();
                 return w;
             }},
            {"item information (right click on an item)", nullptr,
             [&]() -> BoxUi* {
                 return scene.OpenItemInformation(kDemoPotionId) ? &V3_ItemInfoDlg::GetInstance() : nullptr;
             }},
        };
        std::vector<std::string> faults;
        for (const Opening& o : openings) {
            SCOPED_TRACE(o.window);
            BoxUi* window = nullptr;
            if (o.openInScene) {
                window = o.openInScene();
                ASSERT_NE(window, nullptr) << scene.Error();
            } else {
                ASSERT_TRUE(scene.Act([&] { window = &o.open(); }));
            }
            ASSERT_TRUE(window->IsVisible()) << o.window << " did not open";
            scene.DrawFrame();  // pictures load when first drawn
            Walk(*window, o.window, faults);
            CheckInsideTheView(*window, o.window, faults);
            if (window == &V3_StatsDlg::GetInstance()) CheckSheetValues(V3_StatsDlg::GetInstance(), faults);
            const bool hud = window == &V3_MainBarDlg::GetInstance() || window == &V3_LifeDlg::GetInstance() ||
                             window == &V3_Radar::GetInstance() || window == &V3_ChatLogDlg::GetInstance() ||
                             window == &V3_EffectStatusDlg::GetInstance();
            if (!hud) {
                ASSERT_TRUE(scene.Act([&] { window->Hide(); }));
            }
        }

        // The words of the chat line: what the test server opens for each, every window and question
        // that came up walked as above, then closed.
        RootBoxUI& root = RootBoxUI::GetInstance();
        auto openWindows = [&root] {
            std::vector<BoxUi*> open;
            CriticalSectionLock hold(root.GetLock());
            if (BoxUi* modal = GetModalBox()) open.push_back(modal);
            for (GameUi* child : root.Children()) {
                auto* box = dynamic_cast<BoxUi*>(child);
                if (box && box->IsVisible() && !box->IsDrawnByRoot() && box != GetModalBox()) open.push_back(box);
            }
            return open;
        };
        auto closeAll = [&] {
            for (int round = 0; round < 4 && !openWindows().empty(); ++round)
                ASSERT_TRUE(scene.Act([&] {
                    for (BoxUi* w : openWindows()) w->Hide();
                }));
            // The arena's score bar, a window of the HUD the arena opens beside its queue.
            ASSERT_TRUE(scene.Act([] { V3_ArenePointsDlg::GetInstance().Hide(); }));
        };
        closeAll();
        for (const char* word : demowords::kOpeningWords) {
            SCOPED_TRACE(word);
            ASSERT_TRUE(scene.Say(word)) << scene.Error();
            scene.DrawFrame();
            std::vector<BoxUi*> opened = openWindows();
            EXPECT_FALSE(opened.empty()) << "\"" << word << "\" opened nothing";
            scene.DrawFrame();  // pictures load when first drawn
            for (BoxUi* w : opened) {
                if (!w->IsVisible()) continue;  // hidden by the one in front at the frame
                Walk(*w, std::string("\"") + word + "\" window", faults);
                CheckInsideTheView(*w, std::string("\"") + word + "\" window", faults);
            }
            if (std::string(word) == "arena") Walk(V3_ArenePointsDlg::GetInstance(), "arena score bar", faults);
            closeAll();
        }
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
    MORVANE_REQUIRE_PREREQUISITE(FontsInstalled(), "the DejaVu fonts are not installed");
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

}  // namespace
