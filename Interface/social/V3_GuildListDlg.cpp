#include "Interface/social/V3_GuildListDlg.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "Interface/windowkit/TabbedFrame.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/SortArrowTooltip.h"
#include "Interface/windowkit/WindowColours.h"
#include "Network/Comm.h"
#include "Network/VRKPacket.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "display/BackBufferDc.h"
#include "display/TextFont.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"
#include "ui/WindowLayout.h"

namespace {

constexpr int32_t kInfoWrap = 389;
constexpr int kGuildListTitleText = 829;

std::atomic<TextFont*> g_guildListNameFont{nullptr};
std::atomic<TextFont*> g_countFont{nullptr};

bool NameLess(const V3_GuildListDlg::GuildEntry& a, const V3_GuildListDlg::GuildEntry& b) { return a.name < b.name; }

}  // namespace

V3_GuildListDlg& V3_GuildListDlg::GetInstance() {
    static V3_GuildListDlg window;
    return window;
}

void V3_GuildListDlg::SetRowFonts(TextFont* nameFont, TextFont* countFont) {
    g_guildListNameFont.store(nameFont);
    g_countFont.store(countFont);
}

V3_GuildListDlg::GuildEntry V3_GuildListDlg::MakeEntry(const std::string& name, int32_t number,
                                                       const std::string& text) {
    GuildEntry e;
    e.name = name;
    e.text = text;
    if (number > kMarkThreshold) {
        e.count = number - kMarkThreshold;
        e.mark = 1;
    } else {
        e.count = number;
    }
    return e;
}

void V3_GuildListDlg::SortEntries(std::vector<GuildEntry>& entries, int sort, uint64_t* comparisons) {
    if (entries.empty()) return;
    uint64_t unused = 0;
    uint64_t& count = comparisons ? *comparisons : unused;
    auto less = [sort, &count](const GuildEntry& a, const GuildEntry& b) {
        ++count;
        switch (sort) {
            case kNameUp: return NameLess(a, b);
            case kNameDown: return NameLess(b, a);
            case kCountUp: return a.count != b.count ? a.count < b.count : NameLess(a, b);
            default: return a.count != b.count ? a.count > b.count : NameLess(a, b);
        }
    };
    std::sort(entries.begin(), entries.end(), less);
}

int V3_GuildListDlg::CheckedSort() const {
    for (int s = 0; s < 4; ++s)
        if (sortButtons_[size_t(s)]->IsChecked()) return s;
    return kCountDown;
}

V3_GuildListDlg::V3_GuildListDlg()
    : LayoutWindow(kWidth, kHeight, WindowLayout::kGuild),
      close_(GetHideEvent(), "", 0),
      guilds_(&listEvent_),
      dragBar_(&dragEvent_, "", 0) {
    SetDragArea(dragBar_);
    for (Event& e : sortEvents_) EventVisitor::SetOwner(&e, this);
    EventVisitor::SetOwner(&listEvent_, this);
    background_.SetSprites("V3_GuildFamilyListBack", true, "V3_GuildFamilyListBackMask");
    icon_.SetSprites("V3_StatIcon", false, "");
    tabbed::SetButtonSprites(close_, "V3_BtnX_N", "V3_BtnX_N", "V3_BtnX_H");
    guilds_.SetColumns(2, 20, UIRect(0, 0, 2, 1));
    guilds_.SetColumnWidth(0, 181);
    guilds_.SetColumnWidth(1, 43);
    marker_.SetSprites("V3_GF_GListSelect", false, "");
    marker_.SetRect(UIRect(0, 0, 226, 20));
    marker_.Unhide(true);
    guilds_.SetSelectionMarker(&marker_, 0, 0);
    const int32_t wrap = Global::GetInstance().GetViewWidth();
    const std::pair<StaticTextUI*, int> headers[4] = {
        {&header1_, 1091}, {&header2_, 1251}, {&header3_, 1243}, {&header4_, 1251}};
    for (const auto& h : headers)
        h.first->SetText(LocalizedTextTable::Get(h.second), windowcolour::kTitle, wrap, 0, false, 0, false);
    for (int s = 0; s < 4; ++s) {
        auto b = std::make_unique<ButtonUi>(&sortEvents_[size_t(s)], "", 0);
        const std::string dir = s % 2 == 0 ? "Up" : "Down";
        b->SetSprites("V3_Check_12_" + dir + "_Off", false, "");
        b->SetDownSprites("V3_Check_12_" + dir + "_D", false, "");
        b->SetHoverSprites("V3_Check_12_" + dir + "_H", false, "");
        b->SetCheckedSprites("V3_Check_12_" + dir + "_On", false, "");
        b->SetTooltipSource([up = s % 2 == 0] { return SortArrowTooltip(up); });
        sortButtons_[size_t(s)] = std::move(b);
    }
    sortButtons_[kCountDown]->SetChecked(true);
    info_.centred = false;
    info_.SetText("", kRowColour, kInfoWrap, 0, false, 2, false);
    WindowLayout& layout = WindowLayout::Instance();
    placement_.Store(layout.GetGuildX(), layout.GetGuildY());
    MoveTo(placement_.X(), placement_.Y());
    for (GameUi* c : std::initializer_list<GameUi*>{&background_, &icon_, &close_, &guilds_, &header2_, &header1_,
                                                    &header4_, &header3_})
        AddChild(c);
    for (auto& b : sortButtons_) AddChild(b.get());
    AddChild(&info_);
    AddChild(&dragBar_);
    Attach();
    BoxUi::Hide();
}

void V3_GuildListDlg::MoveTo(int32_t x, int32_t y) {
    const UIRect::Origin at{x, y};
    Place(x, y, kWidth, kHeight);
    background_.SetRect(at(0, 0, kWidth, kHeight));
    icon_.SetRect(at(27, 27, 51, 51));
    close_.SetButtonRect(at(476, 27, 503, 51));
    guilds_.SetLayout(x, y, 20, 32, 115, 278, 302, &up_, &down_);
    header1_.SetRect(at(32, 92, 212, 111));
    header2_.SetRect(at(215, 92, 257, 111));
    header3_.SetRect(at(291, 92, 431, 111));
    header4_.SetRect(at(434, 92, 476, 111));
    sortButtons_[kNameUp]->SetButtonRect(at(203, 94, 211, 110));
    sortButtons_[kNameDown]->SetButtonRect(at(203, 102, 211, 118));
    sortButtons_[kCountUp]->SetButtonRect(at(248, 94, 256, 110));
    sortButtons_[kCountDown]->SetButtonRect(at(248, 102, 256, 118));
    info_.SetRect(at(69, 319, 459, 419));
    dragBar_.SetButtonRect(at(60, 20, 476, 57));
}

void V3_GuildListDlg::SetGuilds(std::vector<GuildEntry> entries) {
    // The checked sort is read under the UI lock, left before the sort and the list lock.
    int sort = kCountDown;
    {
        CriticalSectionLock hold(InterfaceUiLock());
        sort = CheckedSort();
    }
    SortEntries(entries, sort);
    list_.Fill(std::move(entries));
}

void V3_GuildListDlg::MarkDirty() {
    list_.MarkDirty();
    answerArrived_ = true;
}

void V3_GuildListDlg::OpenByToggle() {
    info_.SetText("", kRowColour, kInfoWrap, 0, false, 2, false);
    LayoutWindow::OpenByToggle();
}

void V3_GuildListDlg::ResetForNewSession() {
    CriticalSectionLock hold(InterfaceUiLock());
    Hide();
    list_.Fill({});
    list_.MarkDirty();
    Refresh();
    answerArrived_ = true;
    lastRequestMs_ = 0;
    for (int s = 0; s < 4; ++s) sortButtons_[size_t(s)]->SetChecked(s == kCountDown);
    info_.SetText("", kRowColour, kInfoWrap, 0, false, 2, false);
}

void V3_GuildListDlg::RequestRefresh() {
    if (!IsVisible() || !answerArrived_) return;
    const uint32_t now = uint32_t(UiClock().NowMs());
    if (now - lastRequestMs_ < kRefreshIntervalMs) return;
    lastRequestMs_ = now;
    answerArrived_ = false;
    VRKPacket p;
    p.Put16(kListRequest);
    Comm::Get().SendPacket(p);
}

void V3_GuildListDlg::SortClicked(int sort) {
    ButtonUi& clicked = *sortButtons_[size_t(sort)];
    if (!IsVisible() || clicked.IsChecked() || !answerArrived_) return;
    for (auto& b : sortButtons_) b->SetChecked(b.get() == &clicked);
    RequestRefresh();
}

void V3_GuildListDlg::RowClicked() {
    const int32_t row = guilds_.GetClickedRow();
    const std::vector<GuildEntry>& shown = list_.Shown();
    if (row < 0 || size_t(row) >= shown.size()) return;
    info_.SetText(shown[size_t(row)].text, kRowColour, kInfoWrap, 0, false, 2, false);
}

void V3_GuildListDlg::Refresh() { list_.RebuildIfDirty(guilds_); }

bool V3_GuildListDlg::RowTexts(int r, std::string& name, std::string& count, uint32_t& colour) {
    const std::vector<GuildEntry>& shown = list_.Shown();
    const size_t index = size_t(guilds_.GetPosition()) + size_t(r);
    if (r < 0 || index >= shown.size()) return false;
    const GuildEntry& e = shown[index];
    name = e.name.substr(0, std::min(e.name.find('\0'), kNameBytes - 1));
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", e.count);
    count = buffer;
    colour = e.mark ? kMarkColour : kRowColour;
    return true;
}

void V3_GuildListDlg::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    FollowDrag();
    Refresh();
    BoxUi::Draw(params);
    const UIRect r = GetRect();
    tabbed::DrawCaptionsAndTitle({}, kGuildListTitleText, r.left, r.top);
    TextFont* nameFont = g_guildListNameFont.load();
    TextFont* countFont = g_countFont.load();
    if (!nameFont || !countFont) return;
    BackBufferDc dc;
    if (!dc.Get()) return;
    std::string name, count;
    uint32_t colour = 0;
    for (int row = 0; row < kRows; ++row) {
        if (!RowTexts(row, name, count, colour)) break;
        const int32_t y = r.top + 118 + 21 * row;
        nameFont->DrawColorText(dc.Get(), r.left + 35, y, colour, 0, name, 0);
        countFont->DrawColorText(dc.Get(), r.left + 219, y, colour, 0, count, 0);
    }
}

void V3_GuildListDlg::Event::LeftClicked() {
    auto* w = static_cast<V3_GuildListDlg*>(GetOwner());
    if (what_ < 4)
        w->SortClicked(what_);
    else
        w->RowClicked();
}
