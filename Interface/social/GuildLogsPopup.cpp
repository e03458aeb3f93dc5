// The guild window's log popup: the rows of message 133 (the last 2000), shown as the window's
// modal box.
#include <initializer_list>

#include "Interface/social/GuildShared.h"
#include "Interface/social/GuildLogsPopup.h"
#include "Interface/windowkit/TabbedFrame.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/WindowColours.h"

GuildLogsPopup::GuildLogsPopup(BoxUi* owner)
    : owner_(owner),
      x0_((GuildViewWidth() - kWidth) / 2),
      y0_((GuildViewHeight() - kHeight) / 2 - 42),
      close_(GetHideEvent(), "", 0),
      list_(&listEvent_) {
    const UIRect::Origin at{x0_, y0_};
    SetRect(at(0, 0, kWidth, kHeight));
    background_.SetSprites("V3_GuildLogBack", true, "V3_GuildLogBackMask");
    background_.SetRect(at(0, 0, kWidth, kHeight));
    tabbed::SetButtonSprites(close_, "V3_BtnX_N", "V3_BtnX_N", "V3_BtnX_H");
    close_.SetButtonRect(at(727, 27, 754, 51));
    list_.SetColumns(2, 20, UIRect(0, 0, 2, 1));
    list_.SetColumnWidth(0, 160);
    list_.SetColumnWidth(1, 527);
    list_.SetLayout(x0_, y0_, 20, 36, 118, 747, 389, &up_, &down_);
    header1_.SetRect(at(37, 94, 194, 111));
    header2_.SetRect(at(199, 94, 723, 111));
    GuildSetHeader(header1_, 1109, true);
    GuildSetHeader(header2_, 1110, true);
    for (GameUi* c : std::initializer_list<GameUi*>{&background_, &list_, &close_, &header1_, &header2_}) AddChild(c);
    BoxUi::Hide();
    RootBoxUI::GetInstance().AddChild(this);
}

GuildLogsPopup::~GuildLogsPopup() {
    list_.Clear();
    RootBoxUI::GetInstance().RemoveChild(this);
}

void GuildLogsPopup::ClearLines() {
    CriticalSectionLock hold(InterfaceUiLock());
    list_.Clear();
}

void GuildLogsPopup::AddLine(const std::string& first, const std::string& second) {
    CriticalSectionLock hold(InterfaceUiLock());
    if (size_t(list_.RowCount()) >= kMaxLines) {
        list_.SelectRow(0);
        list_.RemoveClickedRow();
    }
    list_.AddRow(false);
    const std::pair<const std::string*, int> cells[2] = {{&first, 0}, {&second, 1}};
    for (int c = 0; c < 2; ++c) {
        auto* cell = new LogsUI;
        cell->SetText(*cells[c].first, windowcolour::kValue, kGuildRowWrap, 0, false, cells[c].second, false);
        cell->centred = false;
        GuildFitCell(*cell);
        cell->text = *cells[c].first;
        cell->column = c;
        list_.SetLastRowCell(c, cell);
    }
}

void GuildLogsPopup::ShowModal() {
    CriticalSectionLock hold(InterfaceUiLock());
    GuildShowAsModal(*this, *owner_);
}

void GuildLogsPopup::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    BoxUi::Draw(params);
    tabbed::DrawCaptionsAndTitle({}, 1108, (GuildViewWidth() - kWidth) / 2, (GuildViewHeight() - kHeight) / 2 - 42);
}
