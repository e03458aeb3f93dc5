// Where the windows open: a gui.ini saved for a larger screen, or edited by hand, may hold places
// off the view; every window with a saved place opens inside the view all the same, and one
// already inside stays where it was put.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/chests/V3_ChestDlg.h"
#include "Interface/chests/V3_ChestNewDlg.h"
#include "Interface/gm/V3_GMDlg.h"
#include "Interface/hud/V3_Discovery.h"
#include "Interface/hud/V3_EffectStatusDlg.h"
#include "Interface/hud/V3_GroupOSDlg.h"
#include "Interface/hud/V3_LifeDlg.h"
#include "Interface/hud/V3_MainBarDlg.h"
#include "Interface/hud/V3_Radar.h"
#include "Interface/hud/V3_TMIOldDlg.h"
#include "Interface/hud/V3_TargetDlg.h"
#include "Interface/items/V3_AHDlg.h"
#include "Interface/items/V3_BuyDlg.h"
#include "Interface/items/V3_InvDlg.h"
#include "Interface/items/V3_ItemInfoDlg.h"
#include "Interface/items/V3_TradeDlg.h"
#include "Interface/items/V3_VolDlg.h"
#include "Interface/social/V3_Arene1WaitDlg.h"
#include "Interface/social/V3_GuildListDlg.h"
#include "core/Global.h"
#include "tests/Interface/CharacterWindowSupport.h"

namespace {

class OpeningPlaceTest : public CharacterWindowTest {
protected:
    void SetUp() override {
        CharacterWindowTest::SetUp();
        Global::GetInstance().SetViewSize(kViewWidth, kViewHeight);
        CharacterOptions::Instance().SetHpTargetBar(1);
    }
    void TearDown() override {
        for (const Window& w : Windows()) w.window().Hide();
        WindowLayout::Instance().ResetToDefaults();
        CharacterWindowTest::TearDown();
    }

    // Every saved place at (x, y), written to gui.ini and read back as at the next start.
    static void SaveLayoutAt(int32_t x, int32_t y) {
        WindowLayout& layout = WindowLayout::Instance();
        for (int p = 0; p < WindowLayout::kPosCount; ++p) layout.SetPos(WindowLayout::Pos(p), x, y);
        layout.SetChatLogRect(x, y, WindowLayout::kDefaultChatLogWidth, WindowLayout::kDefaultChatLogHeight);
        ASSERT_TRUE(layout.Save());
        layout.Load();
    }

    struct Window {
        const char* name;
        std::function<BoxUi&()> window;
        std::function<void()> open;
    };
    static std::vector<Window> Windows() {
        return {
            {"inventory", []() -> BoxUi& { return V3_InvDlg::GetInstance(); },
             [] { V3_InvDlg::GetInstance().Toggle(); }},
            {"character sheet", []() -> BoxUi& { return V3_StatsDlg::GetInstance(); },
             [] { V3_StatsDlg::GetInstance().Toggle(); }},
            {"options", []() -> BoxUi& { return V3OptionsDlg::GetInstance(); },
             [] { V3OptionsDlg::GetInstance().Toggle(); }},
            {"trade", []() -> BoxUi& { return V3_TradeDlg::GetInstance(); }, [] { V3_TradeDlg::GetInstance().Open(); }},
            {"merchant", []() -> BoxUi& { return V3_BuyDlg::GetInstance(); },
             [] { V3_BuyDlg::GetInstance().Toggle(0); }},
            {"item information", []() -> BoxUi& { return V3_ItemInfoDlg::GetInstance(); },
             [] { V3_ItemInfoDlg::GetInstance().Toggle(); }},
            {"auction house", []() -> BoxUi& { return V3_AHDlg::GetInstance(); },
             [] { V3_AHDlg::GetInstance().Toggle(); }},
            {"steal", []() -> BoxUi& { return V3_VolDlg::GetInstance(); }, [] { V3_VolDlg::GetInstance().Toggle(); }},
            {"chest", []() -> BoxUi& { return V3_ChestDlg::GetInstance(); },
             [] { V3_ChestDlg::GetInstance().Toggle(); }},
            {"list chest", []() -> BoxUi& { return V3_ChestNewDlg::GetInstance(); },
             [] { V3_ChestNewDlg::GetInstance().Toggle(); }},
            {"guild list", []() -> BoxUi& { return V3_GuildListDlg::GetInstance(); },
             [] { V3_GuildListDlg::GetInstance().Toggle(); }},
            {"role-play", []() -> BoxUi& { return V3_InteractionRPDlg::GetInstance(); },
             [] { V3_InteractionRPDlg::GetInstance().Toggle(); }},
            {"arena queue", []() -> BoxUi& { return V3_Arene1WaitDlg::GetInstance(); },
             [] { V3_Arene1WaitDlg::GetInstance().Open(); }},
            {"arena score", []() -> BoxUi& { return V3_ArenePointsDlg::GetInstance(); },
             [] { V3_ArenePointsDlg::GetInstance().Open(); }},
            {"chat window", []() -> BoxUi& { return V3_ChatDlg::GetInstance(); },
             [] { V3_ChatDlg::GetInstance().Open(); }},
            {"game-master panel", []() -> BoxUi& { return V3_GMDlg::GetInstance(); },
             [] { V3_GMDlg::GetInstance().ShowPage(true, 0, 0); }},
            {"life", []() -> BoxUi& { return V3_LifeDlg::GetInstance(); }, [] { V3_LifeDlg::GetInstance().Open(); }},
            {"target", []() -> BoxUi& { return V3_TargetDlg::GetInstance(); },
             [] { V3_TargetDlg::GetInstance().Open(); }},
            {"old map", []() -> BoxUi& { return V3_TMIOldDlg::GetInstance(); },
             [] { V3_TMIOldDlg::GetInstance().Open(); }},
            {"radar", []() -> BoxUi& { return V3_Radar::GetInstance(); }, [] { V3_Radar::GetInstance().Open(); }},
            {"large map", []() -> BoxUi& { return V3_Discovery::GetInstance(); },
             [] { V3_Discovery::GetInstance().Toggle(); }},
            {"party display", []() -> BoxUi& { return V3_GroupOSDlg::GetInstance(); },
             [] { V3_GroupOSDlg::GetInstance().Open(); }},
            {"active effects", []() -> BoxUi& { return V3_EffectStatusDlg::GetInstance(); },
             [] { V3_EffectStatusDlg::GetInstance().Open(); }},
            {"main bar", []() -> BoxUi& { return V3_MainBarDlg::GetInstance(); },
             [] { V3_MainBarDlg::GetInstance().Open(); }},
            {"chat log", []() -> BoxUi& { return V3_ChatLogDlg::GetInstance(); },
             [] {
                 V3_ChatLogDlg::GetInstance().ApplySettings(0);
                 V3_ChatLogDlg::GetInstance().Show(true, false);
             }},
        };
    }

    static constexpr int32_t kViewWidth = 1024, kViewHeight = 768;
};

TEST_F(OpeningPlaceTest, EveryWindowOpensInsideTheViewWhateverTheSavedLayoutSays) {
    const struct {
        const char* what;
        int32_t x, y;
    } layouts[] = {
        {"past the right and bottom edges", 5000, 4000},
        {"left of the view", -3000, 100},
        {"just over the right edge", kViewWidth - 10, kViewHeight - 10},
    };
    for (const auto& l : layouts) {
        SaveLayoutAt(l.x, l.y);
        for (const Window& w : Windows()) {
            SCOPED_TRACE(std::string(w.name) + ", " + l.what);
            BoxUi& window = w.window();
            window.Hide();
            w.open();
            ASSERT_TRUE(window.IsVisible());
            const UIRect r = window.GetRect();
            EXPECT_GE(r.left, 0);
            EXPECT_GE(r.top, 0);
            EXPECT_LE(r.right, kViewWidth);
            EXPECT_LE(r.bottom, kViewHeight);
            window.Hide();
        }
    }
}

TEST_F(OpeningPlaceTest, AWindowInsideTheViewOpensWhereItWasPut) {
    SaveLayoutAt(40, 30);
    for (const char* name : {"inventory", "chat window", "game-master panel", "life", "party display"}) {
        for (const Window& w : Windows()) {
            if (std::string(w.name) != name) continue;
            SCOPED_TRACE(name);
            w.window().Hide();
            w.open();
            EXPECT_EQ(w.window().GetRect().left, 40);
            EXPECT_EQ(w.window().GetRect().top, 30);
            w.window().Hide();
        }
    }
}

}  // namespace
