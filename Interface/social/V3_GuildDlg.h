// The guild window (tab 4 of the tabbed windows): the guild's name, note and member list with
// ranks and online state, the rank editor (title list and permission list) for a clicked member,
// and the guild actions (invite by pick, leave, kick, note, log, settings, rank changes). The
// server owns every datum: opening asks for them (request 126) and message 126 replaces them.
// The window holds two popups: the guild log (filled by message 133, GuildLogsPopup.h) and the
// guild settings (four flags sent back with request 240 at each flip, and the description prompt,
// GuildSettingsPopup.h); it asks through the shared confirmation and text prompt (the
// invitation, leave and kick, the note and the description).
//
// Locks: the server setters, the opening path, the hotkey and the pick callback take the UI lock;
// the data lock is taken after it by the opening, by SetGuildInfo and by the member-list and
// kick handlers. The log and settings popups take the UI lock themselves for the delivery
// thread's calls. Draw and the control handlers run inside the UI root's handling.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "Interface/social/GuildShared.h"
#include "Interface/social/InviteByPick.h"
#include "Interface/social/GuildLogsPopup.h"
#include "Interface/social/GuildSettingsPopup.h"
#include "Interface/windowkit/CharacterFrame.h"
#include "Interface/windowkit/WindowColours.h"
#include "core/Locks.h"
#include "ui/ListUI.h"
#include "ui/StaticTextUI.h"

class V3_GuildDlg : public CharacterFrame {
public:
    static constexpr int kTab = 4;
    static constexpr uint32_t kFullPermissions = 511;
    static constexpr uint32_t kInviteBit = 0x002, kKickBit = 0x004, kNoteBit = 0x040, kEditBit = 0x080, kLogBit = 0x100;
    static constexpr size_t kNameBytes = 50, kNoteBytes = 255, kRankBytes = 100,
                            kDescriptionBytes = kGuildDescriptionBytes;
    static constexpr size_t kNoteSent = 255, kNoteCut = 254;
    static constexpr uint32_t kRefreshIntervalMs = 1000;
    static constexpr uint16_t kInfoRequest = 126, kInviteRequest = 127, kAcceptRequest = 128, kDeclineRequest = 129,
                              kKickRequest = 130, kRankRequest = 131, kNoteRequest = 132, kLogRequest = 133,
                              kDescriptionRequest = 239, kFlagsRequest = kGuildFlagsRequest;
    // Confirmation and text prompt modes.
    enum ConfirmMode : int { kConfirmInvitation = 0, kConfirmLeave = 1, kConfirmKick = 2 };
    enum AskMode : int { kAskNote = 0, kAskDescription = 1 };
    // The permission list's rows and their bits (0x001 has no row).
    static constexpr std::array<uint32_t, 8> kPermissionBits{0x080, 0x002, 0x004, 0x008, 0x010, 0x020, 0x040, 0x100};
    static constexpr std::array<int, 8> kPermissionTexts{1104, 1098, 1099, 1100, 1101, 1102, 1103, 1105};
    static constexpr uint32_t kNoteColour = kGuildNoteColour, kEmptyNoteColour = windowcolour::kValue;

    // One guild member as message 126 delivers it.
    struct User {
        std::string name;
        uint32_t rank = 0;
        uint32_t id = 0;
        uint32_t permissions = 0;
        bool online = false;
    };

    // A member cell: its text and a copy of the member's record (both columns carry it).
    class GuildMemberUI : public StaticTextUI, public User {
    public:
        void SetUser(const User& user) { static_cast<User&>(*this) = user; }
    };
    // A text cell of the title or permission list.
    class RangUI : public StaticTextUI {
    public:
        std::string name;
        bool checked = false;
        int32_t index = 0;
    };
    // The check-box cell next to a RangUI; its clicks belong to the list.
    class SettingRangToggle : public ButtonUi {
    public:
        SettingRangToggle() : ButtonUi(nullptr, "", 0) {}
        std::string name;
        bool checked = false;
    };

    // What message 126 carries.
    struct GuildInfo {
        std::vector<User> members;
        std::string name, note, description;
        uint32_t ownPermissions = 0;
        std::array<std::string, 5> rankNames;
        std::array<uint8_t, 4> flags{};  // private, role-play, PvP, PvE
    };

    using LogsPopup = GuildLogsPopup;
    using SettingsPopup = GuildSettingsPopup;

    static V3_GuildDlg& GetInstance();
    ~V3_GuildDlg() override;

    // ---- server setters ----
    void SetGuildInfo(GuildInfo info);
    void OnInvitation(uint32_t value, const std::string& inviter, const std::string& secondName);
    void ClearLogs() { logs_.ClearLines(); }
    void AddLog(const std::string& first, const std::string& second) { logs_.AddLine(first, second); }
    void ShowLogs() { logs_.ShowModal(); }
    void OpenSettings();

    // A new session (another character): hidden popups, no guild data, an empty rank editor, the
    // refresh gate as at start and the member-up order. Under the UI lock.
    void ResetForNewSession();

    // ---- prompt answers ----
    void OnConfirmResult(bool yes, int mode) override;
    void OnAskValueResult(bool ok, int mode, const char* text, const char* text2, HotKey key) override;
    void AskDescription();

    // ---- opening ----
    // Shown with an empty rank editor.
    void Show(bool bringToFront, bool playSound) override;
    // Request 126 of the sort buttons: only when shown, answered, and 1000 ms after the last one.
    void RequestRefresh();

    // ---- member orders ----
    static void SortMembersByNameUp(std::vector<User>& members);
    static void SortMembersByNameDown(std::vector<User>& members);
    static void SortMembersByRankUp(std::vector<User>& members);
    static void SortMembersByRankDown(std::vector<User>& members);
    // The colour of a member row by its permissions and online state.
    static uint32_t MemberColour(const User& user);

    // ---- rank editor ----
    void SetRankTitles(int32_t index, const std::string& t0, const std::string& t1, const std::string& t2,
                       const std::string& t3, bool clear);
    // An index outside 0..3 leaves the title list empty.
    void BuildTitleList(int32_t index, bool clear);
    void BuildPermissionList(uint32_t bits, bool clear);

    // ---- handlers (the control events call these) ----
    void MemberClicked();
    void TitleClicked();
    void PermissionClicked();
    void ChangeSettingsClicked();
    void InviteClicked();
    void LeaveClicked();
    void KickClicked();
    void ChangeNoteClicked();
    // The text prompt over the window: its title text, first text, length and answer id.
    void OpenTextPrompt(int title, const std::string& text, unsigned maxLength, int answerId);
    void ViewLogClicked();
    void ViewSettingsClicked() { OpenSettings(); }
    // Sort button `which` (0 member up, 1 member down, 2 rank up, 3 rank down).
    void SortClicked(int which);

    // ---- read access (UI lock held) ----
    std::string GuildName() const { return name_; }
    std::string Note() const { return note_; }
    std::string Description() const { return description_; }
    const std::array<std::string, 5>& RankNames() const { return rankNames_; }
    uint32_t OwnPermissions() const { return ownPermissions_; }
    uint32_t EditorMemberId() const { return editorMemberId_; }
    int32_t EditorRankIndex() const { return editorRankIndex_; }
    uint32_t EditorPermissions() const { return editorPermissions_; }
    uint32_t KickTargetId() const { return kickTargetId_; }
    bool AnswerArrived() const { return answerArrived_; }
    ListUI& MemberList() { return members_; }
    ListUI& PermissionList() { return permissions_; }
    ListUI& TitleList() { return titles_; }
    ButtonUi& InviteButton() { return invite_; }
    ButtonUi& LeaveButton() { return leave_; }
    ButtonUi& KickButton() { return kick_; }
    ButtonUi& ChangeNoteButton() { return changeNote_; }
    ButtonUi& ChangeSettingsButton() { return changeSettings_; }
    ButtonUi& ViewLogButton() { return viewLog_; }
    ButtonUi& ViewSettingsButton() { return viewSettings_; }
    ButtonUi& SortButton(int which) { return *sortButtons_[size_t(which)]; }
    ButtonUi& CloseButton() { return close_; }
    StaticTextUI& NoteText() { return noteText_; }
    LogsPopup& Logs() { return logs_; }
    SettingsPopup& Settings() { return settings_; }
    CriticalSectionWrapper& DataLock() { return dataLock_; }
    std::string TitleText() const override;

private:
    V3_GuildDlg();
    void OpeningSteps() override;
    void PlaceControls(int32_t x, int32_t y) override;
    void PreDraw() override;
    std::vector<ButtonUi*> CaptionedButtons() override;
    void EmptyData();
    void ClearEditor();
    void AddRankRow(const std::string& text, int32_t index, bool checked);
    void AddPermissionRow(const std::string& text, int32_t index, bool checked);
    void AddEditorRow(ListUI& list, const std::string& text, int32_t index, bool checked);
    void OpenConfirm(const std::string& message, int mode);

    // Every control event: one class, told what it stands for.
    enum class Action {
        kMemberList,
        kTitleList,
        kPermissionList,
        kInvite,
        kLeave,
        kKick,
        kChangeNote,
        kChangeSettings,
        kViewLog,
        kViewSettings,
        kSort0,
        kSort1,
        kSort2,
        kSort3
    };
    class ActionEvent : public EventVisitor {
    public:
        explicit ActionEvent(Action a) : action_(a) {}
        void LeftClicked() override;

    private:
        Action action_;
    };

    CriticalSectionWrapper dataLock_;
    std::string name_, note_, description_;
    std::array<std::string, 5> rankNames_;
    std::array<std::string, 4> titleSlots_;
    std::array<int32_t, 4> titleChecks_{};
    std::array<uint8_t, 4> flags_{};
    uint32_t ownPermissions_ = 0;
    uint32_t kickTargetId_ = 0;
    uint32_t editorMemberId_ = 0;
    int32_t editorRankIndex_ = 0;
    uint32_t editorPermissions_ = 0;
    bool answerArrived_ = true;
    uint32_t lastRefreshMs_ = 0;

    ActionEvent memberEvent_{Action::kMemberList}, titleEvent_{Action::kTitleList},
        permissionEvent_{Action::kPermissionList}, inviteEvent_{Action::kInvite}, leaveEvent_{Action::kLeave},
        kickEvent_{Action::kKick}, noteEvent_{Action::kChangeNote}, changeSettingsEvent_{Action::kChangeSettings},
        viewLogEvent_{Action::kViewLog}, viewSettingsEvent_{Action::kViewSettings};
    std::array<ActionEvent, 4> sortEvents_{ActionEvent(Action::kSort0), ActionEvent(Action::kSort1),
                                           ActionEvent(Action::kSort2), ActionEvent(Action::kSort3)};

    ListUI members_, permissions_, titles_;
    GraphUI memberMarker_, memberUp_, memberDown_;
    GraphUI hiddenThumb_;  // the editor lists show no scroll thumb
    std::array<std::unique_ptr<ButtonUi>, 4> sortButtons_;
    StaticTextUI nameHeader_, rankHeader_, permissionHeader_, titleHeader_, noteText_;
    ButtonUi invite_, leave_, kick_, changeSettings_, changeNote_, viewSettings_, viewLog_;
    LogsPopup logs_;
    SettingsPopup settings_;
    // The pick of the Invite button: the object under the pointer gets request 127; the window
    // opens again in every case.
    InviteByPick picker_;
};
