// The chat input line: its three modes (speech, channel, page) with the button that shows the mode
// and steps to the next, the typed line with its history (Ctrl+Up/Down) and its repeat guard, the
// page mode's recipient field, the channel mode's channel name and drop-down button, and the
// channel list of message 75. Enter sends the line by the mode: speech through the chat
// interpreter, a page as request 29, a channel line as request 49.
//
// The line is hosted by a window (the main bar): the host adds the line's controls as its own
// children, places them with Place and hands its typing and keys to OnChar and OnKeyDown. The
// controls stay the host's children, one by one, so that they are drawn and hit-tested exactly
// as the host's other controls; the host's active child is the field that has the typing, and
// the host receives the drop-down list's answer and passes it on to OnComboResult.
//
// The program's line (GetInstance) also answers a click on the chat log's page (a double click on
// a player's line pages the player, a right click goes back to speech) and sends the interpreter's
// ";" lines to its channel: it installs both into the lower files from before main on.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/BoxUi.h"
#include "ui/ButtonUi.h"
#include "ui/EditUI.h"
#include "ui/StaticTextUI.h"
#include "Interface/windowkit/WindowColours.h"

// What the line reaches outside the chat windows: the shared drop-down list and the clock. Every
// member may be empty.
struct ChatLineHooks {
    // The drop-down list, opened at (x, y) with its entries and first row for its owner (the host).
    std::function<bool()> comboVisible;
    std::function<void()> hideCombo;
    std::function<void(BoxUi* owner, const std::vector<std::string>& entries, int firstRow, int32_t x, int32_t y)>
        openCombo;
    // Wall-clock seconds (default: time()).
    std::function<int64_t()> wallClockSeconds;
};

class ChatLine {
public:
    static constexpr int kChannelMode = 1, kPageMode = 2, kChatMode = 3;
    static constexpr unsigned kLineLength = 256, kRecipientLength = 256;
    static constexpr size_t kHistoryLines = 128;
    static constexpr int kLineHelpText = 259, kRecipientHelpText = 258;
    static constexpr int kNoChannelText = 487;
    static constexpr uint32_t kChannelLabelColour = windowcolour::kValue;
    // The drop-down list opens this far right of and above the point the host gives for it.
    static constexpr int32_t kComboOffsetX = 109, kComboOffsetY = 128;

    // The mode buttons: each steps the line to the next mode; the drop-down button opens the
    // channel list (or hides it when it shows).
    class ModeEvent final : public EventVisitor {
    public:
        void LeftClicked() override;
        ChatLine* line = nullptr;
        int next = kChatMode;
    };
    class ChannelListEvent final : public EventVisitor {
    public:
        void LeftClicked() override;
        ChatLine* line = nullptr;
    };

    struct Target {
        std::string name;
        int flag = 0;
    };

    // The program's line, the one the main bar hosts.
    static ChatLine& GetInstance();
    static void SetHooks(ChatLineHooks hooks);
    static ChatLineHooks GetHooks();

    ChatLine();
    ~ChatLine();
    ChatLine(const ChatLine&) = delete;
    ChatLine& operator=(const ChatLine&) = delete;

    // ---- the host ----
    // Adds the controls to the host as its children (in their drawing order, behind whatever the
    // host adds afterwards); `comboAt` gives the point the drop-down list opens from.
    void AttachTo(BoxUi& host, std::function<UIPoint()> comboAt);
    BoxUi* Host() const { return host_; }
    // Places every control for a host whose top-left is (x, y), its controls shifted `shift`
    // pixels left (the short main bar).
    void Place(int32_t x, int32_t y, int32_t shift);
    // Takes the pictures again (the host is built before the display and the palettes).
    void LoadPicturesAgain();

    // ---- typing ----
    bool OnChar(char c);
    bool OnKeyDown(HotKey key);

    // ---- modes ----
    int GetMode() const { return mode_.load(); }
    void SetMode(int mode);
    // Page mode: the name field shows and the line takes the typing.
    void EnterPageMode();
    // Speech mode: the name field hides and the line takes the typing.
    void EnterChatMode();
    void SetRecipient(const std::string& name);
    std::string GetRecipient();
    const std::deque<std::string>& History() const { return history_; }
    size_t HistoryCursor() const { return historyCursor_; }

    // ---- channels ----
    // The channel list of message 75.
    void ClearTargets();
    void AddTarget(const std::string& name, int flag);
    std::vector<Target> GetTargets();
    // A line of the interpreter that begins with ";": request 49 to the current channel.
    void SendChannelText(const std::string& text);
    // The drop-down list's (or the chat window's) channel: it becomes the current channel.
    void OnComboResult(int id, const char* text);
    std::string GetChannel();

    // ---- controls ----
    EditUI& Edit() { return edit_; }
    EditUI& RecipientField() { return recipient_; }
    StaticTextUI& ChannelName() { return channelName_; }
    ButtonUi& ChannelModeButton() { return channelModeButton_; }
    ButtonUi& SpeechModeButton() { return speechModeButton_; }
    ButtonUi& PageModeButton() { return pageModeButton_; }
    ButtonUi& ChannelListButton() { return channelList_; }
    GraphUI& InputPatch() { return inputPatch_; }

private:
    void ApplyMode();
    void EnterLine();
    void AddToHistory(const std::string& line);
    void OpenChannelList();
    int64_t WallSeconds();

    BoxUi* host_ = nullptr;
    std::function<UIPoint()> comboAt_;
    int32_t placedX_ = 0, placedY_ = 0, placedShift_ = 0;
    std::atomic<int> mode_{kChatMode};
    std::string lastEntry_;
    int64_t lastEntryTime_ = 0;
    std::deque<std::string> history_;
    size_t historyCursor_ = 0;
    std::string channel_;
    std::vector<Target> targets_;

    ModeEvent channelModeEvent_, speechModeEvent_, pageModeEvent_;
    ChannelListEvent channelListEvent_;
    // One of the three shows the line's mode; a click moves to the next mode.
    ButtonUi channelModeButton_, speechModeButton_, pageModeButton_;
    ButtonUi channelList_;
    GraphUI inputPatch_;
    EditUI edit_;
    EditUI recipient_;
    StaticTextUI channelName_;
};
