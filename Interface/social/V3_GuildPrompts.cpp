// The guild window's prompts: the invitation, leave and kick confirmations and the note and
// description text prompts, and what their answers send.
#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/social/GuildShared.h"
#include "Interface/social/V3_GuildDlg.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Interface/windowkit/UiLock.h"

namespace {

constexpr int kGuildOkText = 853, kGuildCancelText = 854, kLeaveOkText = 927, kLeaveCancelText = 928;
constexpr int kGuildOkHelp = 738, kGuildCancelHelp = 739;
constexpr int kInvitationText = 616, kLeaveText = 1093, kKickText = 1094, kNoteTitle = 1106;

void GuildSendText(uint16_t id, const std::string& text) {
    VRKPacket p;
    p.Put16(id).Put16(uint32_t(text.size())).PutBytes(text);
    Comm::Get().SendPacket(p);
}

}  // namespace

void V3_GuildDlg::OnInvitation(uint32_t, const std::string& inviter, const std::string& secondName) {
    CriticalSectionLock hold(InterfaceUiLock());
    if (HasModalBox() || V3_ChatDlg::GetInstance().IsIgnored(inviter)) {
        GuildSend(kDeclineRequest);
        return;
    }
    const std::string format = LocalizedTextTable::Get(kInvitationText);
    std::string text = FillChecked(format, {inviter, secondName}).value_or(format + " " + inviter + " " + secondName);
    if (text.size() > 1023) text.resize(1023);
    V3_ConfirmDlg& box = V3_ConfirmDlg::GetInstance();
    box.SetMessage(text);
    box.SetButtons(LocalizedTextTable::Get(kGuildOkText), LocalizedTextTable::Get(kGuildCancelText), kGuildOkHelp, kGuildCancelHelp);
    box.SetOwner(this);
    box.SetPosition((GuildViewWidth() - 412) / 2, (GuildViewHeight() - 197) / 2);
    box.Open(kConfirmInvitation);
    SetModalBox(&box);
}


// ---- prompt answers ----

void V3_GuildDlg::OnConfirmResult(bool yes, int mode) {
    switch (mode) {
        case kConfirmInvitation: GuildSend(yes ? kAcceptRequest : kDeclineRequest); break;
        case kConfirmLeave:
            if (!yes) break;
            GuildSend(kDeclineRequest);
            {
                CriticalSectionLock hold(dataLock_);
                EmptyData();
            }
            Hide();
            break;
        case kConfirmKick:
            if (yes) {
                VRKPacket p;
                p.Put16(kKickRequest).Put32(kickTargetId_);
                Comm::Get().SendPacket(p);
            }
            break;
        default: break;
    }
}

void V3_GuildDlg::OnAskValueResult(bool ok, int mode, const char* text, const char*, HotKey) {
    if (!ok) return;
    const std::string entered = GuildField(text ? text : "", 1024);
    if (mode == kAskNote) {
        std::string note = entered;
        if (note.size() > kNoteSent) note.resize(kNoteCut);
        GuildSendText(kNoteRequest, note);
    } else if (mode == kAskDescription) {
        description_ = GuildField(entered, kDescriptionBytes);
        GuildSendText(kDescriptionRequest, description_);
    }
}

void V3_GuildDlg::AskDescription() {
    CriticalSectionLock hold(InterfaceUiLock());
    OpenTextPrompt(kGuildDescriptionTitle, description_, 250, kAskDescription);
}

void V3_GuildDlg::OpenTextPrompt(int title, const std::string& text, unsigned maxLength, int answerId) {
    V3_AskValueDlg& prompt = V3_AskValueDlg::GetInstance();
    prompt.SetPrompt(false, HotKey::Make(0, false, false, false), LocalizedTextTable::Get(title), text, maxLength, 0);
    prompt.SetButtons(LocalizedTextTable::Get(kGuildOkText), LocalizedTextTable::Get(kGuildCancelText), kGuildOkHelp, kGuildCancelHelp,
                      false);
    prompt.SetOwner(this);
    prompt.SetPosition(Position().x + 98, Position().y + 129);
    prompt.Open(answerId, false);
    SetModalBox(&prompt);
}


void V3_GuildDlg::OpenConfirm(const std::string& message, int mode) {
    V3_ConfirmDlg& box = V3_ConfirmDlg::GetInstance();
    box.SetMessage(message);
    box.SetButtons(LocalizedTextTable::Get(kLeaveOkText), LocalizedTextTable::Get(kLeaveCancelText), kGuildOkHelp,
                   kGuildCancelHelp);
    box.SetOwner(this);
    box.SetPosition(Position().x + 98, Position().y + 129);
    box.Open(mode);
    SetModalBox(&box);
}

void V3_GuildDlg::LeaveClicked() { OpenConfirm(LocalizedTextTable::Get(kLeaveText), kConfirmLeave); }

void V3_GuildDlg::KickClicked() {
    CriticalSectionLock hold(dataLock_);
    auto* row = dynamic_cast<GuildMemberUI*>(members_.GetClickedItem());
    if (!row) return;
    const std::string format = LocalizedTextTable::Get(kKickText);
    std::string text = FillChecked(format, {row->name}).value_or(format + " " + row->name);
    if (text.size() > 999) text.resize(999);
    const uint32_t id = row->id;
    OpenConfirm(text, kConfirmKick);
    kickTargetId_ = id;
}

void V3_GuildDlg::ChangeNoteClicked() {
    OpenTextPrompt(kNoteTitle, note_, unsigned(kNoteSent), kAskNote);
}

