#include "Interface/social/V3_Arene1WaitDlg.h"

#include "Interface/windowkit/TabbedFrame.h"
#include "Interface/social/V3_InteractionPVPDlg.h"
#include "Network/Comm.h"
#include "Network/VRKPacket.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "display/BackBufferDc.h"
#include "display/TextFont.h"
#include "ui/RootBoxUI.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/WindowColours.h"

namespace {
constexpr int kArene1WaitTooltip = 786, kArene1WaitLeaveCaption = 753, kArene1WaitLeaveHelp = 781, kHeader = 1220;
}  // namespace

V3_Arene1WaitDlg& V3_Arene1WaitDlg::GetInstance() {
    static V3_Arene1WaitDlg window;
    return window;
}

V3_Arene1WaitDlg::V3_Arene1WaitDlg()
    : ArenaFrame({kWidth, kHeight, "Arene1WaitBack", "Arene1WaitBackMask", 263, 263, WindowLayout::kArenaWait}),
      leave_(&leaveEvent_, LocalizedTextTable::Get(kArene1WaitLeaveCaption), windowcolour::kTitle),
      list_(&listEvent_) {
    EventVisitor::SetOwner(&listEvent_, this);
    EventVisitor::SetOwner(&leaveEvent_, this);
    SetTooltipTextId(kArene1WaitTooltip);
    tabbed::SetButtonSprites(leave_, "V3_Btn92x24_N", "V3_Btn92x24_D", "V3_Btn92x24_H");
    leave_.SetHelpTextId(kArene1WaitLeaveHelp);
    list_.SetColumns(1, 20, UIRect(0, 0, 2, 1));
    list_.SetColumnWidth(0, 217);
    marker_.SetSprites("Arene1WaitSelect", false, "");
    marker_.SetRect(UIRect(0, 0, 217, 20));
    list_.SetSelectionMarker(&marker_, 0, 0);
    list_.SetUpButton(&up_);
    list_.SetDownButton(&down_);
    header_.SetText(LocalizedTextTable::Get(kHeader), windowcolour::kTitle, Global::GetInstance().GetViewWidth(), 0,
                    false, 0, false);

    AddChild(&background_);
    AddChild(&icon_);
    AddChild(&close_);
    AddChild(&leave_);
    AddChild(&list_);
    AddChild(&time_);
    AddChild(&header_);
    AddChild(&dragBar_);
    PlaceAtStart();
}

V3_Arene1WaitDlg::~V3_Arene1WaitDlg() = default;

void V3_Arene1WaitDlg::PlaceControls(int32_t x, int32_t y) {
    const UIRect::Origin at{x, y};
    leave_.SetButtonRect(at(112, 317, 204, 341));
    list_.SetLayout(x, y, 20, 39, 94, 277, 302, &up_, &down_);
    time_.SetRect(at(72, 352, 244, 374));
    header_.SetRect(at(42, 75, 253, 90));
}

void V3_Arene1WaitDlg::HideLocked() {
    CriticalSectionLock hold(InterfaceUiLock());
    if (IsVisible()) Hide();
}

void V3_Arene1WaitDlg::SetQueueState(uint32_t key1, uint32_t key2, int16_t minutes, int16_t seconds,
                                     int32_t unshownValue1, int32_t unshownValue2) {
    SetWaitTime(minutes, seconds);
    unshownValue1_.store(unshownValue1);
    unshownValue2_.store(unshownValue2);
    key1_.store(key1);
    key2_.store(key2);
}

void V3_Arene1WaitDlg::SetWaitTime(int16_t minutes, int16_t seconds) {
    minutes_.store(minutes < 0 ? int16_t(0) : minutes);
    seconds_.store(seconds < 0 ? int16_t(0) : seconds);
}

void V3_Arene1WaitDlg::AddPlayer(uint32_t id, const std::string& name) {
    data_.Received().push_back({id, name.size() > kNameBytes ? name.substr(0, kNameBytes) : name});
}

void V3_Arene1WaitDlg::Leave() {
    VRKPacket p;
    p.Put16(arena::kLeaveRequest).Put32(key1_.load()).Put32(key2_.load());
    Comm::Get().SendPacket(p);
    Hide();
}

void V3_Arene1WaitDlg::LeaveEvent::LeftClicked() { static_cast<V3_Arene1WaitDlg*>(GetOwner())->Leave(); }

std::string V3_Arene1WaitDlg::HeadingText() const {
    const std::string text = LocalizedTextTable::Get(kHeadingText);
    const std::string& name = V3_InteractionPVPDlg::GetInstance().CurrentArenaName();
    if (auto filled = FillChecked(text, {name})) return *filled;
    return FillPlaceholders(text, {name});
}

void V3_Arene1WaitDlg::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    FollowDrag();
    data_.RebuildIfDirty(list_);
    time_.SetText(arena::ClockText(minutes_.load(), seconds_.load()), windowcolour::kValue, 0, 0, false, 0, false);
    BoxUi::Draw(params);
    DrawCaptionsAndTitle({&leave_}, HeadingText());
    DrawRows();
}

void V3_Arene1WaitDlg::DrawRows() {
    TextFont* font = arena::WideFont();
    if (!font) return;
    BackBufferDc dc;
    if (!dc.Get()) return;
    const UIRect r = GetRect();
    const std::vector<PlayerEntry>& shown = data_.Shown();
    const size_t top = list_.GetPosition();
    for (int row = 0; row < kDrawnRows; ++row) {
        const size_t index = top + size_t(row);
        if (index >= shown.size()) break;
        font->DrawColorText(dc.Get(), r.left + 41, r.top + 98 + 21 * row, windowcolour::kValue, 0, shown[index].name,
                            0);
    }
}
