// The settings window: value labels, volumes, brightness under the world-object lock, mute, the
// chat-log file name prompt, links, the last-tab value, and the character switch with its
// countdown thread.
#include <gtest/gtest.h>

#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Interface/options/OptionCatalogue.h"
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
#include "core/CharacterOptions.h"
#include "core/Version.h"
#include "game/AccountCharacters.h"
#include "game/GameFlow.h"
#include "game/Walking.h"
#include "tests/Interface/ChatTestSupport.h"
#include "tests/Interface/RecordingComm.h"
#include "tests/display/RecordingTextDevice.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/world/ViewFixture.h"
#include "tests/ThreadWakeUps.h"
#include "sprites/TextLabel.h"
#include "ui/WindowLayout.h"
#include "world/VisualObjectList.h"

namespace {

namespace fs = std::filesystem;

// The countdown's sleep, driven by the test: each sleep waits until the test lets it go.
class SteppedSleep {
public:
    SteppedSleep() {
        V3_SettingsDlg::SetCountdownSleep([this](uint32_t ms) {
            std::unique_lock<std::mutex> l(m_);
            sleeps_.push_back(ms);
            cv_.notify_all();
            cv_.wait(l, [this] { return released_ >= sleeps_.size(); });
        });
    }
    ~SteppedSleep() {
        ReleaseAll();
        V3_SettingsDlg::SetCountdownSleep(nullptr);
    }
    // Waits until the countdown sleeps for the n-th time (1-based).
    bool WaitForSleep(size_t n) {
        std::unique_lock<std::mutex> l(m_);
        return cv_.wait_for(l, std::chrono::seconds(10), [&] { return sleeps_.size() >= n; });
    }
    void Release() {
        std::lock_guard<std::mutex> l(m_);
        ++released_;
        cv_.notify_all();
    }
    void ReleaseAll() {
        std::lock_guard<std::mutex> l(m_);
        released_ = 1000;
        cv_.notify_all();
    }
    std::vector<uint32_t> Sleeps() {
        std::lock_guard<std::mutex> l(m_);
        return sleeps_;
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    std::vector<uint32_t> sleeps_;
    size_t released_ = 0;
};

// Waits until the countdown thread has done its work (reload running cleared).
bool CountdownEnded() {
    for (int i = 0; i < 2000 && V3_SettingsDlg::GetInstance().IsReloadRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return !V3_SettingsDlg::GetInstance().IsReloadRunning();
}

class SettingsWindowTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(view_.Ok());
        ResetChatWorld();
        Global::GetInstance().SetViewSize(1024, 768);
        dir_ = fs::temp_directory_path() / ("settings_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        WindowLayout::Instance().UseFile([this] { return (dir_ / "gui.ini").string(); });
        LocalizedTextTable::Instance().LoadFromText(
            R"({"en": {"887": "Music", "1214": "Ambience", "888": "Effects", "908": "Brightness",
                       "1264": "Switching in %d"}})",
            0);
        options::OptionEffects e;
        e.stopMusic = [this] { calls.push_back("stop music"); };
        e.updateMusic = [this] { calls.push_back("update music"); };
        e.applyVolumes = [this] { calls.push_back("volumes"); };
        e.loadLights = [this] { calls.push_back("load lights"); };
        e.updateLightLevel = [this] {
            const bool ui = RootBoxUI::GetInstance().GetLock().IsHeldByCurrentThread();
            const bool world = VisualObjectList::Instance().LockObject().IsHeldByCurrentThread();
            calls.push_back(std::string("light level") + (ui ? " ui" : "") + (world ? " world" : ""));
        };
        e.openLink = [this](const std::string& a) { calls.push_back("open " + a); };
        options::SetOptionEffects(std::move(e));
        CharacterOptions& o = CharacterOptions::Instance();
        for (size_t i = 0; i < CharacterOptions::kCount; ++i) saved_.push_back(o.Get(CharacterOptions::Id(i)));
        savedLogName_ = o.GetLogFileName();
        o.ResetToDefaults();
        AccountCharacters& account = AccountCharacters::Instance();
        CharacterListReply list;
        for (const char* name : {"Ann", "Bob", "Cid"}) list.entries.push_back(CharacterEntry{name});
        list.announced = 3;
        account.SetList(list);
        SetChosenCharacterName("ann");
        window().Hide();
        window().FillCharacterList();
        window().ClickCharacterRow(-1);
    }
    void TearDown() override {
        window().JoinCountdown();
        window().Hide();
        V3_AskValueDlg::GetInstance().ForceClose();
        options::SetOptionEffects({});
        WindowLayout::Instance().UseFile(nullptr);
        fs::remove_all(dir_);
        // The other tests find the options as they left them.
        for (size_t i = 0; i < saved_.size(); ++i) CharacterOptions::Instance().Set(CharacterOptions::Id(i), saved_[i]);
        CharacterOptions::Instance().SetLogFileName(savedLogName_);
        TakeLogLines();
        UiTest::TearDown();
    }
    static V3_SettingsDlg& window() { return V3_SettingsDlg::GetInstance(); }

    HeadlessView view_{1024, 768};
    fs::path dir_;
    std::vector<uint8_t> saved_;
    std::string savedLogName_;
    std::vector<std::string> calls;
};

TEST_F(SettingsWindowTest, LabelsShowVolumesInPercentAndBrightnessAroundSix) {
    CharacterOptions& o = CharacterOptions::Instance();
    struct Volume {
        int value;
        const char* music;
    };
    for (const Volume& v : {Volume{0, "Music (0%)"}, Volume{1, "Music (5%)"}, Volume{20, "Music (100%)"}}) {
        o.SetMusicVolume(uint8_t(v.value));
        o.SetAmbiantFxVolume(uint8_t(v.value));
        o.SetSoundVolume(uint8_t(v.value));
        window().RefreshControls();
        EXPECT_EQ(window().MusicLabelText(), v.music);
        EXPECT_EQ(window().AmbienceLabelText(), "Ambience" + std::string(v.music).substr(5));
        EXPECT_EQ(window().EffectsLabelText(), "Effects" + std::string(v.music).substr(5));
        EXPECT_EQ(window().MusicSlider().GetValue(), v.value);
    }
    struct Light {
        int stored;
        const char* label;
        int slider, after;
    };
    const Light lights[] = {{0, "Brightness (-6)", 1, 0},
                            {1, "Brightness (-5)", 1, 1},
                            {6, "Brightness (0)", 6, 6},
                            {11, "Brightness (+5)", 11, 11},
                            {15, "Brightness (+5)", 11, 11}};
    for (const Light& l : lights) {
        o.SetBrightness(uint8_t(l.stored));
        window().RefreshControls();
        EXPECT_EQ(window().BrightnessLabelText(), l.label) << l.stored;
        EXPECT_EQ(window().BrightnessSlider().GetValue(), l.slider) << l.stored;
        EXPECT_EQ(o.GetBrightness(), l.after) << "above 11 is stored back as 11";
    }
}

// In French the window's title comes from the language file's UTF-8 as the code page's letters:
// the font is handed "Réglages", not its UTF-8 bytes read as code-page letters.
TEST_F(SettingsWindowTest, TheFrenchTitleReachesTheFontInTheCodePagesLetters) {
    RecordingTextDevice device;
    ASSERT_TRUE(LocalizedTextTable::Instance().LoadFromText(
        "{\"en\": {\"1308\": \"Settings\"}, \"fr\": {\"1308\": \"R\xC3\xA9glages (fa\xC3\xA7on c\xC5\x93ur, 5 "
        "\xE2\x82\xAC, l\xE2\x80\x99\xC3\xA9t\xC3\xA9)\"}}",
        1));
    window().Toggle();
    ASSERT_TRUE(window().IsVisible());
    window().Draw(nullptr);
    std::vector<std::string> titles;
    for (const DrawnPiece& d : device.drawn)
        if (d.text.find("glages") != std::string::npos) titles.push_back(d.text);
    EXPECT_EQ(titles, std::vector<std::string>{"R\xE9glages (fa\xE7on c\x9Cur, 5 \x80, l\x92\xE9t\xE9)"});
}

// The version line under text 9: "V", one blank, and the version text.
TEST_F(SettingsWindowTest, TheVersionLineIsAVBeforeTheVersionText) {
    const std::string version = GetVersionText();
    std::vector<std::string> shown;
    for (GameUi* child : window().Children())
        if (auto* text = dynamic_cast<StaticTextUI*>(child); text && text->GetLabel()) {
            const std::string line = text->GetLabel()->GetText();
            if (line.find(version) != std::string::npos) shown.push_back(line);
        }
    EXPECT_EQ(shown, std::vector<std::string>{"V " + version});
}

TEST_F(SettingsWindowTest, SlidersStoreTheirValueAndApplyIt) {
    CharacterOptions& o = CharacterOptions::Instance();
    window().MusicSlider().SetValue(4);
    window().OnMusicVolume();
    window().AmbienceSlider().SetValue(7);
    window().OnAmbienceVolume();
    window().EffectsSlider().SetValue(20);
    window().OnEffectsVolume();
    EXPECT_EQ(o.GetMusicVolume(), 4);
    EXPECT_EQ(o.GetAmbiantFxVolume(), 7);
    EXPECT_EQ(o.GetSoundVolume(), 20);
    EXPECT_EQ(window().MusicLabelText(), "Music (20%)");
    EXPECT_EQ(calls, (std::vector<std::string>{"volumes", "volumes", "volumes"}));
    calls.clear();
    window().BrightnessSlider().SetValue(9);
    window().OnBrightness();
    EXPECT_EQ(o.GetBrightness(), 9);
    EXPECT_EQ(window().BrightnessLabelText(), "Brightness (+3)");
    EXPECT_EQ(calls, (std::vector<std::string>{"load lights", "light level ui world"}))
        << "the light level under the world-object lock, inside the UI lock";
}

TEST_F(SettingsWindowTest, MuteStopsTheMusicAndUnmuteStartsItAgain) {
    CharacterOptions& o = CharacterOptions::Instance();
    window().RefreshControls();
    EXPECT_TRUE(window().MuteOff().IsVisible());
    EXPECT_FALSE(window().MuteOn().IsVisible());
    window().MuteOff().GetEvent()->LeftClicked();
    EXPECT_TRUE(o.GetMuted());
    EXPECT_TRUE(window().MuteOn().IsVisible());
    EXPECT_FALSE(window().MuteOff().IsVisible());
    EXPECT_EQ(calls, (std::vector<std::string>{"stop music"}));
    calls.clear();
    window().MuteOn().GetEvent()->LeftClicked();
    EXPECT_FALSE(o.GetMuted());
    EXPECT_TRUE(window().MuteOff().IsVisible());
    EXPECT_EQ(calls, (std::vector<std::string>{"stop music", "update music"}));
    // A window-mode switch in game: nothing until the window is drawn again.
    calls.clear();
    o.SetMuted(1);
    window().SetRefreshPending();
    window().Draw(nullptr);
    EXPECT_TRUE(calls.empty()) << "hidden";
    window().Toggle();
    window().Draw(nullptr);
    EXPECT_FALSE(window().IsRefreshPending());
    EXPECT_TRUE(window().MuteOn().IsVisible());
    EXPECT_EQ(calls, (std::vector<std::string>{"stop music", "update music"}));
}

TEST_F(SettingsWindowTest, TheLogNameIsOnePlainFileNameOrNothing) {
    CharacterOptions& o = CharacterOptions::Instance();
    o.SetLogFileName("old.txt");
    window().Toggle();
    window().AskLogName();
    V3_AskValueDlg& prompt = V3_AskValueDlg::GetInstance();
    EXPECT_TRUE(prompt.IsVisible());
    EXPECT_EQ(prompt.GetFirstText(), "old.txt");
    EXPECT_EQ(prompt.GetMaxLength(), 20u);
    EXPECT_EQ(GetModalBox(), &prompt);
    prompt.SetTexts("mine.txt", "");
    prompt.Answer(true);
    EXPECT_EQ(o.GetLogFileName(), "mine.txt");
    EXPECT_EQ(window().FileNameShown(), "mine.txt");
    struct Case {
        const char* typed;
        bool ok;
        const char* stored;
    };
    const Case cases[] = {{"../x", true, "mine.txt"}, {"a/b", true, "mine.txt"},      {"..", true, "mine.txt"},
                          {"a\\b", true, "mine.txt"}, {"new.log", false, "mine.txt"}, {"", true, ""}};
    for (const Case& c : cases) {
        window().OnAskValueResult(c.ok, V3_SettingsDlg::kLogNameMode, c.typed, "", HotKey{});
        EXPECT_EQ(o.GetLogFileName(), c.stored) << c.typed;
    }
    window().OnAskValueResult(true, 3, "other.txt", "", HotKey{});
    EXPECT_EQ(o.GetLogFileName(), "") << "another mode";
}

TEST_F(SettingsWindowTest, OpeningSetsTheLastTabWithoutSavingAndLinksOpenTheirAddress) {
    WindowLayout::Instance().SetOptionTab(2);
    WindowLayout::Instance().Save();
    const std::string before = [&] {
        std::ifstream f(dir_ / "gui.ini");
        return std::string(std::istreambuf_iterator<char>(f), {});
    }();
    window().Toggle();
    EXPECT_TRUE(window().IsVisible());
    EXPECT_EQ(WindowLayout::Instance().GetOptionTab(), 8);
    std::ifstream f(dir_ / "gui.ini");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), before) << "gui.ini gets it with the next save";
    for (int i = 0; i < 3; ++i) window().OpenLink(i);
    ASSERT_EQ(calls.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(calls[size_t(i)], "open " + V3_SettingsDlg::LinkAddresses()[size_t(i)]);
        EXPECT_EQ(V3_SettingsDlg::LinkAddresses()[size_t(i)].rfind("https://", 0), 0u);
    }
}

TEST_F(SettingsWindowTest, RowsChooseTheCharacterToSwitchTo) {
    window().Toggle();
    ListUI& list = window().CharacterList();
    ASSERT_EQ(list.RowCount(), 3);
    auto* first = dynamic_cast<V3_SettingsDlg::CharDlgUi*>(list.GetCell(0, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind, 1) << "the name in play, in any case";
    AccountCharacters& account = AccountCharacters::Instance();
    struct Step {
        int row;
        int index;
        bool on;
    };
    const Step steps[] = {{1, 1, true}, {0, -1, false}, {2, 2, true}, {7, 2, false}, {-1, 2, false}};
    for (const Step& s : steps) {
        window().ClickCharacterRow(s.row);
        EXPECT_EQ(account.SwitchIndex(), s.index) << s.row;
        EXPECT_EQ(window().ReloadButton().IsChecked(), s.on) << s.row;
        EXPECT_EQ(window().ReloadCaptionColour(), s.on ? V3_SettingsDlg::kOnColour : V3_SettingsDlg::kOffColour);
    }
    RecordingComm comm;
    window().PressReload();
    EXPECT_FALSE(window().IsReloadRunning()) << "the button is off";
    EXPECT_EQ(comm.Count(38), 0u);
}

TEST_F(SettingsWindowTest, TheCountdownCountsInRedThenSendsTheSwitchOnce) {
    RecordingComm comm;
    SteppedSleep sleep;
    DeleteAllScreenCopies();
    GetGameFlow().ownPositionTaken = true;
    KeyboardWalkState& walk = GetKeyboardWalkState();
    walk.mode = 0;
    walk.forceOff = 0;
    window().Toggle();
    window().ClickCharacterRow(1);
    window().PressReload();
    EXPECT_TRUE(window().IsReloadRunning());
    EXPECT_FALSE(window().IsVisible());
    window().PressReload();  // a second press finds the button off
    window().ClickCharacterRow(2);
    EXPECT_EQ(AccountCharacters::Instance().SwitchIndex(), 1) << "the list ignores clicks meanwhile";
    ASSERT_TRUE(sleep.WaitForSleep(1));
    EXPECT_GE(ThreadWakeUps("char-countdown"), 0) << "the countdown's thread is named";
    EXPECT_EQ(comm.Count(38), 0u);
    sleep.Release();
    ASSERT_TRUE(sleep.WaitForSleep(2));
    sleep.Release();
    ASSERT_TRUE(sleep.WaitForSleep(3));
    EXPECT_EQ(comm.Count(38), 0u);
    sleep.Release();
    ASSERT_TRUE(CountdownEnded());
    window().JoinCountdown();
    EXPECT_EQ(sleep.Sleeps(), (std::vector<uint32_t>{1000, 1000, 1000}));
    EXPECT_FALSE(window().IsReloadRunning());
    {
        std::lock_guard<std::mutex> l(comm.mutex);
        ASSERT_EQ(comm.sent.size(), 1u);
        EXPECT_EQ(comm.sent[0].id, 38);
        EXPECT_TRUE(comm.sent[0].payload.empty()) << "38 is 00 26 and nothing more";
    }
    EXPECT_FALSE(GetGameFlow().ownPositionTaken.load());
    EXPECT_EQ(walk.forceOff.load(), 0) << "not walking: nothing to switch off";
    const std::vector<LogLine> lines = TakeLogLines();
    EXPECT_EQ(lines,
              (std::vector<LogLine>{{"Switching in 3", 0xFF}, {"Switching in 2", 0xFF}, {"Switching in 1", 0xFF}}));
    EXPECT_EQ(ChatScreenCopies().GetCount(), 3) << "each with an on-screen copy";
    DeleteAllScreenCopies();
}

TEST_F(SettingsWindowTest, AWalkingCharacterIsStoppedAndAShutdownJoinsTheCountdown) {
    RecordingComm comm;
    {
        SteppedSleep sleep;
        KeyboardWalkState& walk = GetKeyboardWalkState();
        walk.mode = 1;
        walk.forceOff = 0;
        window().ClickCharacterRow(2);
        window().PressReload();
        ASSERT_TRUE(sleep.WaitForSleep(1));
        sleep.ReleaseAll();
        ASSERT_TRUE(CountdownEnded());
        window().JoinCountdown();
        EXPECT_EQ(walk.forceOff.load(), 1);
        EXPECT_EQ(comm.Count(38), 1u);
        walk.mode = 0;
        walk.forceOff = 0;
    }
    // Without an injected sleep, a shutdown cuts the countdown short and nothing is sent.
    window().ClickCharacterRow(1);
    window().PressReload();
    EXPECT_TRUE(window().IsReloadRunning());
    window().JoinCountdown();
    EXPECT_FALSE(window().IsReloadRunning());
    EXPECT_EQ(comm.Count(38), 1u);
    TakeLogLines();
}

TEST_F(SettingsWindowTest, ATextWithoutOneNumberFallsBackToTheBuiltInWords) {
    LocalizedTextTable::Instance().LoadFromText(R"({"en": {"1264": "Switching in %s %n"}})", 0);
    RecordingComm comm;
    SteppedSleep sleep;
    sleep.ReleaseAll();
    window().ClickCharacterRow(1);
    window().PressReload();
    ASSERT_TRUE(CountdownEnded());
    window().JoinCountdown();
    const std::vector<LogLine> lines = TakeLogLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "Switching character in 3...");
}

}  // namespace
