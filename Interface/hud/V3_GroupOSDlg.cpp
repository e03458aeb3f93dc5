#include "Interface/hud/V3_GroupOSDlg.h"

#include <cstdio>
#include <mutex>

#include "Interface/character/V3_SpellDlg.h"
#include "Interface/windowkit/HudBars.h"
#include "Interface/social/V3_GroupeDlg.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/SortArrowTooltip.h"
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "sprites/TextLabel.h"
#include "ui/WindowLayout.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"

namespace {

WindowLayout& GroupOSLayout() { return WindowLayout::Instance(); }
int32_t GroupOSViewWidth() { return Global::GetInstance().GetViewWidth(); }

constexpr int kCaptionText = 848;
constexpr int kFontKind = 2;
constexpr uint32_t kPercentColour = 0xC0C0C0, kClearedColour = 0x505050;
constexpr uint32_t kLeaderInView = 0xFFFF00, kLeaderAway = 0x7F7F00, kMemberInView = 0xFFFFFF, kMemberAway = 0x808080;

std::mutex g_groupOSSourcesMutex;
IClock* g_groupOSClock = nullptr;
std::function<bool(uint32_t)> g_inView;

uint64_t GroupOSNow() {
    std::lock_guard<std::mutex> hold(g_groupOSSourcesMutex);
    return (g_groupOSClock ? *g_groupOSClock : SystemClock()).NowMs64();
}

bool InView(uint32_t id) {
    std::function<bool(uint32_t)> test;
    {
        std::lock_guard<std::mutex> hold(g_groupOSSourcesMutex);
        test = g_inView;
    }
    if (test) return test(id);
    VisualObjectList& objects = VisualObjectList::Instance();
    objects.Lock();
    const bool targetable = objects.IsTargetable(id, false);
    objects.Unlock();
    return targetable;
}

void GroupOSSetRowText(StaticTextUI& text, const std::string& value, uint32_t colour) {
    text.SetText(value, colour, GroupOSViewWidth(), 0, false, kFontKind, false);
}

UIRect GroupOSCut(const UIRect& bar, int percent) {
    UIRect clip = bar;
    clip.right -= (bar.right - bar.left) * (100 - percent) / 100;
    return clip;
}

using hud::SetShown;

// The shared bar control at a row's bar, drawn through a block of its own holding only the clip.
void DrawClipped(GraphUI& bar, const UIRect& rect, const UIRect& clip) {
    const RECT area{clip.left, clip.top, clip.right, clip.bottom};
    SpriteDrawParams block;
    block.clipRect = &area;
    bar.SetRect(rect);
    bar.Draw(&block);
}

}  // namespace

// The placement keeps the first row's corner, so that one row stays inside the view.
V3_GroupOSDlg::V3_GroupOSDlg()
    : LayoutWindow(kRowWidth, kRowHeight, WindowLayout::kGroup),
      drag_(&partyDrag_, "", 0),
      pinOn_(&pinEvent_, "", 0),
      pinOff_(&pinEvent_, "", 0) {
    SetDragArea(drag_);
    EventVisitor::SetOwner(&pinEvent_, this);
    for (int r = 0; r < kRows; ++r) {
        ButtonUi& up = ups_[size_t(r)];
        ButtonUi& down = downs_[size_t(r)];
        up.SetSprites("V3_Check_12_Up_Off", false, "");
        up.SetDownSprites("V3_Check_12_Up_On", false, "");
        up.SetHoverSprites("V3_Check_12_Up_On", false, "");
        up.SetCheckedSprites("V3_Check_12_Up_On", false, "");
        down.SetSprites("V3_Check_12_Down_Off", false, "");
        down.SetDownSprites("V3_Check_12_Down_On", false, "");
        down.SetHoverSprites("V3_Check_12_Down_On", false, "");
        down.SetCheckedSprites("V3_Check_12_Down_On", false, "");
        upEvents_[size_t(r)].index = r;
        downEvents_[size_t(r)].index = r;
        up.SetEvent(&upEvents_[size_t(r)]);
        down.SetEvent(&downEvents_[size_t(r)]);
        up.SetTooltipSource([] { return SortArrowTooltip(true); });
        down.SetTooltipSource([] { return SortArrowTooltip(false); });
        AddChild(&up);
        AddChild(&down);
        percentages_[size_t(r)].outline = true;
        // Member names come from other players: drawn as they are, never read as colour tags.
        GroupOSSetRowText(names_[size_t(r)], "", kMemberInView);
        if (TextLabel* label = names_[size_t(r)].GetLabel()) label->SetStyle(TextLabel::kStyleLiteral);
    }
    background_.SetSprites("V3_GroupDisplay3Back", true, "V3_GroupDisplay3BackMask");
    lifeBar_.SetSprites("V3_PVBar", true, "V3_PVBarMask");
    manaBar_.SetSprites("V3_New_Life3_GroupOsd_Mp", true, "V3_New_Life3_Mask_GroupOsd_Mp");
    drag_.SetSprites("", false, "");
    pinOn_.SetSprites("V3_BtnPinOn_N", false, "");
    pinOn_.SetHoverSprites("V3_BtnPinOn_H", false, "");
    pinOff_.SetSprites("V3_BtnPinOff_N", false, "");
    pinOff_.SetHoverSprites("V3_BtnPinOff_H", false, "");
    placement_.Store(GroupOSLayout().GetGroupX(), GroupOSLayout().GetGroupY());
    MoveTo(placement_.X(), placement_.Y());
    AddChild(&drag_);
    AddChild(&pinOn_);
    AddChild(&pinOff_);
    placement_.SetPinned(GroupOSLayout().IsGroupPinned());
    ShowPinState();
    Attach();
}

V3_GroupOSDlg::~V3_GroupOSDlg() = default;

V3_GroupOSDlg& V3_GroupOSDlg::GetInstance() {
    static V3_GroupOSDlg window;
    return window;
}

void V3_GroupOSDlg::SetClock(IClock* clock) {
    std::lock_guard<std::mutex> hold(g_groupOSSourcesMutex);
    g_groupOSClock = clock;
}

void V3_GroupOSDlg::SetInViewTest(std::function<bool(uint32_t)> inView) {
    std::lock_guard<std::mutex> hold(g_groupOSSourcesMutex);
    g_inView = std::move(inView);
}

void V3_GroupOSDlg::ShowPinState() {
    if (placement_.Pinned()) {
        pinOn_.Unhide(true);
        pinOff_.GameUi::Hide();
    } else {
        pinOff_.Unhide(true);
        pinOn_.GameUi::Hide();
    }
}

int V3_GroupOSDlg::Open() {
    CriticalSectionLock hold(InterfaceUiLock());
    placement_.SetPinned(GroupOSLayout().IsGroupPinned());
    ShowPinState();
    ShowAtSavedPosition();
    return 0;
}

void V3_GroupOSDlg::ShowAtSavedPosition() {
    CriticalSectionLock hold(InterfaceUiLock());
    // Its first row inside the view (the window grows with the party).
    PlaceFromLayout();
    Show(true, true);
}

void V3_GroupOSDlg::Hide() { BoxUi::Hide(); }

void V3_GroupOSDlg::MoveTo(int32_t x, int32_t y) {
    CriticalSectionLock hold(InterfaceUiLock());
    const size_t n = V3_GroupeDlg::GetInstance().RowCount();
    const int32_t k = int32_t(n > 1 ? n - 1 : n);
    SetRect(UIRect(x, y, x + kRowWidth, y + kRowHeight * k));
    drag_.SetButtonRect(UIRect(x + kPinStrip, y, x + kRowWidth, y + kRowHeight * k));
    pinOn_.SetButtonRect(UIRect(x, y, x + kPinStrip, y + kPinStrip));
    pinOff_.SetButtonRect(UIRect(x, y, x + kPinStrip, y + kPinStrip));
}

void V3_GroupOSDlg::ClearMemberTexts() {
    CriticalSectionLock hold(InterfaceUiLock());
    for (size_t r = 0; r < rowCount_; ++r)
        percentages_[r].SetText("", kClearedColour, GroupOSViewWidth(), 0, false, kFontKind, false);
}

void V3_GroupOSDlg::Rebuild(int32_t x, int32_t y) {
    CriticalSectionLock hold(InterfaceUiLock());
    const V3_GroupeDlg& party = V3_GroupeDlg::GetInstance();
    const uint32_t ownId = VRKPlayer::Instance().m_id;
    const bool showValues = CharacterOptions::Instance().GetShowHpMpValues() != 0;
    rowCount_ = 0;
    const std::vector<uint32_t>& order = party.MemberOrder();
    const std::vector<PartyMemberRow>& rows = party.MemberList();
    for (size_t i = 0; i < order.size() && rowCount_ < size_t(kRows); ++i) {
        const PartyMemberRow* member = nullptr;
        for (const PartyMemberRow& row : rows)
            if (row.id == order[i]) {
                member = &row;
                break;
            }
        if (!member || member->id == ownId) continue;
        const size_t r = rowCount_;
        const int32_t t = y + kRowHeight * int32_t(r);
        lifeBars_[r] = UIRect(x + 31, t + 22, x + 130, t + 35);
        manaBars_[r] = UIRect(x + 31, t + 36, x + 130, t + 40);
        backgrounds_[r].SetSprites(background_.GetSpriteName(), true, "V3_GroupDisplay3BackMask");
        backgrounds_[r].SetRect(UIRect(x, t, x + kRowWidth, t + kRowHeight));
        lifeClips_[r] = GroupOSCut(lifeBars_[r], member->lifePercent);
        manaClips_[r] = GroupOSCut(manaBars_[r], member->manaPercent);
        const bool inView = InView(member->id);
        const uint32_t colour =
            member->leader ? (inView ? kLeaderInView : kLeaderAway) : (inView ? kMemberInView : kMemberAway);
        captions_[r].SetRect(UIRect(x + 15, t + 25, x + 28, t + 33));
        GroupOSSetRowText(captions_[r], LocalizedTextTable::Get(kCaptionText), colour);
        names_[r].SetRect(UIRect(x + 27, t + 2, x + 135, t + 15));
        GroupOSSetRowText(names_[r], member->name, colour);
        ups_[r].SetButtonRect(UIRect(x + 4, t + 22, x + 12, t + 30));
        downs_[r].SetButtonRect(UIRect(x + 5, t + 30, x + 13, t + 38));
        rowIds_[r] = member->id;
        upEvents_[r].index = int64_t(i);
        downEvents_[r].index = int64_t(i);
        if (showValues) {
            percentages_[r].SetRect(lifeBars_[r]);
            char text[32];
            std::snprintf(text, sizeof text, "%d %%", int(member->lifePercent));
            GroupOSSetRowText(percentages_[r], text, kPercentColour);
        }
        ++rowCount_;
    }
    for (size_t r = 0; r < rowCount_; ++r) {
        SetShown(ups_[r], r != 0);
        SetShown(downs_[r], r + 1 != rowCount_);
    }
    nextRefresh_ = GroupOSNow() + kRefreshMs;
}

void V3_GroupOSDlg::Draw(const DrawParams* params) {
    if (!nextRefresh_ || *nextRefresh_ < GroupOSNow() || IsMoving()) {
        if (!IsVisible()) return;
        if (!CharacterOptions::Instance().GetGroupMembers()) {
            Hide();
            return;
        }
        const UIPoint origin = placement_.Origin();
        MoveTo(origin.x, origin.y);
        Rebuild(origin.x, origin.y);
    }
    for (size_t r = 0; r < rowCount_; ++r) {
        backgrounds_[r].Draw(params);
        DrawClipped(lifeBar_, lifeBars_[r], lifeClips_[r]);
        captions_[r].Draw(params);
        DrawClipped(manaBar_, manaBars_[r], manaClips_[r]);
        names_[r].Draw(params);
        if (ups_[r].IsVisible()) ups_[r].Draw(params);
        if (downs_[r].IsVisible()) downs_[r].Draw(params);
        percentages_[r].Draw(params);
    }
    if (rowCount_ != 0) (placement_.Pinned() ? pinOn_ : pinOff_).Draw(params);
}

bool V3_GroupOSDlg::MemberAtPoint(UIPoint p, uint32_t& id) {
    CriticalSectionLock hold(InterfaceUiLock());
    if (!GetRect().Contains(p)) return false;
    // The rows as drawn: a change of the party's order shows, and answers, from the next rebuild.
    const int32_t left = placement_.X();
    for (size_t r = 0; r < rowCount_; ++r) {
        const int32_t top = placement_.Y() + kRowHeight * int32_t(r);
        if (UIRect(left, top, left + kRowWidth, top + kRowHeight).Contains(p)) {
            id = rowIds_[r];
            return true;
        }
    }
    return false;
}

void V3_GroupOSDlg::TogglePin() {
    CriticalSectionLock hold(InterfaceUiLock());
    const bool pinned = placement_.TogglePin();
    ShowPinState();
    GroupOSLayout().SetGroupPinned(pinned);
    MoveTo(placement_.X(), placement_.Y());
}

void V3_GroupOSDlg::PartyDrag::LeftPressed(int x, int y) {
    if (static_cast<V3_GroupOSDlg&>(window_).PinOffButton().GetRect().Contains({x, y})) return;
    DragEvent::LeftPressed(x, y);
}

bool V3_GroupOSDlg::PartyDrag::CanDrag(GameUi*) { return !V3_SpellDlg::GetInstance().IsDragSource(); }

void V3_GroupOSDlg::PinEvent::LeftClicked() { V3_GroupOSDlg::GetInstance().TogglePin(); }

void V3_GroupOSDlg::CheckUpEvent::LeftClicked() {
    if (int32_t(index) == -1) return;
    V3_GroupeDlg::GetInstance().MoveMemberUp(index);
}

void V3_GroupOSDlg::CheckDownEvent::LeftClicked() {
    if (int32_t(index) == -1) return;
    V3_GroupeDlg::GetInstance().MoveMemberDown(index);
}
