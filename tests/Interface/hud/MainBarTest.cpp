// The main bar: its controls at both widths, the experience percentage, the Escape presets and the
// chat log's docking, the quit confirmation and its logout, the window buttons' requests, the
// emote picker above it, the chat line it hosts (placed with it, typed into through it, its
// drop-down answered through it, pastes), the server's prompts and question, typing keys through
// the window thread's key path into the prompts and the line. The chat line's own
// rules are tested in tests/Interface/chat/ChatLineTest.cpp.
#include "app/wiring/Wiring.h"
#include "Interface/hud/V3_MainBarDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Interface/character/V3_SpellDlg.h"
#include "Interface/chat/ChatLine.h"
#include "Interface/chat/ChatTyping.h"
#include "Interface/chat/V3_SmileDlg.h"
#include "Interface/chat/ChatWindowMessages.h"
#include "Interface/hud/MainBarExperience.h"
#include "Interface/hud/MainBarMacros.h"
#include "Interface/hud/MainBarMessages.h"
#include "Interface/hud/MainBarPresets.h"
#include "Interface/hud/MainBarPrompts.h"
#include "Interface/hud/MainBarQuestions.h"
#include "Interface/hud/PromptPaste.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Interface/options/V3_DisplayHelpDlg.h"
#include "Interface/options/V3_DisplaySpecialDlg.h"
#include "Interface/items/V3_ItemInfoDlg.h"
#include "Interface/options/V3OptionsDlg.h"
#include "Network/Comm.h"
#include "Interface/options/V3_SettingsDlg.h"
#include "ui/ButtonUi.h"
#include "Interface/social/V3_ArenePointsDlg.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/hud/V3_Discovery.h"
#include "Interface/character/V3_MacroDlg.h"
#include "Interface/chests/V3_ChestNewDlg.h"
#include "core/ProcessState.h"
#include "game/RenderFrame.h"
#include "core/Clock.h"
#include "sprites/TextLabel.h"
#include "tests/Interface/ChatTestSupport.h"
#include "tests/display/RecordingTextDevice.h"
#include "tests/ui/UiTestSupport.h"
#include "core/LocalizedTextTable.h"
#include "core/WindowEvents.h"
#include "game/VRKSocket.h"
#include "Interface/windowkit/Notices.h"
#include "tests/world/ViewFixture.h"
#include "world/VRKPlayer.h"

namespace {

using MainBarRequests = std::vector<std::vector<uint8_t>>;

class MainBarTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ResetChatWorld();
        Global::GetInstance().SetViewSize(1024, 768);
        guiPath_ = std::filesystem::temp_directory_path() / ("mainbar_gui_" + std::to_string(::getpid()) + ".ini");
        WindowLayout::Instance().UseFile([this] { return guiPath_.string(); });
        RecordUiSounds(sounds);
        CharacterOptions& o = CharacterOptions::Instance();
        o.SetShortMainBar(0);
        o.SetXpBar(0);
        o.SetCustomizableInterfaces(1);
        MainBarHooks hooks;
        hooks.openConfirm = [this](BoxUi* owner, const std::string& message, int yes, int no, int mode) {
            confirms.push_back({owner, message, yes, no, mode});
        };
        hooks.receivingRecently = [this] { return serverTalking; };
        hooks.postClose = [this](uint32_t code) { closes.push_back(code); };
        hooks.runLater = [this](uint32_t ms, std::function<void()> action) {
            later.push_back({ms, std::move(action)});
        };
        V3_MainBarDlg::SetHooks(hooks);
        ChatLineHooks lineHooks;
        lineHooks.comboVisible = [] { return false; };
        lineHooks.openCombo = [this](BoxUi* owner, const std::vector<std::string>& entries, int first, int32_t x,
                                     int32_t y) {
            comboOwner = owner;
            comboEntries = entries;
            comboFirstRow = first;
            comboAt = {x, y};
        };
        lineHooks.wallClockSeconds = [this] { return wallSeconds; };
        ChatLine::SetHooks(lineHooks);
        // No ordinary window stays open from another test.
        RootBoxUI& root = RootBoxUI::GetInstance();
        std::vector<GameUi*> open;
        {
            CriticalSectionLock hold(root.GetElementLock());
            for (GameUi* child : root.Children())
                if (child->IsVisible() &&
                    (child->GetHudRole() == HudRole::kNone || child->GetHudRole() == HudRole::kDiscovery))
                    open.push_back(child);
        }
        for (GameUi* w : open) w->Hide();
        // The HUD windows are known to the root as such (Escape counts only the others).
        startup::RegisterInterfaceWithRoot();
        bar().ApplySettings();
        line().ClearTargets();
        line().EnterChatMode();
        line().Edit().SetText("");  // nothing typed by a test before
        bar().Open();
    }
    void TearDown() override {
        CharacterOptions::Instance().SetShortMainBar(0);
        bar().ApplySettings();
        bar().OnComboResult(0, "");
        line().ClearTargets();
        line().EnterChatMode();
        // What the cases typed and the recipient they named: the line is the process's.
        line().Edit().SetText("");
        line().SetRecipient("");
        V3_SmileDlg::GetInstance().Hide();
        bar().Hide();
        V3_MainBarDlg::SetHooks({});
        ChatLine::SetHooks({});
        SetUiSoundHooks({});
        WindowLayout::Instance().UseFile(nullptr);
        std::filesystem::remove(guiPath_);
        UiTest::TearDown();
    }
    static V3_MainBarDlg& bar() { return V3_MainBarDlg::GetInstance(); }
    static ChatLine& line() { return ChatLine::GetInstance(); }
    void Type(const std::string& text) {
        for (char c : text) bar().OnChar(c);
    }
    void Enter(const std::string& text) {
        Type(text);
        bar().OnChar(13);
    }
    bool Key(uint32_t vk, bool ctrl = false, bool shift = false) {
        return bar().OnKeyDown(HotKey::Make(vk, ctrl, shift, false));
    }
    void RunLater() {
        auto pending = std::move(later);
        later.clear();
        for (auto& p : pending) p.second();
    }

    struct Confirm {
        BoxUi* owner;
        std::string message;
        int yes, no, mode;
    };
    HeadlessView view{1024, 768};
    CaughtRequests caught;
    std::vector<std::string> sounds;
    std::vector<Confirm> confirms;
    BoxUi* comboOwner = nullptr;
    std::vector<std::string> comboEntries;
    int comboFirstRow = -1;
    UIPoint comboAt{};
    bool serverTalking = true;
    std::vector<uint32_t> closes;
    std::vector<std::pair<uint32_t, std::function<void()>>> later;
    int64_t wallSeconds = 1000;
    std::filesystem::path guiPath_;
};

// ---- layout ----

TEST_F(MainBarTest, ControlsSitAtTheirPlacesAndShiftWithTheShortBar) {
    for (int shift : {0, 72}) {
        SCOPED_TRACE(shift);
        CharacterOptions::Instance().SetShortMainBar(shift != 0);
        bar().ApplySettings();
        bar().MoveTo(100, 600);
        const int32_t x = 100, y = 600, w = shift ? 556 : 700;
        auto at = [&](int32_t l, int32_t t, int32_t r, int32_t b) {
            return UIRect(x + l - shift, y + t, x + r - shift, y + b);
        };
        EXPECT_EQ(bar().GetRect(), UIRect(x, y + 13, x + w, y + 85));
        EXPECT_EQ(bar().FullBackground().GetRect(), UIRect(x, y, x + w, y + 85)) << "backgrounds do not shift";
        EXPECT_EQ(bar().FullBackground().IsVisible(), shift == 0);
        EXPECT_EQ(bar().ShortBackground().IsVisible(), shift != 0);
        EXPECT_EQ(bar().LeftDragArea().GetRect(), UIRect(x, y, x + 80, y + 85)) << "nor the left drag area";
        EXPECT_EQ(bar().RightDragArea().GetRect(), UIRect(x + 620 - shift, y, x + w, y + 85));
        struct Case {
            GameUi* control;
            UIRect rect;
        } cases[] = {
            {&bar().HomeButton(), at(82, 44, 110, 72)},
            {&bar().ExitButton(), at(590, 44, 618, 72)},
            {&bar().ChatWindowButton(), at(598, 17, 617, 36)},
            {&line().SpeechModeButton(), at(82, 17, 101, 36)},
            {&line().ChannelListButton(), at(214, 16, 230, 36)},
            {&line().InputPatch(), at(228, 16, 230, 36)},
            {&line().Edit(), at(110, 19, 510, 36)},
            {&line().RecipientField(), at(110, 19, 226, 36)},
            {&line().ChannelName(), at(110, 19, 213, 36)},
            {&bar().MacroRow().PageNumber(), at(571, 51, 582, 62)},
            {&bar().MacroRow().PageUpButton(), at(566, 39, 581, 49)},
            {&bar().MacroRow().PageDownButton(), at(566, 64, 581, 74)},
            {&bar().ChatLogButton(), at(576, 16, 592, 36)},
            {&bar().QuestBookButton(), at(556, 16, 576, 36)},
            {&bar().EmoteButton(), at(536, 16, 556, 36)},
            {&bar().ArenaButton(), at(516, 16, 536, 36)},
            {&bar().Experience().Bar(), at(79, 75, 622, 82)},
            {&bar().Experience().Figure(), at(315, 75, 384, 82)},
            {&bar().MacroRow().Button(3, 11), at(530, 40, 564, 72)},
        };
        for (const Case& c : cases) EXPECT_EQ(c.control->GetRect(), c.rect);
        EXPECT_EQ(WindowLayout::Instance().MainBarRect(), bar().GetRect()) << "the bar publishes its place";
        EXPECT_EQ(WindowLayout::Instance().MainBarShortInset(), shift);
    }
}

TEST_F(MainBarTest, TheTopExperienceBarIsCentredInTheViewWhateverTheBarsPlace) {
    CharacterOptions::Instance().SetXpBar(1);
    for (int shortBar : {0, 1}) {
        CharacterOptions::Instance().SetShortMainBar(shortBar);
        bar().ApplySettings();
        bar().MoveTo(100 + 50 * shortBar, 600);
        CV2Sprite* sprite = bar().Experience().Bar().GetSprite();
        const int32_t w = sprite ? int32_t(uint16_t(sprite->GetWidth())) : 622 - 79;
        const int32_t left = (1024 - w) / 2;
        EXPECT_EQ(bar().Experience().Bar().GetRect(), UIRect(left, 5, left + w, 12)) << shortBar;
        EXPECT_EQ(bar().Experience().Fill().GetRect(), UIRect(left, 5, left + w, 12)) << shortBar;
        EXPECT_EQ(bar().Experience().Figure().GetRect(), UIRect(left + w / 2 - 39, 5, left + w / 2 + 39, 12))
            << shortBar;
    }
    CharacterOptions::Instance().SetXpBar(0);
    bar().MoveTo(100, 600);
    EXPECT_EQ(bar().Experience().Bar().GetRect(), UIRect(100 + 79 - 72, 675, 100 + 622 - 72, 682)) << "back on the bar";
}

// The bar hosts the chat line: the line's controls are children of the bar among its own, a mode
// change keeps the line on the bar's place, and typing and keys given to the bar reach the line.
TEST_F(MainBarTest, TheBarHostsTheChatLine) {
    std::vector<GameUi*> children;
    {
        CriticalSectionLock hold(bar().GetElementLock());
        children.assign(bar().Children().begin(), bar().Children().end());
    }
    const auto at = [&](GameUi* c) { return std::find(children.begin(), children.end(), c) - children.begin(); };
    // Front first: the page number, the line's controls from its name label back to its mode
    // buttons, then the chat window button.
    EXPECT_EQ(at(&line().ChannelName()), at(&bar().MacroRow().PageNumber()) + 1);
    EXPECT_EQ(at(&line().ChannelModeButton()), at(&line().ChannelName()) + 7);
    EXPECT_EQ(at(&bar().ChatWindowButton()), at(&line().ChannelModeButton()) + 1);

    CharacterOptions::Instance().SetShortMainBar(1);
    bar().ApplySettings();
    bar().MoveTo(100, 600);
    line().SetMode(ChatLine::kChannelMode);
    EXPECT_EQ(line().Edit().GetRect(), UIRect(100 + 236 - 72, 619, 100 + 510 - 72, 636));
    line().SetMode(ChatLine::kChatMode);
    EXPECT_EQ(line().Edit().GetRect().left, 100 + 110 - 72);

    Type("hi");
    EXPECT_EQ(line().Edit().GetText(), "hi");
    EXPECT_TRUE(Key(kVkReturn));
    EXPECT_TRUE(caught.Take().empty()) << "Enter's key down sends nothing: its typed character does";
    EXPECT_TRUE(bar().OnChar(13));
    EXPECT_EQ(caught.Take().size(), 1u) << "Enter typed on the bar sends the line";
    EXPECT_TRUE(Key(kVkUp, true));
    EXPECT_EQ(line().Edit().GetText(), "hi") << "Ctrl+Up on the bar recalls it";
    EXPECT_TRUE(bar().OnChar(27)) << "Escape typed is swallowed";
    EXPECT_EQ(line().Edit().GetText(), "hi");
}

TEST_F(MainBarTest, ExperiencePercentageWithTwoDecimals) {
    struct Case {
        int64_t e, n, b;
        const char* text;
    } cases[] = {{500, 900, 500, "0.00 %"},  {900, 900, 500, "100.00 %"}, {700, 900, 500, "50.00 %"},
                 {600, 800, 500, "33.33 %"}, {500, 500, 500, "0.00 %"},   {0, 3000000000000LL, 0, "0.00 %"}};
    for (const Case& c : cases)
        EXPECT_EQ(MainBarExperience::Text(MainBarExperience::Percent(c.e, c.n, c.b)), c.text)
            << c.e << " " << c.n << " " << c.b;
}

TEST_F(MainBarTest, ExperienceOutsideTheLevelsRangeShowsItsFigureAndDrawsTheBarEmptyOrFull) {
    // Below the level's start the figure is negative, as the server's values give it.
    EXPECT_EQ(MainBarExperience::Text(MainBarExperience::Percent(1500, 16000, 9000)), "-107.14 %");
    VRKPlayer& p = VRKPlayer::Instance();
    bar().Open();
    for (int64_t e : {INT64_MAX, INT64_MIN, int64_t{-5}, int64_t{1} << 62}) {
        p.m_experience = e;
        p.m_experienceNext = 1;
        p.m_experienceLevelStart = 0;
        bar().Draw(nullptr);  // no conversion of a figure past any integer
    }
    p.m_experience = 0;
    p.m_experienceNext = 0;
    p.m_experienceLevelStart = 0;
}

TEST_F(MainBarTest, MovesOnlySidewaysInsideTheView) {
    WindowLayout::Instance().SetMainBarPos(100, 683);
    bar().Open();
    bar().BeginMove({150, 700});
    ASSERT_TRUE(bar().IsMoving());
    Mouse::SetPosition(150 + 2000, 100);
    bar().Draw(nullptr);
    EXPECT_EQ(bar().GetRect().left, 1024 - 700) << "stops at the right edge while drawing";
    EXPECT_EQ(bar().StoredPosition().x, 100) << "the stored place waits for the release";
    Mouse::SetPosition(150 - 40, 100);
    bar().EndMove();
    EXPECT_FALSE(bar().IsMoving());
    EXPECT_EQ(bar().StoredPosition().x, 60);
    EXPECT_EQ(WindowLayout::Instance().GetMainBarX(), 60);
    EXPECT_EQ(WindowLayout::Instance().GetMainBarY(), 768 - 85) << "y is always the view's bottom";
    CharacterOptions::Instance().SetCustomizableInterfaces(0);
    bar().BeginMove({10, 700});
    EXPECT_FALSE(bar().IsMoving());
}

// ---- Escape ----

void SetPreset(bool chatWindow, bool radar, bool hideMacros, bool xp, bool chatBar) {
    CharacterOptions& o = CharacterOptions::Instance();
    o.SetChatWindow(chatWindow);
    o.SetRadar(radar);
    o.SetHideMacroBar(hideMacros);
    o.SetXpBar(xp);
    o.SetChatBar(chatBar);
}

TEST_F(MainBarTest, EscapeStepsThroughTheEightPresets) {
    SetPreset(true, true, false, false, true);
    ASSERT_EQ(MainBarPresets::CurrentDisplayPreset(), 1);
    EXPECT_TRUE(bar().Presets().OnEscape());
    EXPECT_EQ(MainBarPresets::CurrentDisplayPreset(), 2);
    EXPECT_FALSE(CharacterOptions::Instance().GetChatWindow()) << "preset 2 hides the chat log";
    std::vector<int> seen;
    for (int i = 0; i < 7; ++i) {
        bar().Presets().OnEscape();
        seen.push_back(MainBarPresets::CurrentDisplayPreset());
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 4, 5, 6, 7, 0, 1})) << "eight presses come back";
    SetPreset(false, false, false, false, false);
    EXPECT_EQ(MainBarPresets::CurrentDisplayPreset(), 0) << "a combination outside the table counts as 0";
    bar().Presets().OnEscape();
    EXPECT_EQ(MainBarPresets::CurrentDisplayPreset(), 1);
    SetPreset(false, true, true, true, false);
    bar().Presets().OnEscape();
    EXPECT_FALSE(bar().Experience().Bar().IsVisible()) << "preset 7 to 0 turns the top experience bar off";
    SetPreset(false, true, true, false, true);
    bar().Presets().OnEscape();
    EXPECT_TRUE(bar().Experience().Bar().IsVisible()) << "preset 5 to 6 turns it on again";
    EXPECT_TRUE(bar().Experience().Figure().outline);
    SetPreset(false, false, false, false, false);
}

TEST_F(MainBarTest, EscapeOpensTheBarAgainInThePresetsPlaces) {
    bar().Open();
    SetPreset(false, true, true, false, true);  // 5 -> 6 turns the top experience bar on
    bar().Hide();
    ASSERT_TRUE(bar().Presets().OnEscape());
    EXPECT_TRUE(bar().IsVisible()) << "the bar opens again";
    EXPECT_EQ(bar().Experience().Bar().GetRect().top, 5) << "the experience bar is placed at the top of the view";
    SetPreset(false, false, false, false, false);
}

// Hiding the macro row puts the bar that row's height lower, the row below the view's edge; a
// docked chat log goes along and the notices stand on the bar's top, through the Escape presets
// with the row hidden (4 to 0) and shown again (1).
TEST_F(MainBarTest, HidingTheMacroRowLowersTheBarTheDockedLogAndTheNotices) {
    WindowLayout& layout = WindowLayout::Instance();
    SetPreset(false, false, false, false, true);  // preset 3: the macro row shown
    layout.SetMainBarPos(162, 683);
    bar().Open();
    layout.SetChatLogRect(300, 597, 200, 100);  // docked on the bar
    const auto noticeBottom = [] {
        return render::ComputeNoticeLayout(0, 0, false, CharacterOptions::Instance().GetHideMacroBar() != 0, 768)
            .bottom;
    };
    ASSERT_EQ(bar().GetRect().top, 696);
    struct Step {
        int preset;
        int32_t barTop;
    };
    const Step steps[] = {{4, 743}, {5, 743}, {6, 743}, {7, 743}, {0, 743}, {1, 696}};
    for (const Step& step : steps) {
        ASSERT_TRUE(bar().Presets().OnEscape());
        ASSERT_EQ(MainBarPresets::CurrentDisplayPreset(), step.preset);
        EXPECT_EQ(bar().GetRect().top, step.barTop) << "preset " << step.preset;
        EXPECT_EQ(bar().GetRect().bottom, 768 + (step.barTop - 696)) << "preset " << step.preset;
        EXPECT_EQ(layout.GetChatLogY() + layout.GetChatLogHeight(), step.barTop + 1)
            << "preset " << step.preset << ": the docked log on the bar's top";
        EXPECT_EQ(noticeBottom(), step.barTop) << "preset " << step.preset << ": the notices on the bar's top";
    }
    SetPreset(false, false, false, false, false);
}

TEST_F(MainBarTest, EscapeWithAnOpenWindowChangesNothing) {
    SetPreset(true, true, false, false, true);
    for (BoxUi* open : std::initializer_list<BoxUi*>{&V3_Discovery::GetInstance(), &V3_ItemInfoDlg::GetInstance()}) {
        open->Show(false, false);
        EXPECT_FALSE(bar().Presets().OnEscape());
        EXPECT_EQ(MainBarPresets::CurrentDisplayPreset(), 1);
        open->Hide();
    }
}

TEST_F(MainBarTest, ChatLogDockingFollowsTheBarsLayout) {
    WindowLayout& layout = WindowLayout::Instance();
    CharacterOptions::Instance().SetHideMacroBar(0);
    layout.SetMainBarPos(100, 683);
    bar().Open();
    // Layout: x1 = 208, x2 = 692, the dock line at 697; the bar's rectangle starts at 696.
    struct Case {
        int32_t x, y, w, h;
        bool docked;
    } cases[] = {
        {300, 697 - 100, 200, 100, true},   // inside the span on the dock line
        {300, 682 - 100, 200, 100, false},  // 14 above the bar's top, above the band
        {150, 710 - 100, 100, 100, false},  // in the band, left of the span, neither end close
        {200, 710 - 100, 600, 100, true},   // left end within 15 of the span's
        {600, 710 - 100, 100, 100, true},   // right end 700 within 15 of 692
        {300, 710 - 100, 200, 100, true},   // in the band inside the span
        {300, 712 - 100, 200, 100, false},  // below the band and 16 from the bar's top
        {150, 709 - 100, 100, 100, true},   // outside the span but within 14 of the bar's top
    };
    for (const Case& c : cases) {
        layout.SetChatLogRect(c.x, c.y, c.w, c.h);
        EXPECT_EQ(bar().Presets().IsChatLogDocked(), c.docked) << c.x << " " << c.y + c.h << " " << c.w;
    }
    // A docked log moves 47 pixels with the macro row.
    SetPreset(false, false, false, false, true);  // 3 -> 4 hides the macro row
    layout.SetChatLogRect(300, 597, 200, 100);
    ASSERT_TRUE(bar().Presets().OnEscape());
    EXPECT_EQ(layout.GetChatLogY(), 597 + 47);
    SetPreset(false, false, false, false, false);
}

// ---- requests ----

// The emote button opens the picker above the bar (left by the short bar's shift), answering the
// bar; a second press hides it.
TEST_F(MainBarTest, TheEmoteButtonOpensThePickerAboveTheBar) {
    V3_SmileDlg& picker = V3_SmileDlg::GetInstance();
    for (int shift : {0, 72}) {
        SCOPED_TRACE(shift);
        CharacterOptions::Instance().SetShortMainBar(shift != 0);
        bar().ApplySettings();
        const UIPoint b = bar().StoredPosition();
        bar().EmoteButton().GetEvent()->LeftClicked();
        ASSERT_TRUE(picker.IsVisible());
        EXPECT_EQ(picker.GetOwner(), &bar());
        EXPECT_EQ(picker.GetRect().left, b.x + 216 - shift);
        EXPECT_EQ(picker.GetRect().top, b.y - 176);
        picker.Cell(0, 1).GetEvent()->LeftClicked();
        EXPECT_EQ(caught.Take(), (MainBarRequests{Bytes().U16(159).U16(2).b})) << "the bar sends the emote";
        EXPECT_FALSE(picker.IsVisible());
        bar().EmoteButton().GetEvent()->LeftClicked();
        bar().EmoteButton().GetEvent()->LeftClicked();
        EXPECT_FALSE(picker.IsVisible());
    }
}

TEST_F(MainBarTest, QuitConfirmationLogsOutAndClosesWhenTheServerIsSilent) {
    bar().ExitButton().GetEvent()->LeftClicked();
    ASSERT_EQ(confirms.size(), 1u);
    EXPECT_EQ(confirms[0].owner, &bar());
    EXPECT_EQ(confirms[0].mode, MainBarQuestions::kQuitConfirm);
    EXPECT_EQ(confirms[0].yes, 927);
    bar().OnConfirmResult(false, MainBarQuestions::kQuitConfirm);
    EXPECT_TRUE(later.empty());
    for (bool talking : {true, false}) {
        serverTalking = talking;
        sounds.clear();
        bar().OnConfirmResult(true, MainBarQuestions::kQuitConfirm);
        EXPECT_EQ(sounds, std::vector<std::string>{"Equip"});
        EXPECT_TRUE(caught.Take().empty()) << "the logout waits for the timer";
        ASSERT_EQ(later.size(), 1u);
        EXPECT_EQ(later[0].first, 10u);
        RunLater();
        const MainBarRequests logout{{0x00, 0x14}};
        EXPECT_EQ(caught.Take(), logout);
        const std::vector<uint32_t> expectedCloses = talking ? std::vector<uint32_t>{} : std::vector<uint32_t>{0x6969};
        EXPECT_EQ(closes, expectedCloses);
        closes.clear();
    }
    bar().AskExit(&bar());
    EXPECT_EQ(confirms.size(), 2u);
}

TEST_F(MainBarTest, TheWindowsCloseAsksNothingWhileAMandatoryPromptIsOpen) {
    bool mandatory = true;
    MainBarHooks hooks;
    hooks.openConfirm = [this](BoxUi* owner, const std::string& message, int yes, int no, int mode) {
        confirms.push_back({owner, message, yes, no, mode});
    };
    hooks.mandatoryPromptOpen = [&] { return mandatory; };
    V3_MainBarDlg::SetHooks(hooks);
    BoxUi& owner = V3_AskValueDlg::GetInstance();
    bar().AskExit(&owner);
    EXPECT_TRUE(confirms.empty());
    bar().ExitButton().GetEvent()->LeftClicked();
    EXPECT_EQ(confirms.size(), 1u) << "the exit button does not look at the prompt";
    mandatory = false;
    bar().AskExit(&owner);
    ASSERT_EQ(confirms.size(), 2u);
    EXPECT_EQ(confirms[1].owner, &owner) << "the answer goes to the box that asked";
    EXPECT_EQ(confirms[1].mode, MainBarQuestions::kQuitConfirm);
    EXPECT_EQ(confirms[1].message, LocalizedTextTable::Get(926));
}

TEST_F(MainBarTest, ButtonsSendTheirRequests) {
    bar().OnSmileResult(42);
    bar().QuestBookButton().GetEvent()->LeftClicked();
    V3_ArenePointsDlg::GetInstance().SetScores(0x01020304, 0xA0B0C0D0, 0, 0, 0, 0);
    bar().ArenaButton().GetEvent()->LeftClicked();
    EXPECT_EQ(caught.Take(), (MainBarRequests{Bytes().U16(159).U16(42).b, Bytes().U16(184).b,
                                              Bytes().U16(231).U32(0x01020304).U32(0xA0B0C0D0).b}));
}

TEST_F(MainBarTest, HomeOpensTheLastTabbedWindowAndTheChatLogButtonFlipsTheLog) {
    struct Case {
        int tab;
        BoxUi* window;
    } cases[] = {{0, &V3_StatsDlg::GetInstance()},
                 {6, &V3_MacroDlg::GetInstance()},
                 {9, &V3_StatsDlg::GetInstance()},
                 {-4, &V3_StatsDlg::GetInstance()}};
    for (const Case& c : cases) {
        WindowLayout::Instance().SetOptionTab(c.tab);
        ASSERT_FALSE(c.window->IsVisible()) << c.tab;
        bar().HomeButton().GetEvent()->LeftClicked();
        EXPECT_TRUE(c.window->IsVisible()) << c.tab;
        c.window->Hide();
    }
    CharacterOptions& o = CharacterOptions::Instance();
    V3_ChatLogDlg& log = V3_ChatLogDlg::GetInstance();
    const bool was = o.GetChatWindow();
    for (int press = 0; press < 2; ++press) {
        const bool before = o.GetChatWindow();
        bar().ChatLogButton().GetEvent()->LeftClicked();
        EXPECT_EQ(bool(o.GetChatWindow()), !before);
        EXPECT_EQ(log.IsVisible(), !before);
    }
    o.SetChatWindow(was);
}

// ---- pasting ----

TEST_F(MainBarTest, APasteGoesToAShownPromptElseIntoTheShownBarsChatLine) {
    struct Case {
        const char* what;
        bool promptOpen, barShown;
        int target;
        const char* line;
    } cases[] = {
        {"the bar alone", false, true, 3, "Tess"},
        {"a text prompt over the bar", true, true, 1, ""},
        {"the bar hidden (not in the world)", false, false, 0, ""},
    };
    for (const Case& c : cases) {
        line().Edit().SetText("");
        if (c.promptOpen) bar().Prompts().Open(157);
        if (!c.barShown) bar().Hide();
        {
            CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
            EXPECT_EQ(FeedPaste("Tess", PromptPasteTargets()), c.target) << c.what;
        }
        EXPECT_EQ(line().Edit().GetText(), c.line) << c.what;
        if (c.promptOpen) {
            EXPECT_EQ(V3_AskValueDlg::GetInstance().GetFirstText(), "Tess");
            V3_AskValueDlg::GetInstance().Hide();
            BoxUi::ClearModalBox();
        }
        if (!c.barShown) bar().Open();
    }
    EXPECT_TRUE(caught.Take().empty()) << "a paste sends nothing";
}

TEST_F(MainBarTest, APasteIsTypedIntoTheFieldThatHasTheTypingAndSendsNothing) {
    ManualClock clock(1000);
    PasteGate gate(clock);
    const auto text = gate.Take(std::string(300, 'w') + "\r\n/Mira second line");
    ASSERT_TRUE(text);
    {
        CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
        EXPECT_EQ(FeedPaste(*text, PromptPasteTargets()), 3);
    }
    EXPECT_EQ(line().Edit().GetText(), std::string(PasteGate::kMaxChars, 'w')) << "the first line only, cut";
    EXPECT_TRUE(caught.Take().empty()) << "the line waits for Enter";

    // In page mode a press on the name field gives it the typing, and the paste with it.
    line().Edit().SetText("hi");
    line().SetRecipient("");
    line().EnterPageMode();
    const UIRect name = line().RecipientField().GetRect();
    bar().LeftButtonDown({name.left + 2, name.top + 2});
    ASSERT_EQ(bar().GetActiveChild(), &line().RecipientField()) << "the press goes through the bar";
    {
        CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
        FeedPaste("Mira", PromptPasteTargets());
    }
    EXPECT_EQ(line().GetRecipient(), "Mira");
    EXPECT_EQ(line().Edit().GetText(), "hi");
    bar().OnChar(13);
    Type(" there");
    EXPECT_EQ(line().Edit().GetText(), "hi there") << "Enter on the name field hands the typing back";
    EXPECT_TRUE(caught.Take().empty());
}

// The line's drop-down list opens from the bar's stored place and answers the bar, which passes
// the channel on to the line.
TEST_F(MainBarTest, TheChannelDropDownOpensAboveTheBarAndAnswersIt) {
    line().ClearTargets();
    for (int i = 0; i < 10; ++i) line().AddTarget("ch" + std::to_string(i), i & 1);
    line().OnComboResult(0, "ch9");
    line().ChannelListButton().GetEvent()->LeftClicked();
    EXPECT_EQ(comboFirstRow, 6);
    EXPECT_EQ(comboEntries.size(), 10u);
    const UIPoint expectedAt{bar().StoredPosition().x + 109, bar().StoredPosition().y - 128};
    EXPECT_EQ(comboAt, expectedAt);
    EXPECT_EQ(comboOwner, &bar());
    bar().OnComboResult(0, "ch4");
    EXPECT_EQ(line().GetChannel(), "ch4");
}

TEST_F(MainBarTest, PromptAnswersGoBackUnderTheAskingId) {
    const uint16_t ids[] = {157, 35, 54, 65, 91, 104};
    for (int mode = 0; mode < 6; ++mode) {
        bar().Prompts().Open(ids[mode]);
        EXPECT_EQ(V3_AskValueDlg::GetInstance().GetMode(), mode);
        EXPECT_EQ(V3_AskValueDlg::GetInstance().GetMaxLength(), 20u);
        V3_AskValueDlg::GetInstance().Hide();
        BoxUi::ClearModalBox();
    }
    const std::string twenty(20, 'z');
    bar().OnAskValueResult(true, 0, twenty.c_str(), "", HotKey{});
    bar().OnAskValueResult(true, 5, "ok", "", HotKey{});
    bar().OnAskValueResult(false, 1, "no", "", HotKey{});
    bar().OnAskValueResult(true, 6, "no", "", HotKey{});
    bar().OnAskValueResult(true, 2, nullptr, "", HotKey{});
    MainBarRequests sent = caught.Take();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], Bytes().U16(157).U8(20).Raw(twenty).b);
    EXPECT_EQ(sent[1], Bytes().U16(104).U8(2).Raw("ok").b);
}

TEST_F(MainBarTest, ServerQuestionAcceptedSends47ThenLater126) {
    bar().Questions().AcceptServerQuestion();
    EXPECT_EQ(caught.Take(), (MainBarRequests{Bytes().U16(47).b}));
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].first, 100u);
    RunLater();
    EXPECT_EQ(caught.Take(), (MainBarRequests{Bytes().U16(126).b}));
    bar().Questions().AskServerQuestion();
    ASSERT_EQ(confirms.size(), 1u);
    EXPECT_EQ(confirms[0].mode, MainBarQuestions::kServerQuestion);
    bar().OnConfirmResult(false, MainBarQuestions::kServerQuestion);
    EXPECT_TRUE(caught.Take().empty());
    bar().OnConfirmResult(true, MainBarQuestions::kServerQuestion);
    EXPECT_EQ(caught.Take(), (MainBarRequests{Bytes().U16(47).b}));
}

std::map<uint16_t, void (*)(VRKPacket&)> g_registered;
void Register(uint16_t id, void (*handler)(VRKPacket&)) { g_registered[id] = handler; }

TEST_F(MainBarTest, ServerMessagesOpenThePromptsAndAnswerTheQuestion) {
    g_registered.clear();
    RegisterMainBarHandlers(&Register);
    std::vector<uint16_t> ids;
    for (const auto& [id, handler] : g_registered) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<uint16_t>{35, 47, 54, 65, 83, 84, 91, 104, 157}));
    const uint16_t prompts[] = {157, 35, 54, 65, 91, 104};
    for (int mode = 0; mode < 6; ++mode) {
        VRKPacket none;
        ASSERT_TRUE(g_registered[prompts[mode]]);
        g_registered[prompts[mode]](none);
        EXPECT_TRUE(V3_AskValueDlg::GetInstance().IsVisible()) << prompts[mode];
        EXPECT_EQ(V3_AskValueDlg::GetInstance().GetMode(), mode) << prompts[mode];
        V3_AskValueDlg::GetInstance().Hide();
        BoxUi::ClearModalBox();
    }
    auto question = [](std::vector<uint8_t> body) {
        VRKPacket p(body.data(), body.size());
        g_registered[47](p);
    };
    question({0});
    EXPECT_TRUE(confirms.empty()) << "false accepts without asking";
    EXPECT_EQ(caught.Take(), (MainBarRequests{Bytes().U16(47).b}));
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].first, 100u) << "the follow-up waits on a timer, not on the dispatcher";
    RunLater();
    EXPECT_EQ(caught.Take(), (MainBarRequests{Bytes().U16(126).b}));
    question({1});
    ASSERT_EQ(confirms.size(), 1u);
    EXPECT_EQ(confirms[0].mode, MainBarQuestions::kServerQuestion);
    EXPECT_TRUE(caught.Take().empty()) << "true asks first";
    EXPECT_ANY_THROW(question({}));
    EXPECT_EQ(confirms.size(), 1u) << "a question cut short asks nothing";
    EXPECT_TRUE(later.empty());
    EXPECT_TRUE(caught.Take().empty()) << "and accepts nothing";
}

TEST_F(MainBarTest, WithoutAHookTheDelayedRequestsComeFromTheBarsOwnTimer) {
    MainBarHooks hooks;
    hooks.receivingRecently = [] { return true; };
    hooks.postClose = [this](uint32_t code) { closes.push_back(code); };
    V3_MainBarDlg::SetHooks(hooks);
    MainBarRequests sent;
    auto waitFor = [&](size_t count) {
        for (int i = 0; i < 6000 && sent.size() < count; ++i) {
            for (auto& r : caught.Take()) sent.push_back(std::move(r));
            if (sent.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    bar().Questions().AcceptServerQuestion();
    waitFor(2);
    EXPECT_EQ(sent, (MainBarRequests{Bytes().U16(47).b, Bytes().U16(126).b}));
    sent.clear();
    bar().OnConfirmResult(true, MainBarQuestions::kQuitConfirm);
    waitFor(1);
    EXPECT_EQ(sent, (MainBarRequests{Bytes().U16(20).b}));
    EXPECT_TRUE(closes.empty()) << "the server still talks";
}

// The bar's own timer runs the later steps of an answer on its thread under the timer's lock. The
// answer comes as in the program: a click on the confirmation box, routed by the root under the UI
// lock, so the bar arms its timer with the UI lock held (UI lock, then timer lock). The later steps
// (the logout and the server's quietness, the question's follow-up request, the close message)
// take nothing of the UI: they run to their end while the clicking thread still holds the UI lock.
// One that took the UI lock would wait here for ever (under ThreadSanitizer: a lock-order
// inversion).
TEST_F(MainBarTest, TheBarsOwnTimerRunsTheLaterStepsOfAClickedAnswerUnderTheUiLock) {
    std::atomic<int> closed{0};
    // No hook for the server's quietness: the connection answers, as in the program (no message
    // came, so the logout also closes the window).
    MainBarHooks hooks;
    hooks.postClose = [&closed](uint32_t code) {
        if (code == MainBarQuestions::kQuitMarker) closed.fetch_add(1);
    };
    V3_MainBarDlg::SetHooks(hooks);
    Comm::Get().ResetReceiveTime();  // (messages handled by the tests before stamp it)
    MainBarRequests sent;
    // Up to ten seconds; a request sent just before `done` turned true is taken too.
    auto waitUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 2000; ++i) {
            const bool finished = done();
            for (auto& r : caught.Take()) sent.push_back(std::move(r));
            if (finished) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    RootBoxUI& root = RootBoxUI::GetInstance();
    for (int round = 1; round <= 2; ++round) {
        CriticalSectionLock clicking(root.GetLock());
        bar().OnConfirmResult(true, MainBarQuestions::kQuitConfirm);
        waitUntil([&] { return closed.load() >= round; });
        EXPECT_EQ(closed.load(), round) << "the logout's later step ran while the UI lock was held";
    }
    EXPECT_EQ(sent, (MainBarRequests{Bytes().U16(20).b, Bytes().U16(20).b}));
    sent.clear();
    {
        CriticalSectionLock clicking(root.GetLock());
        bar().OnConfirmResult(true, MainBarQuestions::kServerQuestion);
        waitUntil([&] { return sent.size() >= 2; });
    }
    EXPECT_EQ(sent, (MainBarRequests{Bytes().U16(47).b, Bytes().U16(126).b}));
    V3_MainBarDlg::SetHooks({});
}

}  // namespace

// Typing through the window thread's own key path: key downs and typed text as the window
// procedure hands them on, into the text prompt, the chest's search prompt and the bar's chat
// line; Backspace, Tab, Enter and Escape come from their key downs alone, past the same typing
// gates as every typed character (walking mode, Enter-to-chat mode).
namespace {

using TypingKeysRequests = std::vector<std::vector<uint8_t>>;

class TypingKeysTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ResetChatWorld();
        Global::GetInstance().SetViewSize(1024, 768);
        CharacterOptions& o = CharacterOptions::Instance();
        o.SetWasdModeEnabled(0);
        o.SetChatUseEnterKey(0);
        // Tab, which the cases type, opens the large map when the old radar is chosen.
        o.SetRadarOld(0);
        g_boChatTyping = false;
        ChatLineHooks lineHooks;
        lineHooks.comboVisible = [] { return false; };
        lineHooks.wallClockSeconds = [this] { return ++wallSeconds; };
        ChatLine::SetHooks(lineHooks);
        RootBoxUI& root = RootBoxUI::GetInstance();
        std::vector<GameUi*> open;
        {
            CriticalSectionLock hold(root.GetElementLock());
            for (GameUi* child : root.Children())
                if (child->IsVisible() && child->GetHudRole() == HudRole::kNone) open.push_back(child);
        }
        for (GameUi* w : open) w->Hide();
        startup::RegisterInterfaceWithRoot();
        line().EnterChatMode();
        line().Edit().SetText("");
        bar().Open();
        frontEndState = g_FrontEndState.load();
        g_FrontEndState = 25;
        GetClientState().inGame = 1;
        FrontEndKey::Instance().Clear();
    }
    void TearDown() override {
        GetClientState().inGame = 0;
        g_FrontEndState = frontEndState;
        FrontEndKey::Instance().Clear();
        CharacterOptions::Instance().SetWasdModeEnabled(0);
        CharacterOptions::Instance().SetCanUseWasd(0);
        CharacterOptions::Instance().SetChatUseEnterKey(0);
        g_boChatTyping = false;
        V3_AskValueDlg::GetInstance().Hide();
        V3_ChestNewDlg::GetInstance().Hide();
        line().Edit().SetText("");
        line().EnterChatMode();
        bar().Hide();
        ChatLine::SetHooks({});
        UiTest::TearDown();
    }
    static V3_MainBarDlg& bar() { return V3_MainBarDlg::GetInstance(); }
    static ChatLine& line() { return ChatLine::GetInstance(); }

    // A key down as the window procedure passes it on.
    static void Press(uint32_t vk) { startup::OnTypingKeyDown(vk, false, false, false); }
    // Each letter as the window system brings it: its key down, then its typed text.
    static void Type(const std::string& text) {
        for (char c : text) {
            Press(uint32_t(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
            startup::OnTypedText(std::string(1, c));
        }
    }
    // A speech request of the own character with the given text.
    static std::vector<uint8_t> Speech(const std::string& text) {
        return Bytes().U16(27).U8(0).U32(0x01020304).U32(0x0A0B0C0D).U32(0x00DCFF).Text(text).b;
    }

    CaughtRequests caught;
    int64_t wallSeconds = 1000;
    int8_t frontEndState = 0;
};

// Each field the player types into: how it opens, what it holds, and what its Enter answered.
struct TypingKeysField {
    const char* name;
    bool prompt;
    std::function<void()> open;
    std::function<std::string()> text;
    std::function<bool(const TypingKeysRequests&)> answered;
};

TEST_F(TypingKeysTest, BackspaceEscapeTabAndEnterReachEveryField) {
    V3_ChestNewDlg& chest = V3_ChestNewDlg::GetInstance();
    const TypingKeysField fields[] = {
        {"the server's text prompt", true, [] { bar().Prompts().Open(157); },
         [] { return V3_AskValueDlg::GetInstance().GetFirstText(); },
         [](const TypingKeysRequests& sent) { return sent == TypingKeysRequests{Bytes().U16(157).U8(2).Raw("ab").b}; }},
        {"the chest's search prompt", true, [&] { chest.ClickTab(15); },
         [] { return V3_AskValueDlg::GetInstance().GetFirstText(); },
         [&](const TypingKeysRequests& sent) { return sent.empty() && chest.SearchText() == "ab"; }},
        {"the main bar's chat line", false, [] {}, [] { return line().Edit().GetText(); },
         [](const TypingKeysRequests& sent) { return sent == TypingKeysRequests{Speech("ab")}; }},
    };
    for (const TypingKeysField& f : fields) {
        f.open();
        if (f.prompt) {
            ASSERT_TRUE(V3_AskValueDlg::GetInstance().IsVisible()) << f.name;
        }
        Type("abcd");
        EXPECT_EQ(f.text(), "abcd") << f.name;
        Press(kVkBackspace);
        Press(kVkBackspace);
        EXPECT_EQ(f.text(), "ab") << f.name << ": two Backspaces";
        Press(kVkEscape);
        EXPECT_EQ(f.text(), "ab") << f.name << ": Escape types nothing";
        if (f.prompt) {
            Press(kVkTab);
            EXPECT_EQ(f.text(), "ab") << f.name << ": Tab keeps the typing in the only field";
        }
        EXPECT_TRUE(caught.Take().empty()) << f.name << ": nothing before Enter";
        Press(kVkReturn);
        EXPECT_TRUE(f.answered(caught.Take())) << f.name << ": Enter answers what was typed";
        if (f.prompt) {
            EXPECT_FALSE(V3_AskValueDlg::GetInstance().IsVisible()) << f.name;
        }
        EXPECT_EQ(line().Edit().GetText(), "") << f.name;
        BoxUi::ClearModalBox();
    }
}

// With Enter-to-chat mode on and the typing off, an open prompt still takes what is typed on the
// keyboard, and Enter answers it with that text; the chat line behind gets nothing.
TEST_F(TypingKeysTest, APromptTakesTypingInEnterToChatModeWhileTheTypingIsOff) {
    V3_ChestNewDlg& chest = V3_ChestNewDlg::GetInstance();
    const TypingKeysField prompts[] = {
        {"the server's text prompt", true, [] { bar().Prompts().Open(157); },
         [] { return V3_AskValueDlg::GetInstance().GetFirstText(); },
         [](const TypingKeysRequests& sent) {
             return sent == TypingKeysRequests{Bytes().U16(157).U8(3).Raw("abc").b};
         }},
        {"the chest's search prompt", true, [&] { chest.ClickTab(15); },
         [] { return V3_AskValueDlg::GetInstance().GetFirstText(); },
         [&](const TypingKeysRequests& sent) { return sent.empty() && chest.SearchText() == "abc"; }},
    };
    CharacterOptions::Instance().SetChatUseEnterKey(1);
    for (const TypingKeysField& f : prompts) {
        g_boChatTyping = false;
        f.open();
        ASSERT_TRUE(V3_AskValueDlg::GetInstance().IsVisible()) << f.name;
        Type("abcd");
        Press(kVkBackspace);
        EXPECT_EQ(f.text(), "abc") << f.name;
        Press(kVkReturn);
        EXPECT_TRUE(f.answered(caught.Take())) << f.name << ": Enter answers what was typed";
        EXPECT_FALSE(V3_AskValueDlg::GetInstance().IsVisible()) << f.name;
        EXPECT_EQ(line().Edit().GetText(), "") << f.name;
        BoxUi::ClearModalBox();
    }
}

// A key capture takes Enter's key down as its OK and closes: the key has done its work, and
// its character does not go on to the chat line behind.
TEST_F(TypingKeysTest, EnterThatClosesAKeyCaptureSendsNoLine) {
    struct CaptureOwner final : BoxUi {
        void OnAskValueResult(bool ok, int, const char*, const char*, HotKey) override { answers += ok ? 1 : 0; }
        int answers = 0;
    } owner;
    V3_AskValueDlg& prompt = V3_AskValueDlg::GetInstance();
    line().Edit().SetText("hello");
    prompt.SetPrompt(true, HotKey{}, "Key", "", 100, 0);
    prompt.SetOwner(&owner);
    prompt.Open(0, false);
    owner.SetModalBox(&prompt);
    Press(kVkReturn);
    EXPECT_FALSE(prompt.IsVisible());
    EXPECT_EQ(owner.answers, 1) << "Enter is the capture's OK";
    EXPECT_TRUE(caught.Take().empty()) << "no line goes out";
    EXPECT_EQ(line().Edit().GetText(), "hello");
    prompt.SetOwner(nullptr);
}

// In page mode Tab (like Enter) on the name field hands the typing to the line; Enter pages.
TEST_F(TypingKeysTest, TabMovesFromThePageNameFieldToTheLine) {
    line().SetRecipient("");
    line().EnterPageMode();
    bar().SetActiveChild(&line().RecipientField());
    Type("mira");
    Press(kVkTab);
    Type("yo");
    EXPECT_EQ(line().GetRecipient(), "mira");
    EXPECT_EQ(line().Edit().GetText(), "yo");
    Press(kVkReturn);
    EXPECT_EQ(caught.Take(), TypingKeysRequests{Bytes().U16(29).Text("mira").Text("yo").b});
}

// While the player is not typing, walking mode and Enter-to-chat mode keep every character from
// the chat line, Enter and Backspace as well as letters.
TEST_F(TypingKeysTest, TheTypingGatesHoldBackEnterAndBackspace) {
    CharacterOptions& o = CharacterOptions::Instance();
    o.SetWasdModeEnabled(1);
    line().Edit().SetText("xy");
    Press(kVkBackspace);
    EXPECT_EQ(line().Edit().GetText(), "xy") << "walking mode: Backspace edits nothing";
    Press(kVkReturn);
    Press(kVkReturn);
    EXPECT_TRUE(caught.Take().empty()) << "walking mode: Enter sends nothing";
    EXPECT_EQ(line().Edit().GetText(), "xy");
    o.SetWasdModeEnabled(0);

    o.SetChatUseEnterKey(1);
    line().Edit().SetText("xy");
    ASSERT_FALSE(g_boChatTyping.load());
    Press(kVkBackspace);
    EXPECT_EQ(line().Edit().GetText(), "xy") << "Enter-to-chat mode, typing off: Backspace edits nothing";
    Press(kVkReturn);
    ASSERT_TRUE(g_boChatTyping.load()) << "Enter starts the typing";
    EXPECT_TRUE(caught.Take().empty()) << "the Enter that starts the typing sends nothing";
    EXPECT_EQ(line().Edit().GetText(), "xy");
    Press(kVkBackspace);
    EXPECT_EQ(line().Edit().GetText(), "x") << "while typing Backspace edits";
}

// In Enter-to-chat mode the Enter that ends the typing sends the line, once; the Enter that
// starts the typing again sends nothing.
TEST_F(TypingKeysTest, TheEnterThatEndsTheTypingSendsTheLine) {
    CharacterOptions::Instance().SetChatUseEnterKey(1);
    line().Edit().SetText("");
    Press(kVkReturn);
    ASSERT_TRUE(g_boChatTyping.load());
    caught.Take();
    Type("hello");
    EXPECT_EQ(line().Edit().GetText(), "hello");
    Press(kVkReturn);
    EXPECT_FALSE(g_boChatTyping.load()) << "Enter ends the typing";
    EXPECT_EQ(caught.Take(), TypingKeysRequests{Speech("hello")}) << "the Enter that ends the typing sends the line";
    EXPECT_EQ(line().Edit().GetText(), "");
    Press(kVkReturn);
    EXPECT_TRUE(g_boChatTyping.load()) << "the next Enter starts the typing again";
    EXPECT_TRUE(caught.Take().empty()) << "and sends nothing";
    Type("again");
    Press(kVkReturn);
    EXPECT_EQ(caught.Take(), TypingKeysRequests{Speech("again")});
}

// Each Enter of the Enter-to-chat mode tells in the chat log, as a notice also shown over the
// game view, whether the typing is now on or off.
namespace {
std::vector<std::string> g_typingKeysNotices;
void RecordTypingKeysNotice(const std::string& text, uint32_t colour, bool onScreen, bool) {
    g_typingKeysNotices.push_back(text + (colour == Notices::kColour ? "" : "|other colour") +
                                  (onScreen ? "|screen" : ""));
}
}  // namespace

TEST_F(TypingKeysTest, EnterToChatTellsTheChatLogWhetherTypingIsOn) {
    g_typingKeysNotices.clear();
    const Notices::Target before = Notices::SetTarget(&RecordTypingKeysNotice);
    Press(kVkReturn);
    EXPECT_TRUE(g_typingKeysNotices.empty()) << "the option is off: Enter only sends the line";
    CharacterOptions::Instance().SetChatUseEnterKey(1);
    Press(kVkReturn);
    Press(kVkReturn);
    Notices::SetTarget(before);
    EXPECT_EQ(g_typingKeysNotices,
              (std::vector<std::string>{LocalizedTextTable::Get(ChatTyping::kTextOn) + "|screen",
                                        LocalizedTextTable::Get(ChatTyping::kTextOff) + "|screen"}));
}

// Ctrl+Enter turns the W/A/S/D walking keys on and off, when the character may use them, and
// says which in the chat log. It is no Enter of the chat line: the line is neither sent nor
// cleared, and the Enter-to-chat typing stays as it was.
TEST_F(TypingKeysTest, CtrlEnterTogglesTheWalkingKeysAndIsNoChatEnter) {
    VRKSocket& socket = VRKSocket::Instance();
    const VRKSocketHooks saved = socket.Hooks();
    std::vector<std::string> lines;
    VRKSocketHooks hooks = saved;
    hooks.chatLine = [&](const std::string& text, uint32_t colour) {
        lines.push_back(text + "|" + std::to_string(colour));
    };
    hooks.text = [](int id) { return "T" + std::to_string(id); };
    socket.SetHooks(hooks);
    CharacterOptions& o = CharacterOptions::Instance();
    o.SetChatUseEnterKey(1);
    line().Edit().SetText("hello");
    const auto ctrlEnter = [] { startup::OnTypingKeyDown(kVkReturn, true, false, false); };

    ctrlEnter();
    EXPECT_EQ(o.GetWasdModeEnabled(), 0) << "CAN_USE_WASD is off";
    EXPECT_TRUE(lines.empty());
    o.SetCanUseWasd(1);
    ctrlEnter();
    EXPECT_EQ(o.GetWasdModeEnabled(), 1);
    ctrlEnter();
    EXPECT_EQ(o.GetWasdModeEnabled(), 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"T1331|56575", "T1332|56575"}));
    EXPECT_FALSE(g_boChatTyping.load());
    EXPECT_TRUE(caught.Take().empty());
    EXPECT_EQ(line().Edit().GetText(), "hello");
    socket.SetHooks(saved);
}

// What reaches the chat log's typing line (the window events' chat input the chat family fills),
// seen by a control of the chat log; the chat log itself is hidden, so that only the chat input
// hands it characters.
class ChatLogTyping {
public:
    ChatLogTyping() {
        V3_ChatLogDlg& log = V3_ChatLogDlg::GetInstance();
        wasVisible_ = log.IsVisible();
        log.Hide();
        log.AddChild(&control_);
    }
    ~ChatLogTyping() {
        V3_ChatLogDlg& log = V3_ChatLogDlg::GetInstance();
        log.RemoveChild(&control_);
        if (wasVisible_) log.Show(false, false);
    }
    ChatLogTyping(const ChatLogTyping&) = delete;
    ChatLogTyping& operator=(const ChatLogTyping&) = delete;
    // The characters that reached it since the last call.
    std::string Take() {
        std::string typed;
        for (const std::string& entry : events_) typed += entry.back();
        events_.clear();
        return typed;
    }

private:
    EventLog events_;
    RecordingControl control_{"chat log", events_, UIRect(0, 0, 1, 1)};
    bool wasVisible_ = false;
};

// A character no window takes goes on to the chat's typing line (the window events' chat input,
// which the chat family fills), in Enter-to-chat mode and in walking mode only while the chat
// typing is on.
TEST_F(TypingKeysTest, ACharacterNoWindowTookGoesToTheChatInputPastTheTypingGate) {
    ChatLogTyping typing;
    bar().Hide();
    struct Case {
        const char* mode;
        bool enterToChat;
        bool walking;
        bool chatTyping;
        const char* reaches;
    };
    const Case cases[] = {
        {"typing straight into the chat", false, false, false, "x"},
        {"Enter-to-chat, typing off", true, false, false, ""},
        {"Enter-to-chat, typing on", true, false, true, "x"},
        {"walking, typing off", false, true, false, ""},
        {"walking, typing on", false, true, true, "x"},
    };
    for (const Case& c : cases) {
        CharacterOptions::Instance().SetChatUseEnterKey(c.enterToChat ? 1 : 0);
        CharacterOptions::Instance().SetWasdModeEnabled(c.walking ? 1 : 0);
        g_boChatTyping = c.chatTyping;
        startup::OnTypedText("x");
        EXPECT_EQ(typing.Take(), c.reaches) << c.mode;
    }
    EXPECT_TRUE(caught.Take().empty());
}

// The chat typing keys are the chat family's: while its module is installed Enter starts and
// ends the typing in Enter-to-chat mode, with its notice, and what no window took reaches the
// chat log; once the module is taken back neither happens, and they come back with it.
TEST_F(TypingKeysTest, TheChatTypingKeysComeAndGoWithTheChatModule) {
    InterfaceModule* chat = nullptr;
    for (InterfaceModule* m : startup::InterfaceModules())
        if (std::string(m->Name()) == "chat") chat = m;
    ASSERT_NE(chat, nullptr);
    std::vector<InterfaceModule::Step> steps;
    for (int s = 0; s < int(InterfaceModule::Step::kCount); ++s)
        if (chat->IsInstalled(InterfaceModule::Step(s))) steps.push_back(InterfaceModule::Step(s));
    const auto install = [&] {
        const ModuleServices services = startup::ProgramModuleServices();
        for (InterfaceModule::Step step : steps) {
            CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
            chat->Install(step, services);
        }
    };
    const auto uninstall = [&] {
        CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
        chat->Uninstall();
    };
    ChatLogTyping typing;
    bar().Hide();
    g_typingKeysNotices.clear();
    const Notices::Target before = Notices::SetTarget(&RecordTypingKeysNotice);
    CharacterOptions::Instance().SetChatUseEnterKey(1);
    // Enter, a letter, Enter: the typing goes on and off, the letter and the closing Enter reach
    // the chat log.
    const auto enterLetterEnter = [&] {
        std::vector<bool> typingAfter;
        Press(kVkReturn);
        typingAfter.push_back(g_boChatTyping.load());
        startup::OnTypedText("x");
        Press(kVkReturn);
        typingAfter.push_back(g_boChatTyping.load());
        return typingAfter;
    };
    const std::vector<bool> onThenOff = {true, false};
    EXPECT_EQ(enterLetterEnter(), onThenOff) << "installed";
    EXPECT_EQ(typing.Take(), "x\r");
    EXPECT_EQ(g_typingKeysNotices.size(), 2u);

    uninstall();
    g_typingKeysNotices.clear();
    EXPECT_EQ(enterLetterEnter(), (std::vector<bool>{false, false})) << "taken back: Enter starts no typing";
    EXPECT_EQ(typing.Take(), "");
    EXPECT_TRUE(g_typingKeysNotices.empty());
    g_boChatTyping = true;
    startup::OnTypedText("y");
    EXPECT_EQ(typing.Take(), "") << "taken back: nothing reaches the chat log, typing or not";
    g_boChatTyping = false;

    install();
    g_typingKeysNotices.clear();
    EXPECT_EQ(enterLetterEnter(), onThenOff) << "installed again";
    EXPECT_EQ(typing.Take(), "x\r");
    EXPECT_EQ(g_typingKeysNotices.size(), 2u);
    Notices::SetTarget(before);
    caught.Take();
}

// A platform that also types the character of Backspace, Enter, Tab or Escape delivers it once:
// from the key down.
TEST_F(TypingKeysTest, AControlCharacterTypedAsTextIsNotDeliveredTwice) {
    Type("abcd");
    Press(kVkBackspace);
    startup::OnTypedText("\b");
    EXPECT_EQ(line().Edit().GetText(), "abc");
    Press(kVkTab);
    startup::OnTypedText("\t");
    Press(kVkEscape);
    startup::OnTypedText("\x1b");
    EXPECT_EQ(line().Edit().GetText(), "abc\t") << "one Tab, no Escape";
    Press(kVkReturn);
    startup::OnTypedText("\r");
    startup::OnTypedText("\r\n");
    EXPECT_EQ(caught.Take(), TypingKeysRequests{Speech("abc\t")}) << "one Enter, one line";

    // The front-end screens: the key down's code once.
    GetClientState().inGame = 0;
    g_FrontEndState = 0;
    for (uint32_t vk : {kVkReturn, kVkBackspace, kVkEscape}) {
        Press(vk);
        startup::OnTypedText(std::string(1, char(vk)));
        EXPECT_EQ(FrontEndKey::Instance().Take(), vk);
        EXPECT_EQ(FrontEndKey::Instance().Take(), 0) << vk << " once";
    }
    Type("q");
    EXPECT_EQ(FrontEndKey::Instance().Take(), 'q') << "typed letters still reach the screens";
}

}  // namespace
