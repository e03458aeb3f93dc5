// Every window of the program, opened once and fresh the way its key or the server opens it, shows
// its texts.
// The windows are built as start-up builds them, before the display and the fonts exist (the demo
// scene does so), in a process of the test's own: the windows live as long as the process, and a
// window an earlier test built or opened would not be fresh. Each text control of an opened window
// that holds a text must draw in its rectangle: the frame there differs from the frame drawn with
// that control hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/hud/V3_EffectStatusDlg.h"
#include "Interface/hud/V3_LifeDlg.h"
#include "Interface/hud/V3_MainBarDlg.h"
#include "Interface/hud/V3_Radar.h"
#include "Interface/options/V3_SettingsDlg.h"
#include "Interface/social/V3_ArenePointsDlg.h"
#include "app/wiring/Wiring.h"
#include "core/StringUtils.h"
#include "core/UserSettings.h"
#include "input/HotKey.h"
#include "input/HotKeyList.h"
#include "sprites/TextLabel.h"
#include "tests/Prerequisites.h"
#include "tests/game/DemoChatWords.h"
#include "tools/demodata/DemoData.h"
#include "tools/demoscene/DemoScene.h"
#include "ui/RootBoxUI.h"
#include "ui/StaticTextUI.h"
#include "ui/UiState.h"

namespace {

constexpr uint32_t kFreshWindowsHelpKey = 112;  // F1

bool FreshWindowsFontsInstalled() {
    return std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf") &&
           std::filesystem::exists(demodata::kStandInTypeface);
}

std::string FreshWindowsPlace(const UIRect& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// The shown text controls of a window that hold a text, depth first.
void CollectShownTexts(GameUi& e, std::vector<StaticTextUI*>& texts) {
    if (!e.IsVisible()) return;
    if (auto* text = dynamic_cast<StaticTextUI*>(&e)) {
        TextLabel* label = text->GetLabel();
        if (label && !IsBlank(label->GetText())) texts.push_back(text);
    }
    const std::deque<GameUi*> children = e.Children();
    for (GameUi* child : children) CollectShownTexts(*child, texts);
}

// The pixels inside `r` (cut to the frame) where the two frames differ.
size_t DifferingPixels(const demoscene::Image& a, const demoscene::Image& b, const UIRect& r) {
    size_t n = 0;
    for (int32_t y = std::max(0, r.top); y < std::min(a.height, r.bottom); ++y)
        for (int32_t x = std::max(0, r.left); x < std::min(a.width, r.right); ++x) {
            const size_t i = (size_t(y) * size_t(a.width) + size_t(x)) * 3;
            if (a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2]) ++n;
        }
    return n;
}

// Each text of the shown window draws in its rectangle.
void CheckTextsShow(demoscene::DemoScene& scene, BoxUi& window, const std::string& name,
                    std::vector<std::string>& faults, int& checked) {
    RootBoxUI& root = RootBoxUI::GetInstance();
    std::vector<StaticTextUI*> texts;
    {
        CriticalSectionLock hold(root.GetLock());
        CollectShownTexts(window, texts);
    }
    if (texts.empty()) return;
    scene.DrawFrame();
    const demoscene::Image shown = scene.Grab();
    for (StaticTextUI* text : texts) {
        {
            CriticalSectionLock hold(root.GetLock());
            text->Hide();
        }
        scene.DrawFrame();
        const demoscene::Image without = scene.Grab();
        std::string said;
        {
            CriticalSectionLock hold(root.GetLock());
            text->Unhide(false);
            said = text->GetLabel() ? text->GetLabel()->GetText() : std::string();
        }
        ++checked;
        if (DifferingPixels(shown, without, text->GetRect()) == 0)
            faults.push_back(name + " " + FreshWindowsPlace(text->GetRect()) + ": \"" + said +
                             "\" draws nothing in its rectangle");
    }
}

// The windows shown over the world that the root does not draw on its own.
std::set<BoxUi*> FreshWindowsOpen() {
    RootBoxUI& root = RootBoxUI::GetInstance();
    CriticalSectionLock hold(root.GetLock());
    std::set<BoxUi*> open;
    if (BoxUi* modal = GetModalBox()) open.insert(modal);
    for (GameUi* child : root.Children()) {
        auto* box = dynamic_cast<BoxUi*>(child);
        if (box && box->IsVisible() && !box->IsDrawnByRoot()) open.insert(box);
    }
    return open;
}

// The window keys of qyx.ini, named for the report.
const struct {
    int index;
    const char* window;
} kFreshWindowKeys[] = {
    {UserSettings::kInventoryHotkey, "inventory"},
    {UserSettings::kTradeHotkey, "trade"},
    {UserSettings::kCharacterHotkey, "character sheet"},
    {UserSettings::kSpellHotkey, "spell book"},
    {UserSettings::kMacroHotkey, "macros"},
    {UserSettings::kProfessionHotkey, "crafting"},
    {UserSettings::kChatterHotkey, "chat window"},
    {UserSettings::kGroupPlayHotkey, "party"},
    {UserSettings::kGuildHotkey, "guild"},
    {UserSettings::kOptionHotkey, "options"},
    {UserSettings::kSettingHotkey, "settings"},
    {UserSettings::kShowWorldMapHotkey, "world map"},
};

// The whole run, in the death test's own process; its exit code is the number of faults (each on
// standard error), or 100 and more when the run itself could not be made.
int RunFreshWindows() {
    demoscene::SceneOptions options;
    options.width = 1024;
    options.height = 768;
    demoscene::DemoScene scene(options);
    if (!scene.Ready() || !scene.Enter()) {
        std::fprintf(stderr, "the scene: %s\n", scene.Error().c_str());
        return 100;
    }
    std::vector<std::string> faults;
    int checked = 0;
    const std::pair<const char*, BoxUi*> hud[] = {
        {"main bar", &V3_MainBarDlg::GetInstance()},
        {"life", &V3_LifeDlg::GetInstance()},
        {"radar", &V3_Radar::GetInstance()},
        {"chat log", &V3_ChatLogDlg::GetInstance()},
        {"active effects", &V3_EffectStatusDlg::GetInstance()},
    };
    // What the entry opened: the HUD, and any window the character's saved state opens with it
    // (such a window is then closed, so that its key opens it).
    for (const auto& [name, window] : hud)
        if (window->IsVisible()) CheckTextsShow(scene, *window, name, faults, checked);
    for (BoxUi* window : FreshWindowsOpen()) {
        CheckTextsShow(scene, *window, "opened at the entry", faults, checked);
        if (!scene.Act([window] { window->Hide(); })) return 103;
    }

    startup::InstallInterfaceKeys();
    const UserSettings& settings = UserSettings::Instance();
    std::vector<std::pair<std::string, std::function<void()>>> presses;
    for (const auto& key : kFreshWindowKeys) {
        const uint8_t letter = settings.GetHotkey(key.index);
        presses.emplace_back(std::string(key.window) + " (Ctrl+" + char(letter) + ")",
                             [letter] { HotKeyList::Instance().Dispatch(HotKey::Make(letter, true, false, false)); });
    }
    presses.emplace_back("help book (F1)", [] {
        RootBoxUI::GetInstance().OnKeyDown(HotKey::Make(kFreshWindowsHelpKey, false, false, false));
    });
    bool settingsChecked = false;
    for (const auto& [name, press] : presses) {
        const std::set<BoxUi*> before = FreshWindowsOpen();
        if (!scene.Act(press)) {
            std::fprintf(stderr, "%s: the server's answers failed\n", name.c_str());
            return 101;
        }
        scene.DrawFrame();  // pictures load when first drawn
        std::vector<BoxUi*> opened;
        for (BoxUi* w : FreshWindowsOpen())
            if (!before.count(w)) opened.push_back(w);
        if (opened.empty()) faults.push_back(name + ": opened nothing");
        for (BoxUi* w : opened) {
            CheckTextsShow(scene, *w, name, faults, checked);
            settingsChecked = settingsChecked || w == &V3_SettingsDlg::GetInstance();
        }
        if (!scene.Act([&opened] {
                for (BoxUi* w : opened) w->Hide();
            }))
            return 102;
    }
    if (!settingsChecked) faults.push_back("the settings window was never opened");

    // The windows and questions the server opens: each word of the chat line that opens one, said
    // once; what came up is checked, then closed (a window may open another behind it).
    const auto closeAll = [&scene] {
        for (int round = 0; round < 4 && !FreshWindowsOpen().empty(); ++round)
            if (!scene.Act([] {
                    for (BoxUi* w : FreshWindowsOpen()) w->Hide();
                }))
                return false;
        // The arena's score bar, a window of the HUD the arena opens beside its queue.
        return scene.Act([] { V3_ArenePointsDlg::GetInstance().Hide(); });
    };
    if (!closeAll()) return 104;
    for (const char* word : demowords::kOpeningWords) {
        const std::string name = std::string("\"") + word + "\"";
        if (!scene.Say(word)) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), scene.Error().c_str());
            return 105;
        }
        scene.DrawFrame();  // pictures load when first drawn
        const std::set<BoxUi*> opened = FreshWindowsOpen();
        if (opened.empty()) faults.push_back(name + ": opened nothing");
        for (BoxUi* w : opened)
            if (w->IsVisible()) CheckTextsShow(scene, *w, name, faults, checked);
        if (std::string(word) == "arena")
            CheckTextsShow(scene, V3_ArenePointsDlg::GetInstance(), "arena score bar", faults, checked);
        if (!closeAll()) return 106;
    }
    for (const std::string& f : faults) std::fprintf(stderr, "%s\n", f.c_str());
    std::fprintf(stderr, "%d texts checked, %zu draw nothing\n", checked, faults.size());
    return int(std::min<size_t>(faults.size(), 99));
}

TEST(FreshWindows, EveryWindowOpenedFreshDrawsEachOfItsTexts) {
    MORVANE_REQUIRE_PREREQUISITE(FreshWindowsFontsInstalled(),
                                 "fonts-dejavu-core and fonts-dejavu-extra are not installed");
    // A process of its own, in which no window has been built yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const int faults = RunFreshWindows();
            std::fflush(stderr);
            std::_Exit(faults);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
