// The windows of the demo world's run, opened over a demo scene as the run opens them: every window
// the keys of the run command open and every window a word said in the chat line has the test
// server open, each drawn and handed to the test's visit.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Interface/character/V3_MacroDlg.h"
#include "Interface/character/V3_ProfessionDlg.h"
#include "Interface/character/V3_SpellDlg.h"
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
#include "Interface/items/V3_TradeDlg.h"
#include "Interface/options/V3OptionsDlg.h"
#include "Interface/options/V3_DisplayHelpDlg.h"
#include "Interface/options/V3_DisplaySpecialDlg.h"
#include "Interface/options/V3_SettingsDlg.h"
#include "Interface/social/V3_ArenePointsDlg.h"
#include "Interface/social/V3_GroupeDlg.h"
#include "Interface/social/V3_GuildDlg.h"
#include "Interface/windowkit/CharacterFrame.h"
#include "core/Locks.h"
#include "tests/game/DemoChatWords.h"
#include "tools/demodata/DemoData.h"
#include "tools/demoscene/DemoScene.h"
#include "ui/RootBoxUI.h"
#include "ui/UIRect.h"
#include "ui/UiState.h"

namespace demorun {

// The fonts the demo's windows draw with are on the machine.
inline bool FontsInstalled() {
    return std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf") &&
           std::filesystem::exists(demodata::kStandInTypeface);
}

// A rectangle as a fault names it: "(left,top)-(right,bottom)".
inline std::string Place(const UIRect& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// A potion the test server's character carries.
inline constexpr uint32_t kDemoPotionId = 6002;

struct Opening {
    const char* window;
    std::function<BoxUi&()> open;  // opens the window and answers it
    // Or: opens it through the scene, with the server's answers to its opening.
    std::function<BoxUi*()> openInScene = nullptr;
};

// What a window opened by the run looks like once drawn: its name for the report and whether it
// was opened by a word said in the chat line.
using WindowVisit = std::function<void(BoxUi& window, const std::string& name, bool byWord)>;

// Opens, as the run does, every window the keys of the run command open and every window a word
// said in the chat line has the test server open; each is drawn, visited, then closed (the HUD
// windows stay). Fails the test when one does not open.
inline void OpenTheRunsWindows(demoscene::DemoScene& scene, const WindowVisit& visit) {
    auto shown = [](auto& w) -> BoxUi& {
        if (!w.IsVisible()) w.Toggle();
        return w;
    };
    const Opening openings[] = {
        {"main bar", []() -> BoxUi& { return V3_MainBarDlg::GetInstance(); }},
        {"life", []() -> BoxUi& { return V3_LifeDlg::GetInstance(); }},
        {"radar", []() -> BoxUi& { return V3_Radar::GetInstance(); }},
        {"chat log", []() -> BoxUi& { return V3_ChatLogDlg::GetInstance(); }},
        {"active effects", []() -> BoxUi& { return V3_EffectStatusDlg::GetInstance(); }},
        {"inventory", [&]() -> BoxUi& { return shown(V3_InvDlg::GetInstance()); }},
        {"character sheet", nullptr,
         [&]() -> BoxUi* { return scene.OpenCharacterSheet() ? &V3_StatsDlg::GetInstance() : nullptr; }},
        {"spell book", [&]() -> BoxUi& { return shown(V3_SpellDlg::GetInstance()); }},
        {"macros", [&]() -> BoxUi& { return shown(V3_MacroDlg::GetInstance()); }},
        {"crafting", [&]() -> BoxUi& { return shown(V3_ProfessionDlg::GetInstance()); }},
        {"party", [&]() -> BoxUi& { return shown(V3_GroupeDlg::GetInstance()); }},
        {"guild", [&]() -> BoxUi& { return shown(V3_GuildDlg::GetInstance()); }},
        {"options", [&]() -> BoxUi& { return shown(V3OptionsDlg::GetInstance()); }},
        {"settings", [&]() -> BoxUi& { return shown(V3_SettingsDlg::GetInstance()); }},
        {"chat window", [&]() -> BoxUi& { return shown(V3_ChatDlg::GetInstance()); }},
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
        {"large map (Tab)", [&]() -> BoxUi& { return shown(V3_Discovery::GetInstance()); }},
        {"item information (right click on an item)", nullptr,
         [&]() -> BoxUi* {
             return scene.OpenItemInformation(kDemoPotionId) ? &V3_ItemInfoDlg::GetInstance() : nullptr;
         }},
    };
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
        visit(*window, o.window, false);
        const bool hud = window == &V3_MainBarDlg::GetInstance() || window == &V3_LifeDlg::GetInstance() ||
                         window == &V3_Radar::GetInstance() || window == &V3_ChatLogDlg::GetInstance() ||
                         window == &V3_EffectStatusDlg::GetInstance();
        if (!hud) {
            ASSERT_TRUE(scene.Act([&] { window->Hide(); }));
        }
    }

    // The words of the chat line: what the test server opens for each, every window and question
    // that came up visited, then closed.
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
            visit(*w, std::string("\"") + word + "\" window", true);
        }
        if (std::string(word) == "arena") visit(V3_ArenePointsDlg::GetInstance(), "arena score bar", true);
        closeAll();
    }
}

}  // namespace demorun
