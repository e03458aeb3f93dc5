// The party window (tab 5 of the tabbed windows) and the program's register of the party: the
// member list (one row per member: name label, life bar, number label), the display order of the
// members' ids (the own character first when he is a member), the party state (no party, member,
// leader) with its action buttons, and the auto-share state. The server drives it through
// SetMembers (76, 80, 82), OnInvitation (78), UpdateMemberBars (87) and SetAutoShare (88); the
// player's actions become requests 78 (invite by a click in the world), 79 and 80 (the answer to an
// invitation), 80 (leave), 81 (expel) and 88 (auto-share).
//
// Locks: the setters, the reorders and OnHotkey take the UI lock (it is recursive); the handlers and
// the draw run inside the UI root's handling, which holds it. The display order is also guarded by
// a leaf lock of its own, so that IsMember never takes the UI lock (the world draw asks it while it
// holds the Objects lock).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Interface/windowkit/CharacterFrame.h"
#include "Interface/social/InviteByPick.h"
#include "Interface/social/PartyRows.h"
#include "ui/EventVisitor.h"
#include "ui/ListUI.h"
#include "ui/StaticTextUI.h"

class V3_GroupeDlg : public CharacterFrame {
public:
    static constexpr int kTab = 5;
    static constexpr uint16_t kInviteRequest = 78, kAcceptRequest = 79, kLeaveRequest = 80, kExpelRequest = 81,
                              kAutoShareRequest = 88;
    static constexpr int kEndedText = 519, kShareOnText = 523, kShareOffText = 524, kInvitationText = 354;
    static constexpr size_t kMessageLimit = 1023;

    enum class Action { Invite, Leave, Expel, AutoShare };

    static V3_GroupeDlg& GetInstance();

    // Rebuilds the rows from a member list (an id's later record wins; the count counts every
    // record): the own id first, then the members that keep their places, then the newcomers in
    // list order. With `announce` text 519 goes to the chat log first.
    void SetMembers(const std::vector<PartyMember>& members, bool autoShare, bool announce);
    // An invitation from `name`: declined at once (80) while another box is modal or the name is
    // ignored, else asked on the confirmation popup (mode 0).
    void OnInvitation(const std::string& name);
    // Every life bar of the member takes the percentages; rows and stored members stay.
    void UpdateMemberBars(uint32_t id, uint8_t lifePercent, uint8_t manaPercent);
    // The auto-share state as the server sets it, said in the chat log (523 on, 524 off).
    void SetAutoShare(bool on);
    // Mode 0 (the invitation): yes 79, no 80. Other modes: nothing.
    void OnConfirmResult(bool yes, int mode) override;

    // The own id is always a member unless `excludeSelf`; any other id while it is in the display
    // order. Takes only the order's own lock.
    bool IsMember(uint32_t id, bool excludeSelf = false);
    // IsMember of the window once it is built (before: only the own id), for the world draw and
    // the walking, which never build it (they hold the Objects lock).
    static bool IsPartyMember(uint32_t id);
    // Swap the member at `index` of the display order with the one before (up) or after (down) and
    // rebuild from the stored members; an index outside the order does nothing.
    void MoveMemberUp(int64_t index);
    void MoveMemberDown(int64_t index);
    // Shows one button of each action pair by the party state and sets the off mark.
    void UpdateButtons();

    // The clicks.
    void PressInvite();
    void PressLeave();
    void PressExpel();
    void PressAutoShare();
    // The click in the world after Invite.
    void OnInviteTargetPicked() { pick_.OnClick(); }

    // Read under the UI lock.
    const std::vector<uint32_t>& MemberOrder() const { return order_; }
    // The records of the rows' life bars, in row order (what the party display reads).
    std::vector<PartyMember> MemberList() const;
    size_t RowCount() const { return size_t(list_.RowCount()); }
    ListUI& List() { return list_; }
    const std::vector<PartyMember>& StoredMembers() const { return stored_; }
    uint64_t MemberCount() const { return memberCount_; }
    bool IsLeader() const { return leader_; }
    bool AutoShare() const { return autoShare_; }
    bool OffMarkShown() const { return offMarkShown_; }
    // The shown button of an action: the active one or its disabled twin.
    bool IsActive(Action a) const;
    ButtonUi& ActiveButton(Action a) { return *active_[size_t(a)]; }
    ButtonUi& DisabledButton(Action a) { return *disabled_[size_t(a)]; }
    InviteByPick& Pick() { return pick_; }

private:
    V3_GroupeDlg();
    void PlaceControls(int32_t x, int32_t y) override;
    void DrawOverChildren() override;
    std::vector<ButtonUi*> CaptionedButtons() override;
    void SetActive(Action a, bool active);
    void AddRow(const PartyMember& m);
    static void Send(uint16_t request);

    class ActionEvent : public EventVisitor {
    public:
        explicit ActionEvent(Action a) : action_(a) {}
        void LeftClicked() override;

    private:
        Action action_;
    };
    ListUI list_;
    GraphUI marker_, thumb_, offMark_;
    std::array<StaticTextUI, 3> headers_;
    std::array<ActionEvent, 4> events_{ActionEvent(Action::Invite), ActionEvent(Action::Leave),
                                       ActionEvent(Action::Expel), ActionEvent(Action::AutoShare)};
    std::array<std::unique_ptr<ButtonUi>, 4> active_, disabled_;
    InviteByPick pick_{kInviteRequest, *this};

    std::mutex orderLock_;
    std::vector<uint32_t> order_;
    std::vector<PartyMember> stored_;
    bool listAutoShare_ = false;
    uint64_t memberCount_ = 0;
    bool autoShare_ = false;
    bool leader_ = false;
    bool offMarkShown_ = false;
};
