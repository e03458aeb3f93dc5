// The settings window: the last of the nine tabbed windows (608 x 455, shared place, tab bar). It
// shows and changes the music, ambience and effect volumes, the mute switch, the brightness, the
// chat-log file name, three web links, and lists the account's characters with the button that
// switches to another one: a three-second countdown in the chat log on its own thread, then
// request 38. The values live in the character's options; the window only shows them.
//
// Locks: the events run under the UI lock; Toggle, OnHotkey, RefreshControls and
// FillCharacterList take it themselves. The brightness takes the world-object lock inside it.
// The countdown thread takes no UI lock; its flags are atomic. It is joined at shutdown.
#pragma once
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Interface/windowkit/HudBars.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/windowkit/CharacterFrame.h"
#include "Interface/windowkit/WindowColours.h"
#include "ui/ButtonUi.h"
#include "ui/ListUI.h"
#include "ui/SliderUI.h"
#include "ui/StaticTextUI.h"

class V3_SettingsDlg : public CharacterFrame {
public:
    static constexpr int kLastTab = 8;
    static constexpr uint16_t kSwitchRequest = 38;
    static constexpr int kCountdownText = 1264;
    static constexpr uint32_t kCountdownColour = 0x0000FF;
    static constexpr uint32_t kOnColour = windowcolour::kTitle, kOffColour = 0x004080;
    static constexpr int kLogNameMode = 0;
    static constexpr unsigned kLogNameLength = 20;

    // One row of the character list.
    class CharDlgUi : public StaticTextUI {
    public:
        std::string name;
        uint8_t kind = 0;  // 1 for the character in play
        uint8_t index = 0;
    };

    static V3_SettingsDlg& GetInstance();
    ~V3_SettingsDlg() override;

    // Visible: hidden. Hidden: last tab 8, the character list refilled, placed and shown in front.
    // (The frame's Toggle with the list refilled as its opening step; its OnHotkey, Draw and moves.)
    void BeginDrag(UIPoint pressed) { BeginMove(pressed); }
    void EndDrag() { EndMove(); }

    // Mute picture from the options, music stopped and started again for the player's place,
    // then RefreshControls.
    void RefreshMuteState();
    // Sliders, mute pictures and file name from the options (a brightness above 11 is stored
    // back as 11), then the labels.
    void RefreshControls();
    void RefreshLabels();
    // Any thread: the next draw of the visible window runs RefreshMuteState.
    void SetRefreshPending() { refreshPending_ = true; }
    bool IsRefreshPending() const { return refreshPending_.load(); }

    // The value events (what the sliders and the mute pictures fire).
    void OnMusicVolume();
    void OnAmbienceVolume();
    void OnEffectsVolume();
    void OnBrightness();
    void ToggleMute();
    // The chat-log file name prompt and its answer: a name that is not one plain file-name
    // component is refused (nothing stored).
    void AskLogName();
    void OnAskValueResult(bool ok, int mode, const char* text, const char* text2, HotKey key) override;
    // The three web addresses (0 site, 1 developer, 2 community chat).
    static const std::array<std::string, 3>& LinkAddresses();
    void OpenLink(int which);

    // The character switch.
    void FillCharacterList();
    void AddCharacterRow(const std::string& name, uint8_t index, uint8_t kind);
    // A click on a list row (-1 or past the rows: the empty part of the list).
    void ClickCharacterRow(int32_t row);
    // The reload button: starts the countdown when a character other than the one in play is
    // chosen and no countdown runs.
    void PressReload();
    bool IsReloadRunning() const { return reloadRunning_.load(); }
    // The countdown's sleep (default: a wait of `ms` that a shutdown cuts short).
    static void SetCountdownSleep(std::function<void(uint32_t ms)> sleep);
    // Stops a running countdown (nothing more is sent) and waits for its thread.
    void JoinCountdown();

    // What tests look at.
    SliderUI& MusicSlider() { return music_; }
    SliderUI& AmbienceSlider() { return ambience_; }
    SliderUI& EffectsSlider() { return effects_; }
    SliderUI& BrightnessSlider() { return brightness_; }
    StaticTextUI& MusicLabel() { return musicLabel_; }
    StaticTextUI& AmbienceLabel() { return ambienceLabel_; }
    StaticTextUI& EffectsLabel() { return effectsLabel_; }
    StaticTextUI& BrightnessLabel() { return brightnessLabel_; }
    StaticTextUI& FileNameText() { return fileName_; }
    ButtonUi& MuteOn() { return muteOn_; }
    ButtonUi& MuteOff() { return muteOff_; }
    ButtonUi& ReloadButton() { return reload_; }
    ListUI& CharacterList() { return characters_; }
    std::string MusicLabelText() { return LabelText(musicLabel_); }
    std::string AmbienceLabelText() { return LabelText(ambienceLabel_); }
    std::string EffectsLabelText() { return LabelText(effectsLabel_); }
    std::string BrightnessLabelText() { return LabelText(brightnessLabel_); }
    std::string FileNameShown() const { return fileNameText_; }
    uint32_t ReloadCaptionColour() const { return reloadColour_; }

protected:
    void OpeningSteps() override { FillCharacterList(); }
    void PlaceControls(int32_t x, int32_t y) override;
    void PreDraw() override;
    std::vector<ButtonUi*> CaptionedButtons() override;

private:
    V3_SettingsDlg();

    // A button or slider whose click calls one member of the window.
    class CallEvent : public EventVisitor {
    public:
        explicit CallEvent(std::function<void(V3_SettingsDlg&)> call) : call_(std::move(call)) {}
        void LeftClicked() override { call_(*static_cast<V3_SettingsDlg*>(GetOwner())); }

    private:
        std::function<void(V3_SettingsDlg&)> call_;
    };
    void SetReloadButton(bool on);
    // One of the two mute pictures, by SOUND/MUTED.
    void ShowMuteState();
    void Countdown();
    void SleepFor(uint32_t ms);
    static void SetLabel(StaticTextUI& label, const std::string& text);
    static std::string LabelText(StaticTextUI& label);

    std::atomic<bool> refreshPending_{false};
    std::atomic<bool> reloadRunning_{false};
    uint32_t reloadColour_ = kOffColour;
    std::string fileNameText_;

    // The countdown thread.
    std::mutex countdownMutex_;
    std::condition_variable countdownWake_;
    bool stopCountdown_ = false;
    std::thread countdown_;

    CallEvent musicEvent_, ambienceEvent_, effectsEvent_, brightnessEvent_, muteEvent_, logEvent_;
    CallEvent listEvent_, reloadEvent_;
    std::array<CallEvent, 3> linkEvents_;

    GraphUI logo_;
    ButtonUi muteOn_, muteOff_, logButton_, reload_;
    std::array<std::unique_ptr<ButtonUi>, 3> links_;
    ListUI characters_;
    GraphUI marker_, up_, down_;
    SliderUI music_, ambience_, effects_, brightness_;
    StaticTextUI soundHeading_, musicLabel_, ambienceLabel_, effectsLabel_, muteLabel_, displayHeading_,
        brightnessLabel_, logHeading_, fileName_, text9_, version_;
    StaticTextUI listHeading_;
    std::array<StaticTextUI, 3> addresses_;
};
