#include "Interface/social/V3_InteractionPVPDlg.h"

#include "Interface/windowkit/Notices.h"
#include "Interface/windowkit/TabbedFrame.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/WindowColours.h"
#include "Network/Comm.h"
#include "Network/VRKPacket.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "core/StringUtils.h"
#include "display/BackBufferDc.h"
#include "display/TextFont.h"
#include "display/WordWrap.h"
#include "ui/RootBoxUI.h"

namespace {
constexpr int kInteractionPVPTitleText = 791, kInteractionPVPJoinCaption = 750, kInteractionPVPJoinHelp = 782,
              kShowCaption = 795, kShowHelp = 794;
constexpr int kNameHeader = 790, kTimeHeader = 796;

std::string InteractionPVPCut(const std::string& s, size_t bytes) { return s.size() > bytes ? s.substr(0, bytes) : s; }

void SendKeys(uint16_t id, int32_t key1, int32_t key2) {
    VRKPacket p;
    p.Put16(id).Put32(uint32_t(key1)).Put32(uint32_t(key2));
    Comm::Get().SendPacket(p);
}

void NoRowNotice() {
    Notices::PostInColour(LocalizedTextTable::Get(V3_InteractionPVPDlg::kNoRowText), V3_InteractionPVPDlg::kNoRowColour,
                          Notices::Style::kOnScreenWithBreaks);
}
}  // namespace

V3_InteractionPVPDlg& V3_InteractionPVPDlg::GetInstance() {
    static V3_InteractionPVPDlg window;
    return window;
}

V3_InteractionPVPDlg::V3_InteractionPVPDlg()
    : ArenaFrame(
          {kWidth, kHeight, "InteractionPVPBack2", "InteractionPVPBack2Mask", 727, 690, WindowLayout::kPvpInteraction}),
      timer_(std::make_unique<KWTimerUtils>()),
      join_(&joinEvent_, LocalizedTextTable::Get(kInteractionPVPJoinCaption), windowcolour::kTitle),
      show_(&showEvent_, LocalizedTextTable::Get(kShowCaption), windowcolour::kTitle),
      list_(&listEvent_) {
    EventVisitor::SetOwner(&joinEvent_, this);
    EventVisitor::SetOwner(&showEvent_, this);
    EventVisitor::SetOwner(&listEvent_, this);
    for (ButtonUi* b : {&join_, &show_})
        tabbed::SetButtonSprites(*b, "V3_Btn130x24_N", "V3_Btn130x24_D", "V3_Btn130x24_H");
    join_.SetHelpTextId(kInteractionPVPJoinHelp);
    show_.SetHelpTextId(kShowHelp);
    list_.SetColumns(2, 20, UIRect(0, 0, 2, 1));
    list_.SetColumnWidth(0, 228);
    list_.SetColumnWidth(1, 106);
    marker_.SetSprites("InteractionPVPSelect2", false, "");
    marker_.SetRect(UIRect(0, 0, 336, 20));
    list_.SetSelectionMarker(&marker_, 0, 0);
    list_.SetUpButton(&up_);
    list_.SetDownButton(&down_);
    const int32_t wide = Global::GetInstance().GetViewWidth();
    nameHeader_.SetText(LocalizedTextTable::Get(kNameHeader), windowcolour::kTitle, wide, 0, false, 0, false);
    timeHeader_.SetText(LocalizedTextTable::Get(kTimeHeader), windowcolour::kTitle, wide, 0, false, 0, false);

    AddChild(&background_);
    AddChild(&icon_);
    AddChild(&close_);
    AddChild(&join_);
    AddChild(&show_);
    AddChild(&list_);
    AddChild(&nameHeader_);
    AddChild(&timeHeader_);
    AddChild(&dragBar_);
    PlaceAtStart();
    join_.GameUi::Hide();
    show_.GameUi::Hide();
}

V3_InteractionPVPDlg::~V3_InteractionPVPDlg() {
    // The timer's thread stops before the window it sends for goes.
    timer_.reset();
}

void V3_InteractionPVPDlg::PlaceControls(int32_t x, int32_t y) {
    const UIRect::Origin at{x, y};
    join_.SetButtonRect(at(510, 400, 640, 424));
    show_.SetButtonRect(at(510, 400, 640, 424));
    list_.SetLayout(x, y, 20, 38, 93, 395, 427, &up_, &down_);
    nameHeader_.SetRect(at(41, 74, 263, 89));
    timeHeader_.SetRect(at(270, 74, 371, 89));
}

void V3_InteractionPVPDlg::UseTimer(TimerDrive drive) {
    CriticalSectionLock hold(InterfaceUiLock());
    timer_ = std::make_unique<KWTimerUtils>(drive);
}

void V3_InteractionPVPDlg::OpenByToggle() {
    Open();
    // A modal box keeps the window closed; then nothing is asked either.
    if (IsVisible())
        timer_->SetTimer(
            kRefreshSlot, kRefreshMs,
            [](void* w, int slot) { static_cast<V3_InteractionPVPDlg*>(w)->OnRefreshTimer(slot); }, this);
}

void V3_InteractionPVPDlg::Hide() {
    timer_->KillTimer(kRefreshSlot);
    BoxUi::Hide();
}

void V3_InteractionPVPDlg::OnRefreshTimer(int slot) {
    if (slot != kRefreshSlot) return;
    VRKPacket p;
    p.Put16(kStateRequest);
    Comm::Get().SendPacket(p);
}

// ---- server setters ----

void V3_InteractionPVPDlg::ClearArenas() { data_.Received().clear(); }

void V3_InteractionPVPDlg::AddArena(int32_t key1, int32_t key2, int32_t active, const std::string& name,
                                    const std::string& text) {
    AreneEntry e;
    e.key1 = key1;
    e.key2 = key2;
    e.active = active;
    e.name = InteractionPVPCut(name, kNameBytes);
    e.text = InteractionPVPCut(text, kTextBytes);
    data_.Received().push_back(std::move(e));
}

void V3_InteractionPVPDlg::UpdateArena(int32_t index, int32_t active, int32_t state, int32_t minLevel, int32_t maxLevel,
                                       int32_t seconds, int32_t minutes) {
    std::vector<AreneEntry>& received = data_.Received();
    if (uint32_t(index) >= received.size()) return;
    AreneEntry& e = received[size_t(index)];
    e.active = active;
    e.state = state;
    e.minLevel = minLevel;
    e.maxLevel = maxLevel;
    e.seconds = seconds;
    e.minutes = minutes;
}

// ---- draw ----

V3_InteractionPVPDlg::RowLook V3_InteractionPVPDlg::LookOf(const AreneEntry& e) {
    if (e.active == 0) return {kInactiveColour, e.name, ""};
    if (e.state == 1 || e.state == 2) {
        return {e.state == 1 ? kOpenColour : kRunningColour,
                FormatString("%s (nv: %d-%d)", e.name.c_str(), int(e.minLevel), int(e.maxLevel)),
                FormatString("%d min. %d sec.", int(e.minutes), int(e.seconds))};
    }
    // State 0, and states the window has no text for: the name alone.
    return {windowcolour::kValue, e.name, ""};
}

void V3_InteractionPVPDlg::TakeReceived() {
    // A new list starts at the top with nothing clicked, so nothing is described.
    if (data_.RebuildIfDirty(list_)) description_.clear();
    if (stateDirty_.exchange(false)) {
        CriticalSectionLock hold(data_.Lock());
        std::vector<AreneEntry>& shown = data_.Shown();
        const std::vector<AreneEntry>& received = data_.Received();
        if (shown.size() == received.size()) {
            for (size_t i = 0; i < shown.size(); ++i) {
                shown[i].active = received[i].active;
                shown[i].state = received[i].state;
                shown[i].minLevel = received[i].minLevel;
                shown[i].maxLevel = received[i].maxLevel;
                shown[i].seconds = received[i].seconds;
                shown[i].minutes = received[i].minutes;
            }
        }
    }
}

void V3_InteractionPVPDlg::ShowButtonsForClick() {
    const AreneEntry* e = data_.ShownAt(list_.GetClickedRow());
    if (!e) {
        hud::SetShown(join_, false);
        hud::SetShown(show_, false);
        return;
    }
    if (e->state == 0 || e->state == 1) {
        hud::SetShown(join_, true);
        hud::SetShown(show_, false);
    } else if (e->state == 2) {
        hud::SetShown(join_, false);
        hud::SetShown(show_, true);
    }
}

void V3_InteractionPVPDlg::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    FollowDrag();
    TakeReceived();
    ShowButtonsForClick();
    BoxUi::Draw(params);
    DrawCaptionsAndTitle({&join_, &show_}, LocalizedTextTable::Get(kInteractionPVPTitleText));
    DrawTexts();
}

void V3_InteractionPVPDlg::DrawTexts() {
    if (description_ != wrappedSource_) {
        WordWrap wrap;
        wrap.AddText(description_);
        wrap.WrapToLength(kWrapLength, false);
        wrappedLines_ = wrap.GetLines();
        wrappedSource_ = description_;
        ++wraps_;
    }
    TextFont* font = arena::WideFont();
    if (!font) return;
    BackBufferDc dc;
    if (!dc.Get()) return;
    const UIRect r = GetRect();
    for (size_t k = 0; k < wrappedLines_.size(); ++k)
        font->DrawColorText(dc.Get(), r.left + 405, r.top + 97 + 13 * int32_t(k), windowcolour::kValue, 0,
                            wrappedLines_[k], 0);
    const std::vector<AreneEntry>& shown = data_.Shown();
    const size_t top = list_.GetPosition();
    for (int row = 0; row < kDrawnRows; ++row) {
        const size_t index = top + size_t(row);
        if (index >= shown.size()) break;
        const RowLook look = LookOf(shown[index]);
        const int32_t y = r.top + 97 + 21 * row;
        font->DrawColorText(dc.Get(), r.left + 41, y, look.colour, 0, look.name, 0);
        if (!look.time.empty()) font->DrawColorText(dc.Get(), r.left + 271, y, look.colour, 0, look.time, 0);
    }
}

// ---- clicks ----

void V3_InteractionPVPDlg::Join() {
    const AreneEntry* e = data_.ShownAt(list_.GetClickedRow());
    if (!e) {
        NoRowNotice();
        return;
    }
    currentArenaName_ = e->name;
    SendKeys(kJoinRequest, e->key1, e->key2);
    Hide();
}

void V3_InteractionPVPDlg::ShowMatch() {
    const AreneEntry* e = data_.ShownAt(list_.GetClickedRow());
    if (!e) {
        NoRowNotice();
        return;
    }
    SendKeys(kShowRequest, e->key1, e->key2);
}

void V3_InteractionPVPDlg::JoinEvent::LeftClicked() { static_cast<V3_InteractionPVPDlg*>(GetOwner())->Join(); }
void V3_InteractionPVPDlg::ShowEvent::LeftClicked() { static_cast<V3_InteractionPVPDlg*>(GetOwner())->ShowMatch(); }

void V3_InteractionPVPDlg::ArenaClicked() {
    const AreneEntry* e = data_.ShownAt(list_.GetClickedRow());
    description_ = e ? e->text : std::string();
}

void V3_InteractionPVPDlg::ListEvent::LeftClicked() { static_cast<V3_InteractionPVPDlg*>(GetOwner())->ArenaClicked(); }
