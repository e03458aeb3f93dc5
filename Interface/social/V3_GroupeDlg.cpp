#include "Interface/social/V3_GroupeDlg.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>
#include <utility>

#include "Interface/social/SocialTexts.h"
#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/windowkit/Notices.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Interface/windowkit/WindowColours.h"
#include "Network/Comm.h"
#include "Network/VRKPacket.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "sprites/TextLabel.h"
#include "ui/RootBoxUI.h"
#include "world/VRKPlayer.h"

namespace {

uint32_t OwnId() { return VRKPlayer::Get(VRKPlayer::Instance().m_id); }
int32_t GroupeViewWidth() { return Global::GetInstance().GetViewWidth(); }

tabbed::HotkeyGate g_groupeHotkey;
std::atomic<V3_GroupeDlg*> g_built{nullptr};

constexpr uint32_t kLeaderColour = 0xFFFF00, kMemberColour = 0xFFFFFF;
constexpr int kNameFont = 2, kNumberFont = 0, kNameTooltip = 501;

struct ActionLook {
    int caption, tooltip;
    int32_t left;
};
constexpr ActionLook kActions[4] = {{959, 324, 124}, {960, 325, 220}, {961, 326, 317}, {962, 327, 413}};
constexpr int32_t kActionTop = 345, kActionWidth = 72, kActionHeight = 24;

void GroupeNotice(int text, bool onScreen) {
    Notices::Post(LocalizedTextTable::Get(text),
                  onScreen ? Notices::Style::kOnScreenWithBreaks : Notices::Style::kLogOnly);
}

// A row label at its text's size.
TextMemberUI* NewLabel(const std::string& text, uint32_t colour, int32_t wrap, int font, const PartyMember& m) {
    auto* label = new TextMemberUI;
    label->SetText(text, colour, wrap, 0, false, font, false);
    label->centred = false;
    TextLabel* l = label->GetLabel();
    label->SetRect(UIRect(0, 0, label->GetTextWidth(), l ? l->GetHeight() : 0));
    label->SetMember(m);
    return label;
}

}  // namespace

V3_GroupeDlg::V3_GroupeDlg()
    : CharacterFrame({"V3_GroupeBack", "V3_GroupeBackMask", "V3_GuildIcon", kTab, 1156}, g_groupeHotkey),
      list_(EmptyEvent::Instance()) {
    for (size_t i = 0; i < 4; ++i) {
        EventVisitor::SetOwner(&events_[i], this);
        const std::string caption = LocalizedTextTable::Get(kActions[i].caption);
        active_[i] = std::make_unique<ButtonUi>(&events_[i], caption, windowcolour::kTitle);
        disabled_[i] = std::make_unique<ButtonUi>(EmptyEvent::Instance(), caption, windowcolour::kTitle);
        tabbed::SetButtonSprites(*active_[i], "V3_Btn72x24_N", "V3_Btn72x24_D", "V3_Btn72x24_H");
        disabled_[i]->SetSprites("V3_Btn72x24_D", false, "");
        active_[i]->SetTextId(kActions[i].caption);
        disabled_[i]->SetTextId(kActions[i].caption);
        active_[i]->SetHelpTextId(kActions[i].tooltip);
        disabled_[i]->SetHelpTextId(kActions[i].tooltip);
    }
    offMark_.SetSprites("V3_Btn72x24_Off", false, "");
    list_.SetColumns(3, 20, UIRect(0, 0, 2, 2));
    list_.SetColumnWidth(0, 154);
    list_.SetColumnWidth(1, 110);
    list_.SetColumnWidth(2, 80);
    list_.SetColumnCentered(2, true);
    marker_.SetSprites("V3_GroupeListSelect", false, "");
    list_.SetSelectionMarker(&marker_, -3, 0);
    list_.SetTooltipTextId(454);
    thumb_.Hide();
    list_.SetThumb(&thumb_);
    const int headerTexts[3] = {882, 883, 963};
    for (size_t i = 0; i < 3; ++i)
        headers_[i].SetText(LocalizedTextTable::Get(headerTexts[i]), windowcolour::kTitle, GroupeViewWidth(), 0, false,
                            0, false);
    for (size_t i = 0; i < 3; ++i) headers_[i].SetTextId(headerTexts[i]);
    SetTooltipTextId(297);

    AddChild(&background_);
    AddChild(&icon_);
    AddChild(&close_);
    AddChild(&list_);
    for (auto& b : disabled_) AddChild(b.get());
    for (auto& b : active_) AddChild(b.get());
    for (auto& t : tabs_) AddChild(t.get());
    for (StaticTextUI& h : headers_) AddChild(&h);
    AddChild(&dragBar_);
    Attach();
    PlaceAtStart();
    UpdateButtons();
    g_built.store(this);
}

V3_GroupeDlg& V3_GroupeDlg::GetInstance() {
    static V3_GroupeDlg window;
    return window;
}

void V3_GroupeDlg::PlaceControls(int32_t x, int32_t y) {
    const UIRect::Origin at{x, y};
    // No scroll bar: the whole rectangle takes row clicks.
    list_.SetLayout(x, y, 0, 133, 149, 478, 322, nullptr, nullptr);
    headers_[0].SetRect(at(131, 120, 288, 137));
    headers_[1].SetRect(at(293, 120, 395, 137));
    headers_[2].SetRect(at(400, 120, 477, 137));
    for (size_t i = 0; i < 4; ++i) {
        const int32_t l = kActions[i].left;
        const UIRect r = at(l, kActionTop, l + kActionWidth, kActionTop + kActionHeight);
        active_[i]->SetButtonRect(r);
        disabled_[i]->SetButtonRect(r);
        if (i == size_t(Action::AutoShare)) offMark_.SetRect(r);
    }
}

void V3_GroupeDlg::DrawOverChildren() {
    if (offMarkShown_) offMark_.Draw(nullptr);
}

std::vector<ButtonUi*> V3_GroupeDlg::CaptionedButtons() {
    std::vector<ButtonUi*> out = Tabs();
    for (auto& b : disabled_) out.push_back(b.get());
    for (auto& b : active_) out.push_back(b.get());
    return out;
}

void V3_GroupeDlg::Send(uint16_t request) {
    VRKPacket p;
    p.Put16(request);
    Comm::Get().SendPacket(p);
}

// ---- the member list ----

void V3_GroupeDlg::SetMembers(const std::vector<PartyMember>& members, bool autoShare, bool announce) {
    CriticalSectionLock hold(InterfaceUiLock());
    if (announce) GroupeNotice(kEndedText, true);
    // A reorder passes the stored members themselves.
    std::vector<PartyMember> copy = members;
    stored_ = std::move(copy);
    listAutoShare_ = autoShare;
    list_.ForgetClick();
    list_.Clear();
    leader_ = false;
    autoShare_ = autoShare;
    memberCount_ = stored_.size();

    std::unordered_map<uint32_t, const PartyMember*> index;
    for (const PartyMember& m : stored_) index[m.id] = &m;
    const uint32_t own = OwnId();
    std::vector<uint32_t> order;
    order.reserve(index.size());
    if (index.count(own)) order.push_back(own);
    for (uint32_t id : order_)
        if (id != own && index.count(id)) order.push_back(id);
    for (const PartyMember& m : stored_)
        if (m.id != own && std::find(order.begin(), order.end(), m.id) == order.end()) order.push_back(m.id);
    {
        std::lock_guard<std::mutex> guard(orderLock_);
        order_ = std::move(order);
    }
    for (uint32_t id : order_) {
        const PartyMember& m = *index[id];
        if (m.leader && m.id == own) leader_ = true;
        AddRow(m);
    }
    UpdateButtons();
}

void V3_GroupeDlg::AddRow(const PartyMember& m) {
    const uint32_t colour = m.leader ? kLeaderColour : kMemberColour;
    list_.AddRow(false);
    TextMemberUI* name = NewLabel(m.name, colour, GroupeViewWidth(), kNameFont, m);
    name->SetTooltipTextId(kNameTooltip);
    list_.SetLastRowCell(0, name);
    auto* bar = new HpMpMemberUI;
    bar->SetRect(UIRect(0, 0, HpMpMemberUI::kWidth, HpMpMemberUI::kHeight));
    bar->SetMember(m);
    list_.SetLastRowCell(1, bar);
    list_.SetLastRowCell(2, NewLabel(std::to_string(m.number), colour, 640, kNumberFont, m));
}

std::vector<PartyMember> V3_GroupeDlg::MemberList() const {
    std::vector<PartyMember> out;
    const int32_t rows = list_.RowCount();
    out.reserve(size_t(rows));
    for (int32_t r = 0; r < rows; ++r)
        if (auto* bar = dynamic_cast<HpMpMemberUI*>(list_.GetCell(1, r))) out.push_back(bar->Member());
    return out;
}

void V3_GroupeDlg::UpdateMemberBars(uint32_t id, uint8_t lifePercent, uint8_t manaPercent) {
    CriticalSectionLock hold(InterfaceUiLock());
    for (int32_t r = 0; r < list_.RowCount(); ++r) {
        auto* bar = dynamic_cast<HpMpMemberUI*>(list_.GetCell(1, r));
        if (!bar || bar->Member().id != id) continue;
        bar->Member().lifePercent = lifePercent;
        bar->Member().manaPercent = manaPercent;
    }
}

void V3_GroupeDlg::SetAutoShare(bool on) {
    CriticalSectionLock hold(InterfaceUiLock());
    autoShare_ = on;
    GroupeNotice(on ? kShareOnText : kShareOffText, true);
    UpdateButtons();
}

bool V3_GroupeDlg::IsMember(uint32_t id, bool excludeSelf) {
    if (id == OwnId()) return !excludeSelf;
    std::lock_guard<std::mutex> guard(orderLock_);
    return std::find(order_.begin(), order_.end(), id) != order_.end();
}

bool V3_GroupeDlg::IsPartyMember(uint32_t id) {
    if (V3_GroupeDlg* w = g_built.load()) return w->IsMember(id, false);
    return id == OwnId();
}

void V3_GroupeDlg::MoveMemberUp(int64_t index) {
    CriticalSectionLock hold(InterfaceUiLock());
    if (index <= 0 || index >= int64_t(order_.size())) return;
    {
        std::lock_guard<std::mutex> guard(orderLock_);
        std::swap(order_[size_t(index)], order_[size_t(index - 1)]);
    }
    SetMembers(stored_, listAutoShare_, false);
}

void V3_GroupeDlg::MoveMemberDown(int64_t index) {
    CriticalSectionLock hold(InterfaceUiLock());
    if (index < 0 || index + 1 >= int64_t(order_.size())) return;
    {
        std::lock_guard<std::mutex> guard(orderLock_);
        std::swap(order_[size_t(index)], order_[size_t(index + 1)]);
    }
    SetMembers(stored_, listAutoShare_, false);
}

// ---- buttons ----

void V3_GroupeDlg::SetActive(Action a, bool active) {
    ButtonUi& on = *active_[size_t(a)];
    ButtonUi& off = *disabled_[size_t(a)];
    if (active) {
        on.Unhide(false);
        off.Hide();
    } else {
        off.Unhide(false);
        on.Hide();
    }
}

bool V3_GroupeDlg::IsActive(Action a) const { return active_[size_t(a)]->IsVisible(); }

void V3_GroupeDlg::UpdateButtons() {
    if (leader_) {
        for (Action a : {Action::Invite, Action::Leave, Action::Expel, Action::AutoShare}) SetActive(a, true);
        offMarkShown_ = !autoShare_;
    } else if (memberCount_ != 0) {
        SetActive(Action::Invite, false);
        SetActive(Action::Leave, true);
        SetActive(Action::Expel, false);
        SetActive(Action::AutoShare, !autoShare_);
        offMarkShown_ = !autoShare_;
    } else {
        SetActive(Action::Invite, true);
        SetActive(Action::Leave, false);
        SetActive(Action::Expel, false);
        SetActive(Action::AutoShare, false);
        offMarkShown_ = true;
    }
}

void V3_GroupeDlg::ActionEvent::LeftClicked() {
    auto* w = static_cast<V3_GroupeDlg*>(GetOwner());
    switch (action_) {
        case Action::Invite: w->PressInvite(); break;
        case Action::Leave: w->PressLeave(); break;
        case Action::Expel: w->PressExpel(); break;
        case Action::AutoShare: w->PressAutoShare(); break;
    }
}

void V3_GroupeDlg::PressInvite() { pick_.Start(); }

void V3_GroupeDlg::PressLeave() { Send(kLeaveRequest); }

void V3_GroupeDlg::PressExpel() {
    // The list hands out the clicked row's first cell, the name label, whichever cell was hit.
    auto* label = dynamic_cast<TextMemberUI*>(list_.GetClickedItem());
    if (!label) return;
    VRKPacket p;
    p.Put16(kExpelRequest).Put32(label->Member().id);
    Comm::Get().SendPacket(p);
}

void V3_GroupeDlg::PressAutoShare() {
    VRKPacket p;
    p.Put16(kAutoShareRequest).Put8(autoShare_ ? 0 : 1);
    Comm::Get().SendPacket(p);
}

// ---- invitations ----

void V3_GroupeDlg::OnInvitation(const std::string& name) {
    CriticalSectionLock hold(InterfaceUiLock());
    if (HasModalBox() || V3_ChatDlg::GetInstance().IsIgnored(name)) {
        Send(kLeaveRequest);
        return;
    }
    V3_ConfirmDlg& box = V3_ConfirmDlg::GetInstance();
    box.SetMessage(social::FillQuestion(kInvitationText, name, kMessageLimit));
    box.SetButtons(LocalizedTextTable::Get(853), LocalizedTextTable::Get(854), 738, 739);
    box.SetOwner(this);
    const Global& g = Global::GetInstance();
    box.SetPosition((g.GetViewWidth() - V3_ConfirmDlg::kWidth) / 2, (g.GetViewHeight() - V3_ConfirmDlg::kHeight) / 2);
    box.Open(0);
    SetModalBox(&box);
}

void V3_GroupeDlg::OnConfirmResult(bool yes, int mode) {
    if (mode != 0) return;
    Send(yes ? kAcceptRequest : kLeaveRequest);
}
