// The chat window: the channels the player has joined (colour, password, listening flag) and the
// users of the current channel. It shows and edits the ignore set (ChatIgnoreList) and answers for
// it and for the reply target (ChatReplyTarget, where a ".r" line goes) to the other windows; a
// click on a channel or a user tells the chat line (its channel, its page recipient). Its lists in
// the save game are read and written by ChatSavedLists.
// Its state is guarded by the UI lock (re-entrant); the operations that other threads call take it
// themselves.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Interface/chat/ChatIgnoreList.h"
#include "Interface/chat/ChatSavedLists.h"
#include "Interface/windowkit/HudBars.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "ui/ButtonUi.h"
#include "ui/EventVisitor.h"
#include "ui/ListUI.h"
#include "ui/SliderUI.h"
#include "ui/StaticTextUI.h"

class IClock;
class VRKPacket;

// One channel of the server's channel list.
struct ChatChannelEntry {
    std::string name;
    bool listening = false;
};

// One user of the server's user list.
struct ChatUserEntry {
    std::string name{};
    std::string title{};
    std::string guild{};
    bool bright = true;
    int8_t rank = 0;
    int8_t star = 0;
    int8_t highlight = 0;
};

// Guild orders of the user list: guild ascending (or descending), ties by ascending name; both
// compare bytes as unsigned values with letter case.
bool CompareChatUsersUp(const ChatUserEntry& a, const ChatUserEntry& b);
bool CompareChatUsersDown(const ChatUserEntry& a, const ChatUserEntry& b);

class V3_ChatDlg : public LayoutWindow {
public:
    static constexpr int32_t kWidth = 780, kHeight = 450;
    static constexpr uint32_t kDefaultChannelColour = 0xCDB511;
    static constexpr uint32_t kNoticeColour = 0x0000FF;
    static constexpr uint32_t kHotkeyPauseMs = 500;
    static constexpr uint32_t kRefreshMs = 5000;
    static constexpr size_t kMinRequestText = 10;
    static constexpr int kRequestTooShortText = 1196;
    static constexpr int kUserCountText = 527, kOneUserText = 528;
    static constexpr int kPagesOffText = 1162, kPagesOnText = 1163;
    static constexpr int kTitleText = 844;
    enum class Sort { kNameUp, kNameDown, kTitleUp, kTitleDown, kGuildUp, kGuildDown, kCount };
    enum PromptMode { kAddChannelPrompt = 0, kRequestPrompt = 1 };

    // A channel's name in its colour (column 0 of the channel list).
    class ChannelUI : public StaticTextUI {
    public:
        ChannelUI(const std::string& name, bool listening, uint32_t colour);
        std::string name;
        bool listening;
        uint32_t colour;
    };
    // The listening toggle of a channel, or the ignore toggle of a user.
    class ChannelToggleUI : public ButtonUi {
    public:
        ChannelToggleUI(const std::string& name, bool flag);
        std::string name;
        bool flag;
    };
    // One text cell of the user list; `name` is the user's name.
    class UserUI : public StaticTextUI {
    public:
        explicit UserUI(const std::string& name) : name(name) {}
        std::string name;
    };

    static V3_ChatDlg& GetInstance();
    // The clock of the hotkey pause and the user-list intervals (null: the system clock).
    static void SetClock(IClock* clock);

    // ---- ignore set and reply target (ChatIgnoreList, ChatReplyTarget; every operation takes
    // the UI lock) ----
    bool IsIgnored(const std::string& name);
    // A new reply target: when it differs (letter case counts) from the current one the chat log
    // shows text 1373 with the old and the new name, then the name is stored.
    void SetReplyTarget(const std::string& name);

    // ---- window ----
    void OnHotkey();
    void Open();
    void Hide() override;
    void Draw(const DrawParams* params) override;
    // Empties the ignore set and the channel rows.
    void Reset() override;
    void MoveTo(int32_t x, int32_t y) override;
    UIPoint GetPosition() const { return {placement_.X(), placement_.Y()}; }

    // ---- channels ----
    void AddChannel(const std::string& name, const std::string& password, uint32_t colour, bool listening,
                    bool lastOfBatch, bool firstOfBatch);
    void SetChannelList(const std::vector<ChatChannelEntry>& entries);
    void ClearChannelSettings();
    void SetChannelListening(const std::string& name, bool on);
    void SetAnnounceChannel(const std::string& name, bool on);
    ChannelUI* FindChannel(const std::string& name);
    uint32_t GetChannelColour(const std::string& name);
    uint32_t GetRaidsColour() { return GetChannelColour("Raids"); }
    uint32_t GetPvpColour() { return GetChannelColour("PvP"); }
    void ShowColour(uint32_t colour, bool setSliders);
    void ApplyChannelColour();
    std::vector<ChatChannelSetting> GetChannelSettings();
    // The channel last clicked in the channel list ("Main" until then).
    std::string GetCurrentChannel();

    // ---- prompts ----
    void OnAskValueResult(bool ok, int mode, const char* text, const char* text2, HotKey key) override;

    // ---- save game (ChatSavedLists) ----
    // Replaces the ignore set, joins the saved channels as one batch and sends the page state.
    void LoadSettings();
    void LoadSettings(const SavedChatLists& saved);
    // Fills the save game's two chat lists (which the caller has emptied).
    void SaveSettings();

    // ---- user list ----
    void RequestUserList();
    void SetUserList(std::vector<ChatUserEntry> entries);
    static void SortUsersByNameUp(std::vector<ChatUserEntry>& users);
    static void SortUsersByNameDown(std::vector<ChatUserEntry>& users);
    static void SortUsersByTitleUp(std::vector<ChatUserEntry>& users);
    static void SortUsersByTitleDown(std::vector<ChatUserEntry>& users);
    static void SortUsersByGuildUp(std::vector<ChatUserEntry>& users);
    static void SortUsersByGuildDown(std::vector<ChatUserEntry>& users);
    // The colour of a user's row.
    static uint32_t UserColour(const ChatUserEntry& user, bool ignored);
    std::string GetSelectedUser();
    bool IsUserListReady();
    // A sort button was clicked (the six sort events).
    void OnSortClicked(Sort sort);

    // ---- refresh thread ----
    // One pass: when the ready flag is set, clears it and, when visible, asks for the user list.
    void RefreshPass();
    // Joins the refresh thread (it ends once the quit flag is set; the wait ends at once).
    static void StopRefreshThread();

    // The controls, for the events and for tests.
    ListUI& ChannelList() { return channelList_; }
    ListUI& UserList() { return userList_; }
    StaticTextUI& UserCountLabel() { return userCount_; }
    StaticTextUI& ValueLabel(int i) { return values_[i]; }
    SliderUI& Slider(int i) { return sliders_[i]; }
    ButtonUi& SortButton(Sort s) { return sortButtons_[int(s)]; }
    ButtonUi& PageButton() { return pageButton_; }
    ButtonUi& DragBar() { return dragBar_; }
    EventVisitor& ChannelListEvent() { return channelEvent_; }
    EventVisitor& UserListEvent() { return userEvent_; }
    EventVisitor& AddChannelButtonEvent() { return addEvent_; }
    EventVisitor& DeleteChannelButtonEvent() { return delEvent_; }
    EventVisitor& PageButtonEvent() { return pageEvent_; }
    EventVisitor& RequestButtonEvent() { return requestEvent_; }
    EventVisitor& GuildButtonEvent() { return guildEvent_; }
    EventVisitor& SortEvent(Sort s) { return sortEvents_[int(s)]; }
    EventVisitor& DragBarEvent() { return dragEvent_; }

private:
    // Toggle's opening: the user list asked again when it is stale, then Open.
    void OpenByToggle() override;
    V3_ChatDlg();
    ~V3_ChatDlg() override;

    struct WindowEvent : EventVisitor {
        V3_ChatDlg* window = nullptr;
    };
    struct ChannelListEventT : WindowEvent {
        void LeftClicked() override;
        void LeftDoubleClicked() override;
    };
    struct UserListEventT : WindowEvent {
        void LeftClicked() override;
        void LeftDoubleClicked() override;
    };
    struct BtnAddCCEvent : WindowEvent {
        void LeftClicked() override;
    };
    struct BtnDelCCEvent : WindowEvent {
        void LeftClicked() override;
    };
    struct BtnTogglePageEvent : WindowEvent {
        void LeftClicked() override;
    };
    struct BtnRequeteEvent : WindowEvent {
        void LeftClicked() override;
    };
    struct BtnGuildEvent : WindowEvent {
        void LeftClicked() override;
    };
    struct SortEventT : WindowEvent {
        Sort sort = Sort::kNameUp;
        void LeftClicked() override;
    };
    struct SliderUpdateEvent : WindowEvent {
        void LeftClicked() override;
    };

    void AddChannelRow(const std::string& name, uint32_t colour, bool listening);
    void SendPageState(bool enabled);
    void ShowPageCaption(bool enabled);
    void StartRefreshThread();
    uint32_t Now() const;

    // Window state.
    bool userListReady_ = true;
    uint32_t lastUserListTime_ = 0;
    std::string lastUserListChannel_;
    uint32_t requestIntervalMs_ = 400;
    uint32_t stalenessMs_ = 1000;
    // One setting per name, letter case ignored; inserting a name that is there changes nothing.
    std::map<std::string, ChatChannelSetting, ChatNameLess> settings_;
    std::string currentChannel_ = "Main";
    std::string selectedUser_;

    // Events (bound to the window at construction).
    ChannelListEventT channelEvent_;
    UserListEventT userEvent_;
    BtnAddCCEvent addEvent_;
    BtnDelCCEvent delEvent_;
    BtnTogglePageEvent pageEvent_;
    BtnRequeteEvent requestEvent_;
    BtnGuildEvent guildEvent_;
    SortEventT sortEvents_[int(Sort::kCount)];
    SliderUpdateEvent sliderEvents_[3];

    // Controls, in the order they become children.
    GraphUI background_, icon_;
    ButtonUi closeButton_;
    StaticTextUI headings_[4];
    StaticTextUI userCount_;
    ButtonUi sortButtons_[int(Sort::kCount)];
    ListUI channelList_, userList_;
    ButtonUi addButton_, delButton_, pageButton_, requestButton_, guildButton_;
    ButtonUi dragBar_;
    SliderUI sliders_[3];
    StaticTextUI values_[3];
    GraphUI arrows_[4];
    GraphUI channelMarker_, userMarker_;
};

// Request bytes of the chat window (the 16-bit id first, big-endian fields).
VRKPacket BuildJoinChannelRequest(const std::string& name, const std::string& password, bool firstOfBatch,
                                  bool lastOfBatch);
// 86: the channel's name, then one byte: 1 listening, 0 not listening.
VRKPacket BuildChannelListeningRequest(const std::string& name, bool listening);
