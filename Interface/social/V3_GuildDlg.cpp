#include "Interface/social/V3_GuildDlg.h"

#include <algorithm>

#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/social/GuildShared.h"
#include "Network/Comm.h"
#include "Network/VRKPacket.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "sprites/FontManager.h"
#include "sprites/TextLabel.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"
#include "ui/WindowLayout.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Interface/windowkit/SortArrowTooltip.h"
#include "Interface/windowkit/WindowColours.h"

namespace {

constexpr int kGuildWindowHelp = 602, kGuildTitleText = 1091;

tabbed::HotkeyGate g_guildHotkey;

void SetButtonLook(ButtonUi& b, const char* normal, const char* down, const char* hover) {
    tabbed::SetButtonSprites(b, normal, down, hover);
}

}  // namespace

// ---- sorts ----

void V3_GuildDlg::SortMembersByNameUp(std::vector<User>& m) {
    std::sort(m.begin(), m.end(), [](const User& a, const User& b) { return a.name < b.name; });
}
void V3_GuildDlg::SortMembersByNameDown(std::vector<User>& m) {
    std::sort(m.begin(), m.end(), [](const User& a, const User& b) { return b.name < a.name; });
}
void V3_GuildDlg::SortMembersByRankUp(std::vector<User>& m) {
    std::sort(m.begin(), m.end(),
              [](const User& a, const User& b) { return a.rank != b.rank ? a.rank < b.rank : a.name < b.name; });
}
void V3_GuildDlg::SortMembersByRankDown(std::vector<User>& m) {
    std::sort(m.begin(), m.end(),
              [](const User& a, const User& b) { return a.rank != b.rank ? a.rank > b.rank : a.name < b.name; });
}

uint32_t V3_GuildDlg::MemberColour(const User& u) {
    if (u.permissions == kFullPermissions) return u.online ? 0x0080FF : 0x004080;
    return u.online ? 0x00FF00 : 0x808080;
}

// ---- construction ----

V3_GuildDlg& V3_GuildDlg::GetInstance() {
    static V3_GuildDlg window;
    return window;
}

V3_GuildDlg::V3_GuildDlg()
    : CharacterFrame({"V3_GuildBack", "V3_GuildBackMask", "V3_GuildIcon", kTab, kGuildTitleText}, g_guildHotkey),
      members_(&memberEvent_),
      permissions_(&permissionEvent_),
      titles_(&titleEvent_),
      invite_(&inviteEvent_, LocalizedTextTable::Get(1179), windowcolour::kTitle),
      leave_(&leaveEvent_, LocalizedTextTable::Get(1180), windowcolour::kTitle),
      kick_(&kickEvent_, LocalizedTextTable::Get(1181), windowcolour::kTitle),
      changeSettings_(&changeSettingsEvent_, LocalizedTextTable::Get(860), windowcolour::kTitle),
      changeNote_(&noteEvent_, LocalizedTextTable::Get(1182), windowcolour::kTitle),
      viewSettings_(&viewSettingsEvent_, LocalizedTextTable::Get(1161), windowcolour::kTitle),
      viewLog_(&viewLogEvent_, LocalizedTextTable::Get(1183), windowcolour::kTitle),
      logs_(this),
      settings_(this, [this] { AskDescription(); }),
      picker_(kInviteRequest, *this) {
    SetTooltipTextId(kGuildWindowHelp);
    for (EventVisitor* e :
         {static_cast<EventVisitor*>(&memberEvent_), static_cast<EventVisitor*>(&titleEvent_),
          static_cast<EventVisitor*>(&permissionEvent_), static_cast<EventVisitor*>(&inviteEvent_),
          static_cast<EventVisitor*>(&leaveEvent_), static_cast<EventVisitor*>(&kickEvent_),
          static_cast<EventVisitor*>(&noteEvent_), static_cast<EventVisitor*>(&changeSettingsEvent_),
          static_cast<EventVisitor*>(&viewLogEvent_), static_cast<EventVisitor*>(&viewSettingsEvent_)})
        EventVisitor::SetOwner(e, this);
    for (ActionEvent& e : sortEvents_) EventVisitor::SetOwner(&e, this);

    // Sort buttons: member up, member down, rank up, rank down; member up checked.
    for (int i = 0; i < 4; ++i) {
        auto b = std::make_unique<ButtonUi>(&sortEvents_[size_t(i)], "", 0);
        const bool up = i % 2 == 0;
        const std::string dir = up ? "Up" : "Down";
        b->SetSprites("V3_Check_12_" + dir + "_Off", false, "");
        b->SetDownSprites("V3_Check_12_" + dir + "_D", false, "");
        b->SetHoverSprites("V3_Check_12_" + dir + "_H", false, "");
        b->SetCheckedSprites("V3_Check_12_" + dir + "_On", false, "");
        b->SetTooltipSource([up] { return SortArrowTooltip(up); });
        sortButtons_[size_t(i)] = std::move(b);
    }
    sortButtons_[0]->SetChecked(true);

    // Member list.
    members_.SetColumns(2, 20, UIRect(0, 0, 2, 1));
    members_.SetColumnWidth(0, 140);
    members_.SetColumnWidth(1, 76);
    members_.SetColumnCentered(0, false);
    members_.SetColumnCentered(1, true);
    memberMarker_.SetSprites("V3_GuildListSelect", false, "");
    memberMarker_.SetRect(UIRect(0, 0, 218, 20));
    memberMarker_.Unhide(true);
    members_.SetSelectionMarker(&memberMarker_, 0, 0);

    // Note text.
    noteText_.centred = false;
    noteText_.SetTooltipLabel(FontManager::Get().NewLabelFont0(""));
    noteText_.SetText("", kEmptyNoteColour, 445, 0, false, 2, false);

    // Action buttons.
    for (ButtonUi* b : {&invite_, &leave_, &kick_, &changeNote_})
        SetButtonLook(*b, "V3_Btn72x24_N", "V3_Btn72x24_D", "V3_Btn72x24_H");
    for (ButtonUi* b : {&changeSettings_, &viewSettings_, &viewLog_})
        SetButtonLook(*b, "V3_Btn92x24_N", "V3_Btn92x24_D", "V3_Btn92x24_H");
    invite_.SetHelpTextId(611);
    leave_.SetHelpTextId(618);
    kick_.SetHelpTextId(612);
    changeNote_.SetHelpTextId(614);
    viewSettings_.SetHelpTextId(814);
    viewLog_.SetHelpTextId(615);
    leave_.Hide();
    changeSettings_.Hide();

    // Headers and the editor lists.
    GuildSetHeader(nameHeader_, 846, true);
    GuildSetHeader(rankHeader_, 1092, true);
    GuildSetHeader(permissionHeader_, 1096, true);
    GuildSetHeader(titleHeader_, 1092, true);
    permissions_.SetColumns(2, 20, UIRect(0, 0, 2, 1));
    permissions_.SetColumnWidth(0, 171);
    permissions_.SetColumnWidth(1, 20);
    permissions_.SetColumnCentered(1, true);
    titles_.SetColumns(2, 20, UIRect(0, 0, 2, 1));
    titles_.SetColumnWidth(0, 68);
    titles_.SetColumnWidth(1, 20);
    titles_.SetColumnCentered(1, true);
    hiddenThumb_.Hide();
    permissions_.SetThumb(&hiddenThumb_);
    titles_.SetThumb(&hiddenThumb_);

    PlaceAtStart();

    // Children, back to front.
    for (GameUi* c : std::initializer_list<GameUi*>{&background_, &icon_, &close_, &members_, &invite_, &leave_, &kick_,
                                                    &changeNote_, &changeSettings_})
        AddChild(c);
    for (auto& t : tabs_) AddChild(t.get());
    for (GameUi* c : std::initializer_list<GameUi*>{&dragBar_, &noteText_, &nameHeader_, &rankHeader_}) AddChild(c);
    for (auto& s : sortButtons_) AddChild(s.get());
    for (GameUi* c : std::initializer_list<GameUi*>{&permissionHeader_, &titleHeader_, &permissions_, &titles_,
                                                    &viewLog_, &viewSettings_})
        AddChild(c);
    Attach();
}

V3_GuildDlg::~V3_GuildDlg() {
    CriticalSectionLock hold(dataLock_);
    members_.Clear();
    permissions_.Clear();
    titles_.Clear();
}

void V3_GuildDlg::PlaceControls(int32_t x, int32_t y) {
    const UIRect::Origin at{x, y};
    nameHeader_.SetRect(at(38, 100, 175, 117));
    rankHeader_.SetRect(at(180, 100, 253, 117));
    permissionHeader_.SetRect(at(288, 100, 476, 117));
    titleHeader_.SetRect(at(482, 100, 567, 117));
    sortButtons_[0]->SetButtonRect(at(168, 101, 176, 109));
    sortButtons_[1]->SetButtonRect(at(168, 109, 176, 117));
    sortButtons_[2]->SetButtonRect(at(245, 101, 253, 109));
    sortButtons_[3]->SetButtonRect(at(245, 109, 253, 117));
    members_.SetLayout(x, y, 20, 37, 122, 276, 309, &memberUp_, &memberDown_);
    permissions_.SetRect(at(287, 122, 477, 288));
    titles_.SetRect(at(481, 122, 568, 204));
    invite_.SetButtonRect(at(38, 317, 110, 341));
    leave_.SetButtonRect(at(111, 317, 183, 341));
    kick_.SetButtonRect(at(184, 317, 256, 341));
    changeSettings_.SetButtonRect(at(388, 317, 480, 341));
    noteText_.SetRect(at(42, 355, 484, 392));
    changeNote_.SetButtonRect(at(494, 362, 566, 386));
    viewSettings_.SetButtonRect(at(187, 404, 279, 428));
    viewLog_.SetButtonRect(at(329, 404, 421, 428));
}

std::vector<ButtonUi*> V3_GuildDlg::CaptionedButtons() {
    std::vector<ButtonUi*> out = Tabs();
    for (ButtonUi* b : {&invite_, &leave_, &kick_, &changeNote_, &changeSettings_, &viewLog_, &viewSettings_})
        out.push_back(b);
    return out;
}

std::string V3_GuildDlg::TitleText() const { return LocalizedTextTable::Get(kGuildTitleText) + " - " + name_; }

// ---- opening and drawing ----

void V3_GuildDlg::EmptyData() {
    name_.clear();
    note_.clear();
    for (std::string& r : rankNames_) r.clear();
    ownPermissions_ = 0;
}

void V3_GuildDlg::ClearEditor() {
    permissions_.Clear();
    titles_.Clear();
    changeSettings_.Hide();
}

void V3_GuildDlg::OpeningSteps() {
    {
        CriticalSectionLock hold(dataLock_);
        EmptyData();
        members_.Clear();
        noteText_.SetText("", kEmptyNoteColour, 445, 0, false, 2, false);
    }
    GuildSend(kInfoRequest);
    ClearEditor();
}

void V3_GuildDlg::PreDraw() {
    // Decided again at every draw; a button changes state only when its rule says otherwise, so
    // its pictures are not released and loaded again each frame.
    hud::SetShown(leave_, ownPermissions_ != kFullPermissions && !name_.empty());
    hud::SetShown(viewLog_, (ownPermissions_ & kLogBit) != 0);
    hud::SetShown(changeNote_, (ownPermissions_ & kNoteBit) != 0);
    hud::SetShown(kick_, (ownPermissions_ & kKickBit) != 0);
    hud::SetShown(invite_, (ownPermissions_ & kInviteBit) != 0);
    hud::SetShown(viewSettings_, (ownPermissions_ & kEditBit) != 0);
}

// ---- server setters ----

void V3_GuildDlg::SetGuildInfo(GuildInfo info) {
    CriticalSectionLock ui(InterfaceUiLock());
    CriticalSectionLock data(dataLock_);
    name_ = GuildField(info.name, kNameBytes);
    note_ = GuildField(info.note, kNoteBytes);
    for (size_t i = 0; i < rankNames_.size(); ++i) rankNames_[i] = GuildField(info.rankNames[i], kRankBytes);
    description_ = GuildField(info.description, kDescriptionBytes);
    flags_ = info.flags;
    ownPermissions_ = info.ownPermissions;
    noteText_.SetText(note_, kNoteColour, 444, 0, false, 2, false);
    members_.Clear();
    std::vector<User>& list = info.members;
    if (sortButtons_[0]->IsChecked())
        SortMembersByNameUp(list);
    else if (sortButtons_[1]->IsChecked())
        SortMembersByNameDown(list);
    else if (sortButtons_[2]->IsChecked())
        SortMembersByRankUp(list);
    else if (sortButtons_[3]->IsChecked())
        SortMembersByRankDown(list);
    const int32_t wrap = GuildViewWidth();
    for (const User& u : list) {
        members_.AddRow(false);
        const uint32_t colour = MemberColour(u);
        // A rank outside 1..5 has no name: its cell stays empty.
        const std::string rank = u.rank >= 1 && u.rank <= 5 ? rankNames_[u.rank - 1] : std::string();
        const std::pair<const std::string*, int> cells[2] = {{&u.name, 2}, {&rank, 0}};
        for (int c = 0; c < 2; ++c) {
            auto* cell = new GuildMemberUI;
            cell->SetUser(u);
            cell->centred = false;
            cell->SetText(*cells[c].first, colour, wrap, 0, false, cells[c].second, false);
            GuildFitCell(*cell);
            members_.SetLastRowCell(c, cell);
        }
    }
    if (list.empty()) name_.clear();
    answerArrived_ = true;
}

void V3_GuildDlg::OpenSettings() {
    CriticalSectionLock hold(InterfaceUiLock());
    settings_.Open(description_, flags_);
}

void V3_GuildDlg::ResetForNewSession() {
    CriticalSectionLock hold(InterfaceUiLock());
    logs_.Hide();
    logs_.ClearLines();
    settings_.Hide();
    Hide();
    {
        CriticalSectionLock data(dataLock_);
        EmptyData();
        description_.clear();
        flags_.fill(0);
        members_.Clear();
        noteText_.SetText("", kEmptyNoteColour, 445, 0, false, 2, false);
    }
    ClearEditor();
    editorMemberId_ = kickTargetId_ = editorPermissions_ = 0;
    editorRankIndex_ = 0;
    answerArrived_ = true;
    lastRefreshMs_ = 0;
    for (size_t i = 0; i < sortButtons_.size(); ++i) sortButtons_[i]->SetChecked(i == 0);
}

void V3_GuildDlg::Show(bool bringToFront, bool playSound) {
    // Every opening starts with an empty rank editor (the pick's reopening too).
    ClearEditor();
    CharacterFrame::Show(bringToFront, playSound);
}

// ---- refresh ----

void V3_GuildDlg::RequestRefresh() {
    if (!IsVisible() || !answerArrived_) return;
    const uint32_t now = uint32_t(UiClock().NowMs());
    if (now - lastRefreshMs_ < kRefreshIntervalMs) return;
    lastRefreshMs_ = now;
    answerArrived_ = false;
    GuildSend(kInfoRequest);
}

// ---- rank editor ----

void V3_GuildDlg::SetRankTitles(int32_t index, const std::string& t0, const std::string& t1, const std::string& t2,
                                const std::string& t3, bool clear) {
    titleSlots_ = {GuildField(t0, kRankBytes), GuildField(t1, kRankBytes), GuildField(t2, kRankBytes),
                   GuildField(t3, kRankBytes)};
    BuildTitleList(index, clear);
}

void V3_GuildDlg::BuildTitleList(int32_t index, bool clear) {
    titles_.Clear();
    titleChecks_.fill(0);
    if (clear) {
        editorRankIndex_ = 0;
    } else {
        // Four titles only: another index leaves the list empty.
        if (index < 0 || index > 3) return;
        titleChecks_[size_t(index)] = 1;
        editorRankIndex_ = index;
    }
    for (int32_t i = 0; i < 4; ++i) AddRankRow(titleSlots_[size_t(i)], i, titleChecks_[size_t(i)] != 0);
}

void V3_GuildDlg::BuildPermissionList(uint32_t bits, bool clear) {
    permissions_.Clear();
    editorPermissions_ = clear ? 0 : bits;
    for (size_t i = 0; i < kPermissionBits.size(); ++i)
        AddPermissionRow(LocalizedTextTable::Get(kPermissionTexts[i]), int32_t(i),
                         (editorPermissions_ & kPermissionBits[i]) != 0);
}

void V3_GuildDlg::AddRankRow(const std::string& text, int32_t index, bool checked) {
    AddEditorRow(titles_, text, index, checked);
}
void V3_GuildDlg::AddPermissionRow(const std::string& text, int32_t index, bool checked) {
    AddEditorRow(permissions_, text, index, checked);
}

void V3_GuildDlg::AddEditorRow(ListUI& list, const std::string& text, int32_t index, bool checked) {
    list.AddRow(false);
    auto* cell = new RangUI;
    cell->SetText(text, windowcolour::kValue, kGuildRowWrap, 0, false, 0, false);
    cell->centred = false;
    GuildFitCell(*cell);
    cell->name = text;
    cell->checked = checked;
    cell->index = index;
    list.SetLastRowCell(0, cell);
    auto* toggle = new SettingRangToggle;
    if (checked)
        tabbed::SetButtonSprites(*toggle, "V3_Check18_ON_N", "V3_Check18_ON_N", "V3_Check18_ON_H");
    else
        tabbed::SetButtonSprites(*toggle, "V3_Check18_OFF_N", "V3_Check18_OFF_N", "V3_Check18_OFF_H");
    toggle->SetButtonRect(UIRect(0, 0, 18, 18));
    toggle->name = text;
    toggle->checked = checked;
    list.SetLastRowCell(1, toggle);
}

// ---- handlers ----

void V3_GuildDlg::MemberClicked() {
    CriticalSectionLock hold(dataLock_);
    auto* row = dynamic_cast<GuildMemberUI*>(members_.GetClickedItem());
    const int32_t index = row ? int32_t(row->rank) - 2 : -1;
    // Only ranks 2 to 5 have a title: another rank leaves the editor empty like a locked member.
    if (row && row->permissions != kFullPermissions && (ownPermissions_ & kEditBit) && index >= 0 && index <= 3) {
        editorMemberId_ = row->id;
        SetRankTitles(index, rankNames_[1], rankNames_[2], rankNames_[3], rankNames_[4], false);
        BuildPermissionList(row->permissions, false);
        changeSettings_.Unhide(true);
    } else {
        ClearEditor();
    }
}

void V3_GuildDlg::TitleClicked() {
    if (titles_.GetClickedColumn() != 1) return;
    auto* cell = dynamic_cast<RangUI*>(titles_.GetClickedItem());
    if (cell) BuildTitleList(cell->index, false);
}

void V3_GuildDlg::PermissionClicked() {
    if (permissions_.GetClickedColumn() != 1) return;
    auto* cell = dynamic_cast<RangUI*>(permissions_.GetClickedItem());
    if (!cell || cell->index < 0 || size_t(cell->index) >= kPermissionBits.size()) return;
    BuildPermissionList(editorPermissions_ ^ kPermissionBits[size_t(cell->index)], false);
}

void V3_GuildDlg::ChangeSettingsClicked() {
    VRKPacket p;
    p.Put16(kRankRequest).Put32(editorMemberId_).Put32(uint32_t(editorRankIndex_ + 2)).Put32(editorPermissions_);
    Comm::Get().SendPacket(p);
}

void V3_GuildDlg::ViewLogClicked() {
    logs_.ClearLines();
    GuildSend(kLogRequest);
}

void V3_GuildDlg::SortClicked(int which) {
    ButtonUi& clicked = *sortButtons_[size_t(which)];
    if (!IsVisible() || !answerArrived_ || clicked.IsChecked()) return;
    for (auto& b : sortButtons_) b->SetChecked(b.get() == &clicked);
    RequestRefresh();
}

void V3_GuildDlg::InviteClicked() { picker_.Start(); }

void V3_GuildDlg::ActionEvent::LeftClicked() {
    auto* w = static_cast<V3_GuildDlg*>(GetOwner());
    switch (action_) {
        case Action::kMemberList: w->MemberClicked(); break;
        case Action::kTitleList: w->TitleClicked(); break;
        case Action::kPermissionList: w->PermissionClicked(); break;
        case Action::kInvite: w->InviteClicked(); break;
        case Action::kLeave: w->LeaveClicked(); break;
        case Action::kKick: w->KickClicked(); break;
        case Action::kChangeNote: w->ChangeNoteClicked(); break;
        case Action::kChangeSettings: w->ChangeSettingsClicked(); break;
        case Action::kViewLog: w->ViewLogClicked(); break;
        case Action::kViewSettings: w->ViewSettingsClicked(); break;
        case Action::kSort0: w->SortClicked(0); break;
        case Action::kSort1: w->SortClicked(1); break;
        case Action::kSort2: w->SortClicked(2); break;
        case Action::kSort3: w->SortClicked(3); break;
    }
}

// ---- prompts: the invitation, leave and kick confirmations and the note and description text
// prompts, and what their answers send ----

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
    box.SetButtons(LocalizedTextTable::Get(kGuildOkText), LocalizedTextTable::Get(kGuildCancelText), kGuildOkHelp,
                   kGuildCancelHelp);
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
    prompt.SetButtons(LocalizedTextTable::Get(kGuildOkText), LocalizedTextTable::Get(kGuildCancelText), kGuildOkHelp,
                      kGuildCancelHelp, false);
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

void V3_GuildDlg::ChangeNoteClicked() { OpenTextPrompt(kNoteTitle, note_, unsigned(kNoteSent), kAskNote); }
