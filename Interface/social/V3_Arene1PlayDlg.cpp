#include "Interface/social/V3_Arene1PlayDlg.h"

#include <cstdio>

#include "Interface/windowkit/TabbedFrame.h"
#include "Interface/social/V3_InteractionPVPDlg.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/WindowColours.h"
#include "Network/Comm.h"
#include "Network/VRKPacket.h"
#include "core/ColorStack.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "display/BackBufferDc.h"
#include "display/TextFont.h"
#include "ui/RootBoxUI.h"

namespace {
constexpr int kArene1PlayTooltip = 787, kArene1PlayJoinCaption = 750, kArene1PlayJoinHelp = 782,
              kArene1PlayLeaveCaption = 753, kArene1PlayLeaveHelp = 781;
constexpr int kHeaderTexts[5] = {1221, 1222, 1223, 1224, 1233};
constexpr int kHeaderLeft[5] = {112, 281, 353, 425, 488};
constexpr int kHeaderRight[5] = {278, 350, 422, 485, 548};
constexpr int kColumnWidths[5] = {167, 70, 70, 61, 61};
constexpr int kValueX[4] = {284, 356, 428, 491};

void SetUpTeamList(ListUI& list, GraphUI& marker, GraphUI& up, GraphUI& down) {
    list.SetColumns(5, 20, UIRect(0, 0, 2, 1));
    for (int c = 0; c < 5; ++c) list.SetColumnWidth(c, kColumnWidths[c]);
    marker.SetSprites("Arene1PlaySelect", false, "");
    marker.SetRect(UIRect(0, 0, 440, 20));
    list.SetSelectionMarker(&marker, 0, 0);
    list.SetUpButton(&up);
    list.SetDownButton(&down);
}

void SetValueText(StaticTextUI& text, const std::string& value, int32_t wrap) {
    text.SetText(value, windowcolour::kValue, wrap, 0, false, 0, false);
}

std::string Cell(const char* format, int value) {
    char buffer[50];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}
}  // namespace

V3_Arene1PlayDlg& V3_Arene1PlayDlg::GetInstance() {
    static V3_Arene1PlayDlg window;
    return window;
}

V3_Arene1PlayDlg::V3_Arene1PlayDlg()
    : ArenaFrame({kWidth, kHeight, "Arene1PlayBack", "Arene1PlayBackMask", 554, 520, WindowLayout::kArenaPlay}),
      timer_(std::make_unique<KWTimerUtils>()),
      join_(&joinEvent_, LocalizedTextTable::Get(kArene1PlayJoinCaption), windowcolour::kTitle),
      leave_(&leaveEvent_, LocalizedTextTable::Get(kArene1PlayLeaveCaption), windowcolour::kTitle),
      blueList_(&listEvent_),
      redList_(&listEvent_) {
    EventVisitor::SetOwner(&joinEvent_, this);
    EventVisitor::SetOwner(&listEvent_, this);
    EventVisitor::SetOwner(&leaveEvent_, this);
    SetTooltipTextId(kArene1PlayTooltip);
    for (ButtonUi* b : {&join_, &leave_})
        tabbed::SetButtonSprites(*b, "V3_Btn92x24_N", "V3_Btn92x24_D", "V3_Btn92x24_H");
    join_.SetHelpTextId(kArene1PlayJoinHelp);
    leave_.SetHelpTextId(kArene1PlayLeaveHelp);
    SetUpTeamList(blueList_, blueMarker_, blueUp_, blueDown_);
    SetUpTeamList(redList_, redMarker_, redUp_, redDown_);
    blueFlag_.SetSprites("Arene1PlayFlagBleu", false, "");
    redFlag_.SetSprites("Arene1PlayFlagRed", false, "");
    const int32_t wide = Global::GetInstance().GetViewWidth();
    for (int c = 0; c < 5; ++c) {
        blueHeaders_[c].SetText(LocalizedTextTable::Get(kHeaderTexts[c]), windowcolour::kTitle, wide, 0, false, 0,
                                false);
        redHeaders_[c].SetText(LocalizedTextTable::Get(kHeaderTexts[c]), windowcolour::kTitle, wide, 0, false, 0,
                               false);
    }

    AddChild(&background_);
    AddChild(&icon_);
    AddChild(&close_);
    AddChild(&leave_);
    AddChild(&join_);
    AddChild(&blueList_);
    AddChild(&redList_);
    AddChild(&blueFlag_);
    AddChild(&redFlag_);
    AddChild(&time_);
    AddChild(&blueScore_);
    for (StaticTextUI& h : blueHeaders_) AddChild(&h);
    AddChild(&redScore_);
    for (StaticTextUI& h : redHeaders_) AddChild(&h);
    AddChild(&dragBar_);
    PlaceAtStart();
    leave_.GameUi::Hide();
    join_.GameUi::Hide();
}

V3_Arene1PlayDlg::~V3_Arene1PlayDlg() { timer_.reset(); }

void V3_Arene1PlayDlg::PlaceControls(int32_t x, int32_t y) {
    const UIRect::Origin at{x, y};
    join_.SetButtonRect(at(328, 353, 420, 377));
    leave_.SetButtonRect(at(430, 353, 522, 377));
    blueList_.SetLayout(x, y, 20, 112, 96, 570, 199, &blueUp_, &blueDown_);
    redList_.SetLayout(x, y, 20, 112, 236, 570, 339, &redUp_, &redDown_);
    time_.SetRect(at(73, 353, 313, 377));
    blueScore_.SetRect(at(40, 171, 105, 197));
    redScore_.SetRect(at(40, 310, 105, 336));
    for (int c = 0; c < 5; ++c) {
        blueHeaders_[c].SetRect(at(kHeaderLeft[c], 77, kHeaderRight[c], 92));
        redHeaders_[c].SetRect(at(kHeaderLeft[c], 217, kHeaderRight[c], 232));
    }
    blueFlag_.SetRect(at(39, 72, 98, 167));
    redFlag_.SetRect(at(39, 212, 98, 307));
}

void V3_Arene1PlayDlg::UseTimer(TimerDrive drive) {
    CriticalSectionLock hold(InterfaceUiLock());
    timer_ = std::make_unique<KWTimerUtils>(drive);
}

void V3_Arene1PlayDlg::Hide() {
    timer_->KillTimer(kRefreshSlot);
    BoxUi::Hide();
}

// ---- server setters ----

void V3_Arene1PlayDlg::ClearPlayers() {
    blue_.clear();
    red_.clear();
}

void V3_Arene1PlayDlg::SetMatchState(uint32_t key1, uint32_t key2, int16_t minutes, int16_t seconds, uint8_t leave,
                                     int32_t headingNumber1, int32_t headingNumber2, int32_t blueScore,
                                     int32_t redScore, bool startRefresh) {
    key1_.store(key1);
    key2_.store(key2);
    minutes_.store(minutes < 0 ? int16_t(0) : minutes);
    seconds_.store(seconds < 0 ? int16_t(0) : seconds);
    leaveFlag_.store(leave);
    headingNumber1_.store(headingNumber1);
    headingNumber2_.store(headingNumber2);
    blueScoreValue_.store(blueScore);
    redScoreValue_.store(redScore);
    if (startRefresh)
        timer_->SetTimer(
            kRefreshSlot, kRefreshMs,
            [](void* w, int slot) { static_cast<V3_Arene1PlayDlg*>(w)->OnRefreshTimer(slot); }, this);
}

void V3_Arene1PlayDlg::AddPlayer(uint32_t id, const std::string& name, int32_t value1, int32_t value2, int32_t value3,
                                 int32_t team, int32_t value4) {
    PlayerEntry e;
    e.id = id;
    e.name = name.size() > kNameBytes ? name.substr(0, kNameBytes) : name;
    e.values[0] = value1;
    e.values[1] = value2;
    e.values[2] = value3;
    e.values[3] = value4;
    (team == kBlueTeam ? blue_ : red_).push_back(std::move(e));
}

void V3_Arene1PlayDlg::OnRefreshTimer(int slot) {
    if (slot != kRefreshSlot) return;
    VRKPacket p;
    p.Put16(kStateRequest).Put32(key1_.load()).Put32(key2_.load());
    Comm::Get().SendPacket(p);
}

void V3_Arene1PlayDlg::Leave() {
    VRKPacket p;
    p.Put16(arena::kLeaveRequest).Put32(key1_.load()).Put32(key2_.load());
    Comm::Get().SendPacket(p);
    Hide();
}

void V3_Arene1PlayDlg::LeaveEvent::LeftClicked() { static_cast<V3_Arene1PlayDlg*>(GetOwner())->Leave(); }

// ---- draw ----

void V3_Arene1PlayDlg::TakeReceived() {
    if (!dirty_.load()) return;
    CriticalSectionLock hold(lock_);
    blueShown_ = blue_;
    redShown_ = red_;
    ServerFilledList<PlayerEntry>::RebuildRows(blueList_, blueShown_.size());
    ServerFilledList<PlayerEntry>::RebuildRows(redList_, redShown_.size());
    dirty_.store(false);
}

std::string V3_Arene1PlayDlg::HeadingText() const {
    const std::string text = LocalizedTextTable::Get(kHeadingText);
    const std::string& name = V3_InteractionPVPDlg::GetInstance().CurrentArenaName();
    const int number1 = headingNumber1_.load(), number2 = headingNumber2_.load();
    if (auto filled = FillChecked(text, {name, number1, number2})) return *filled;
    return FillPlaceholders(text, {name, std::to_string(number1), std::to_string(number2)});
}

void V3_Arene1PlayDlg::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    FollowDrag();
    TakeReceived();
    if (leaveFlag_.load() != 0) {
        hud::SetShown(leave_, true);
        hud::SetShown(join_, false);
    } else {
        hud::SetShown(leave_, false);
    }
    SetValueText(time_, arena::ClockText(minutes_.load(), seconds_.load()), 0);
    const int32_t wide = Global::GetInstance().GetViewWidth();
    SetValueText(blueScore_, Cell("%d", blueScoreValue_.load()), wide);
    SetValueText(redScore_, Cell("%d", redScoreValue_.load()), wide);
    BoxUi::Draw(params);
    DrawCaptionsAndTitle({&join_, &leave_}, HeadingText());
    DrawRows();
}

void V3_Arene1PlayDlg::DrawRows() {
    TextFont* narrow = arena::NarrowFont();
    TextFont* wide = arena::WideFont();
    if (!narrow || !wide) return;
    BackBufferDc dc;
    if (!dc.Get()) return;
    const UIRect r = GetRect();
    ColorStack colours(windowcolour::kValue);
    const size_t blueTop = blueList_.GetPosition();
    for (int row = 0; row < kDrawnRows; ++row) {
        const size_t index = blueTop + size_t(row);
        if (index >= blueShown_.size()) break;
        const PlayerEntry& e = blueShown_[index];
        const int32_t y = r.top + 99 + 21 * row;
        narrow->DrawTaggedText(dc.Get(), r.left + 115, y, colours, e.name, 0);
        colours.Clear();
        for (int c = 0; c < 4; ++c) {
            wide->DrawTaggedText(dc.Get(), r.left + kValueX[c], y, colours, Cell("%d", e.values[c]), 0);
            colours.Clear();
        }
    }
    const size_t redTop = redList_.GetPosition();
    for (int row = 0; row < kDrawnRows; ++row) {
        const size_t index = redTop + size_t(row);
        if (index >= redShown_.size()) break;
        const PlayerEntry& e = redShown_[index];
        const int32_t y = r.top + 239 + 21 * row;
        narrow->DrawColorText(dc.Get(), r.left + 115, y, windowcolour::kValue, 0, e.name, 0);
        for (int c = 0; c < 4; ++c)
            wide->DrawColorText(dc.Get(), r.left + kValueX[c], y, windowcolour::kValue, 0, Cell("%d", e.values[c]), 0);
    }
}
