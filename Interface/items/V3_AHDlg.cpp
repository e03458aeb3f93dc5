#include "Interface/items/V3_AHDlg.h"

#include <algorithm>

#include "Interface/windowkit/PromptDrawing.h"
#include "Interface/items/V3_AHVendreDlg.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/windowkit/SortArrowTooltip.h"
#include "Interface/windowkit/WindowColours.h"
#include "Network/Comm.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "core/StringUtils.h"
#include "display/BackBufferDc.h"
#include "input/Mouse.h"
#include "sprites/FontManager.h"
#include "sprites/TextLabel.h"
#include "ui/RootBoxUI.h"
#include "ui/WindowLayout.h"
#include "world/VRKPlayer.h"

namespace {

constexpr int kAHTitleText = 1111, kAHSearchTitle = 1126, kAHSearchHelp = 475, kUnitPriceText = 1275;
constexpr int kAHOkText = 853, kAHCancelText = 854, kAHOkHelp = 738, kAHCancelHelp = 739;
constexpr int kBidTitle = 1186, kBidHelp = 648, kBidOk = 1137, kBidOkHelp = 646, kBidCancelHelp = 647;
constexpr uint64_t kAHPromptClickDelayMs = 500;
constexpr int32_t kPromptX = 184, kPromptY = 126;
constexpr int32_t kRowPitch = 29;

struct TabPlace {
    int caption;
    int left, top, right, bottom;
    const char* sprite;
};
constexpr int kRow1Top = 62, kRow1Bottom = 83, kRow2Top = 88, kRow2Bottom = 109;
const TabPlace kAHTabs[V3_AHDlg::kTabCount] = {
    {1112, 29, kRow1Top, 89, kRow1Bottom, "V3_MainOnglet_60p_H"},
    {1113, 91, kRow1Top, 151, kRow1Bottom, "V3_MainOnglet_60p_H"},
    {1114, 153, kRow1Top, 213, kRow1Bottom, "V3_MainOnglet_60p_H"},
    {1115, 215, kRow1Top, 275, kRow1Bottom, "V3_MainOnglet_60p_H"},
    {1116, 277, kRow1Top, 337, kRow1Bottom, "V3_MainOnglet_60p_H"},
    {1117, 339, kRow1Top, 409, kRow1Bottom, "V3_MainOnglet_70p_H"},
    {1118, 411, kRow1Top, 481, kRow1Bottom, "V3_MainOnglet_70p_H"},
    {1119, 483, kRow1Top, 543, kRow1Bottom, "V3_MainOnglet_60p_H"},
    {1120, 545, kRow1Top, 605, kRow1Bottom, "V3_MainOnglet_60p_H"},
    {1121, 607, kRow1Top, 667, kRow1Bottom, "V3_MainOnglet_60p_H"},
    {1122, 669, kRow1Top, 759, kRow1Bottom, "V3_MainOnglet_90p_H"},
    {1123, 31, kRow2Top, 121, kRow2Bottom, "V3_MainOnglet_90p_H"},
    {1124, 123, kRow2Top, 213, kRow2Bottom, "V3_MainOnglet_90p_H"},
    {1185, 215, kRow2Top, 285, kRow2Bottom, "V3_MainOnglet_70p_H"},
    {1125, 287, kRow2Top, 357, kRow2Bottom, "V3_MainOnglet_70p_H"},
    {1126, 359, kRow2Top, 429, kRow2Bottom, "V3_MainOnglet_70p_H"},
    {1315, 431, kRow2Top, 521, kRow2Bottom, "V3_MainOnglet_90p_H"},
};

struct ColumnPlace {
    int width;
    int header;  // 0: no header text
    int left, right;
    int cellWidth;  // 0: the width of its text
    int wrap;
};
const ColumnPlace kColumnPlaces[V3_AHDlg::kColumns] = {
    {249, 1140, 37, 283, 0, 245}, {79, 1141, 287, 363, 76, 640}, {67, 1142, 367, 431, 0, 640},
    {93, 1143, 435, 525, 90, 93}, {43, 0, 529, 569, 40, 640},    {93, 1144, 573, 663, 90, 93},
    {93, 1145, 667, 757, 90, 93},
};
constexpr int kHeaderTop = 115, kHeaderBottom = 132;

struct ArrowPlace {
    int left, top;
    bool up;
};
const ArrowPlace kArrows[V3_AHDlg::kSortCount] = {{275, 116, true},  {275, 124, false}, {355, 116, true},
                                                  {355, 124, false}, {517, 116, true},  {517, 124, false}};

constexpr int kButtonTop = 405, kButtonBottom = 429;

int32_t AHViewWidth() { return Global::GetInstance().GetViewWidth(); }

void AHSend(VRKPacket& p) { Comm::Get().SendPacket(p); }

void SetButton(ButtonUi& button, const char* size, int help) {
    const std::string base = std::string("V3_Btn") + size;
    prompts::SetButtonPictures(button, base + "_N", base + "_D", base + "_H");
    button.SetHelpTextId(help);
}

// Byte-wise lower case of the letters A to Z only.
std::string AHLowerAscii(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// Names compare as unsigned bytes, a shorter prefix first.
int CompareNames(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto x = uint8_t(a[i]), y = uint8_t(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

V3_AHDlg::ListDlgUI::~ListDlgUI() = default;

V3_AHDlg& V3_AHDlg::GetInstance() {
    static V3_AHDlg window;
    return window;
}

V3_AHDlg::V3_AHDlg()
    : LayoutWindow(kWidth, kHeight, WindowLayout::kAuctionHouse),
      close_(GetHideEvent(), "", 0),
      list_(&listEvent_),
      buyNow_(&buyNowEvent_, LocalizedTextTable::Get(1230), windowcolour::kTitle),
      cancel_(&cancelEvent_, LocalizedTextTable::Get(1129), windowcolour::kTitle),
      bid_(&bidEvent_, LocalizedTextTable::Get(1130), windowcolour::kTitle),
      sell_(&sellEvent_, LocalizedTextTable::Get(1135), windowcolour::kTitle),
      titleBar_(&dragEvent_, "", 0) {
    SetDragArea(titleBar_);
    for (EventVisitor* e :
         std::initializer_list<EventVisitor*>{&listEvent_, &buyNowEvent_, &cancelEvent_, &bidEvent_, &sellEvent_})
        EventVisitor::SetOwner(e, this);
    background_.SetSprites("V3_AH4Back", true, "V3_AH4BackMask");
    icon_.SetSprites("V3_AHIcon", false, "");
    close_.SetSprites("V3_BtnX_N", false, "");
    close_.SetDownSprites("V3_BtnX_N", false, "");
    close_.SetHoverSprites("V3_BtnX_H", false, "");
    SetButton(buyNow_, "130x24", 807);
    SetButton(cancel_, "72x24", 649);
    SetButton(bid_, "72x24", 650);
    SetButton(sell_, "72x24", 641);
    for (auto [b, id] : {std::pair<ButtonUi*, int>{&buyNow_, 1230}, {&cancel_, 1129}, {&bid_, 1130}, {&sell_, 1135}})
        b->SetTextId(id);
    for (int i = 0; i < kTabCount; ++i) {
        tabEvents_.push_back(std::make_unique<TabEvent<V3_AHDlg>>(i));
        EventVisitor::SetOwner(tabEvents_.back().get(), this);
        auto tab = std::make_unique<ButtonUi>(tabEvents_.back().get(), LocalizedTextTable::Get(kAHTabs[i].caption),
                                              windowcolour::kTitle);
        tab->SetHoverSprites(kAHTabs[i].sprite, false, "");
        tab->SetTextId(kAHTabs[i].caption);
        tabs_.push_back(std::move(tab));
    }
    for (int i = 0; i < kSortCount; ++i) {
        sortEvents_.push_back(std::make_unique<SortEvent>(Sort(i)));
        EventVisitor::SetOwner(sortEvents_.back().get(), this);
        auto arrow = std::make_unique<ButtonUi>(sortEvents_.back().get(), "", 0);
        const std::string base = kArrows[i].up ? "V3_Check_12_Up_" : "V3_Check_12_Down_";
        arrow->SetSprites(base + "Off", false, "");
        arrow->SetDownSprites(base + "D", false, "");
        arrow->SetHoverSprites(base + "H", false, "");
        arrow->SetCheckedSprites(base + "On", false, "");
        arrow->SetTooltipSource([up = kArrows[i].up] { return SortArrowTooltip(up); });
        arrows_.push_back(std::move(arrow));
    }
    arrows_[size_t(Sort::kNameUp)]->SetChecked(true);

    list_.SetColumns(kColumns, kRowPitch, UIRect(0, 0, 1, 0));
    for (int c = 0; c < kColumns; ++c) list_.SetColumnWidth(c, kColumnPlaces[c].width);
    marker_.SetSprites("V3_AH4Select", false, "");
    marker_.SetRect(UIRect(0, 0, 687, kRowPitch));
    marker_.Unhide(true);
    list_.SetSelectionMarker(&marker_, 0, 0);
    gold_.SetText("", windowcolour::kValue, AHViewWidth(), 0, false, 1, false);

    WindowLayout& layout = WindowLayout::Instance();
    placement_.Store(layout.GetAuctionHouseX(), layout.GetAuctionHouseY());
    MoveTo(placement_.X(), placement_.Y());

    AddChild(&background_);
    AddChild(&icon_);
    AddChild(&close_);
    AddChild(&list_);
    AddChild(&buyNow_);
    AddChild(&cancel_);
    AddChild(&bid_);
    AddChild(&sell_);
    for (auto& tab : tabs_) AddChild(tab.get());
    AddChild(&gold_);
    for (StaticTextUI& header : headers_) AddChild(&header);
    for (auto& arrow : arrows_) AddChild(arrow.get());
    AddChild(&titleBar_);
    buyNow_.Hide();
    bid_.Hide();
    cancel_.Hide();
    Attach();
    BoxUi::Hide();
}

V3_AHDlg::~V3_AHDlg() { list_.Clear(); }

void V3_AHDlg::MoveTo(int32_t x, int32_t y) {
    Place(x, y, kWidth, kHeight);
    const UIRect::Origin at{x, y};
    background_.SetRect(at(0, 0, kWidth, kHeight));
    icon_.SetRect(at(27, 27, 51, 51));
    close_.SetButtonRect(at(763, 27, 790, 51));
    list_.SetLayout(x, y, 20, 36, 137, 780, 397, &listUp_, &listDown_);
    buyNow_.SetButtonRect(at(459, kButtonTop, 589, kButtonBottom));
    cancel_.SetButtonRect(at(320, kButtonTop, 392, kButtonBottom));
    bid_.SetButtonRect(at(382, kButtonTop, 454, kButtonBottom));
    sell_.SetButtonRect(at(238, kButtonTop, 310, kButtonBottom));
    for (int i = 0; i < kTabCount; ++i)
        tabs_[size_t(i)]->SetButtonRect(at(kAHTabs[i].left, kAHTabs[i].top, kAHTabs[i].right, kAHTabs[i].bottom));
    gold_.SetRect(at(91, 408, 215, 425));
    for (int c = 0; c < kColumns; ++c)
        headers_[size_t(c)].SetRect(at(kColumnPlaces[c].left, kHeaderTop, kColumnPlaces[c].right, kHeaderBottom));
    for (int i = 0; i < kSortCount; ++i)
        arrows_[size_t(i)]->SetButtonRect(at(kArrows[i].left, kArrows[i].top, kArrows[i].left + 8, kArrows[i].top + 8));
    titleBar_.SetButtonRect(at(60, 20, 690, 57));
}

// ---- opening and closing ----

void V3_AHDlg::SetEntries(int32_t ownId, const std::vector<AuctionEntry>& entries) {
    CriticalSectionLock hold(InterfaceUiLock());
    ownId_ = ownId;
    entries_.assign(entries.begin(), entries.end());
    Refresh();
}

void V3_AHDlg::Hide() {
    CriticalSectionLock hold(InterfaceUiLock());
    BoxUi::Hide();
}

// ---- the list ----

std::string V3_AHDlg::FormatTimeLeft(uint32_t t) {
    const uint32_t days = t / 86400;
    const uint32_t hours = (t - days * 86400) / 3600;
    const uint32_t minutes = (t - days * 86400 - hours * 3600) / 60;
    return FormatString("%ud %uh%u", days, hours, minutes);
}

std::string V3_AHDlg::FormatAmount(int64_t amount) { return FormatThousandsLong(amount, ' '); }

bool V3_AHDlg::NameMatches(const std::string& name, const std::string& text) {
    return AHLowerAscii(name).find(AHLowerAscii(text)) != std::string::npos;
}

void V3_AHDlg::SortEntries(std::vector<AuctionEntry>& entries, Sort sort) {
    auto byName = [](const AuctionEntry& a, const AuctionEntry& b) { return CompareNames(a.name, b.name) < 0; };
    auto byAmount = [&](auto field, bool up) {
        return [field, up, byName](const AuctionEntry& a, const AuctionEntry& b) {
            const int64_t x = a.*field, y = b.*field;
            if (x != y) return up ? x < y : x > y;
            return byName(a, b);
        };
    };
    switch (sort) {
        case Sort::kNameUp: std::sort(entries.begin(), entries.end(), byName); break;
        case Sort::kNameDown:
            std::sort(entries.begin(), entries.end(),
                      [](const AuctionEntry& a, const AuctionEntry& b) { return CompareNames(a.name, b.name) > 0; });
            break;
        case Sort::kQuantityUp:
            std::sort(entries.begin(), entries.end(), byAmount(&AuctionEntry::quantity, true));
            break;
        case Sort::kQuantityDown:
            std::sort(entries.begin(), entries.end(), byAmount(&AuctionEntry::quantity, false));
            break;
        case Sort::kPriceUp:
            std::sort(entries.begin(), entries.end(), byAmount(&AuctionEntry::buyNowPrice, true));
            break;
        case Sort::kPriceDown:
            std::sort(entries.begin(), entries.end(), byAmount(&AuctionEntry::buyNowPrice, false));
            break;
    }
}

void V3_AHDlg::RebuildList(int32_t tabCode, bool search, const std::string& givenText) {
    CriticalSectionLock hold(InterfaceUiLock());
    std::string text = givenText;
    if (text.empty() && !savedSearch_.empty()) {
        text = savedSearch_;
        if (tabCode == currentTab_ && tabCode == kSearchCode) search = true;
    } else if (!text.empty()) {
        savedSearch_ = text;
    }
    for (int i = 0; i < kTabCount; ++i)
        tabs_[size_t(i)]->SetSprites(kTabCodes[size_t(i)] == tabCode ? kAHTabs[i].sprite : "", false, "");
    buyNow_.Hide();
    bid_.Hide();
    cancel_.Hide();
    list_.Clear();
    SortEntries(entries_, sort_);
    for (size_t i = 0; i < entries_.size(); ++i) {
        const AuctionEntry& e = entries_[i];
        const bool listed = (e.category == tabCode && !search) || (tabCode == kOwnCode && e.sellerId == ownId_) ||
                            (search && NameMatches(e.name, text));
        if (!listed) continue;
        list_.AddRow(false);
        const uint32_t rowColour = e.sellerId == ownId_ ? kOwnColour : windowcolour::kValue;
        const uint32_t bidColour = e.highestBidderId == ownId_ ? kOwnColour : windowcolour::kValue;
        const std::string texts[kColumns] = {
            e.name, FormatAmount(e.quantity),      FormatTimeLeft(e.secondsLeft), FormatAmount(e.buyNowPrice),
            "",     FormatAmount(e.startingPrice), FormatAmount(e.highestBid)};
        for (int c = 0; c < kColumns; ++c) {
            auto* cell = new ListDlgUI;
            const ColumnPlace& column = kColumnPlaces[c];
            cell->SetText(texts[c], c == 6 ? bidColour : rowColour, column.wrap, 0, false, 0, false);
            cell->centred = false;
            const int32_t height = cell->GetLabel() ? cell->GetLabel()->GetHeight() : 0;
            const int32_t width = column.cellWidth ? column.cellWidth : cell->GetTextWidth();
            cell->SetRect(UIRect(0, 0, width, height));
            cell->text = texts[c];
            cell->marker = 1;
            cell->entryIndex = int32_t(i);
            if (c == kPriceColumn && e.buyNowPrice > 0 && e.quantity > 0)
                cell->SetTooltipLabel(FontManager::Get().NewLabelFont0(LocalizedTextTable::Get(kUnitPriceText) +
                                                                       FormatAmount(e.buyNowPrice / e.quantity)));
            list_.SetLastRowCell(c, cell);
        }
    }
    list_.SetPosition(0);
}

void V3_AHDlg::ClickTab(int tab) {
    if (tab < 0 || tab >= kTabCount) return;
    if (tab == kSearchTab) {
        OpenSearchPrompt();
        return;
    }
    CriticalSectionLock hold(InterfaceUiLock());
    currentTab_ = kTabCodes[size_t(tab)];
    RebuildList(currentTab_, false, "");
}

void V3_AHDlg::OpenSearchPrompt() {
    V3_AskValueDlg& prompt = V3_AskValueDlg::GetInstance();
    prompt.SetAllowSpaces(true);
    prompt.SetLettersOnly(false);
    prompt.SetPrompt(false, HotKey::Make(0, false, false, false), LocalizedTextTable::Get(kAHSearchTitle), "",
                     unsigned(kSearchLength), kAHSearchHelp);
    prompt.SetButtons(LocalizedTextTable::Get(kAHOkText), LocalizedTextTable::Get(kAHCancelText), kAHOkHelp,
                      kAHCancelHelp, false);
    prompt.SetOwner(this);
    prompt.SetPosition(placement_.X() + kPromptX, placement_.Y() + kPromptY);
    prompt.Open(0, false);
    SetModalBox(&prompt);
}

void V3_AHDlg::OnAskValueResult(bool ok, int mode, const char* text, const char*, HotKey) {
    if (!ok || mode != 0) return;
    CriticalSectionLock hold(InterfaceUiLock());
    currentTab_ = kSearchCode;
    RebuildList(kSearchCode, true, text ? text : "");
}

void V3_AHDlg::ClickSort(Sort sort) {
    CriticalSectionLock hold(InterfaceUiLock());
    if (!IsVisible() || sort == sort_) return;
    arrows_[size_t(sort_)]->SetChecked(false);
    sort_ = sort;
    arrows_[size_t(sort_)]->SetChecked(true);
    Refresh();
}

// ---- drawing and moving ----

void V3_AHDlg::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    FollowDrag();
    if (!headersSet_) {
        for (int c = 0; c < kColumns; ++c) {
            const ColumnPlace& column = kColumnPlaces[c];
            headers_[size_t(c)].SetText(column.header ? LocalizedTextTable::Get(column.header) : "",
                                        windowcolour::kTitle, AHViewWidth(), 0, false, 1, false);
        }
        headersSet_ = true;
    }
    // The gold text is made again only when the gold changed.
    const int64_t goldValue = VRKPlayer::Get(VRKPlayer::Instance().m_gold);
    std::string goldText = FormatThousandsU64(uint64_t(goldValue), ' ');
    if (!goldSet_ || goldText != goldShown_) {
        gold_.SetText(goldText, windowcolour::kValue, AHViewWidth(), 0, false, 1, false);
        goldShown_ = std::move(goldText);
        goldSet_ = true;
        ++goldUpdates_;
    }
    BoxUi::Draw(params);
    {
        BackBufferDc dc;
        if (dc.Get()) {
            for (ButtonUi* b : {&sell_, &buyNow_, &bid_, &cancel_}) b->DrawCaption(dc.Get());
            for (auto& tab : tabs_) tab->DrawCaption(dc.Get());
        }
    }
    const UIRect r = GetRect();
    prompts::DrawTitle(r.left + 68, r.top + 30, LocalizedTextTable::Get(kAHTitleText), windowcolour::kTitle);
}

// ---- the actions ----

const AuctionEntry* V3_AHDlg::Selected() {
    auto* cell = dynamic_cast<ListDlgUI*>(list_.GetClickedItem());
    if (!cell || cell->marker <= 0 || cell->entryIndex < 0 || size_t(cell->entryIndex) >= entries_.size())
        return nullptr;
    return &entries_[size_t(cell->entryIndex)];
}

void V3_AHDlg::ShowActionButtons() {
    CriticalSectionLock hold(InterfaceUiLock());
    const AuctionEntry* e = Selected();
    if (!e) {
        buyNow_.Hide();
        bid_.Hide();
        cancel_.Hide();
        return;
    }
    if (e->sellerId == ownId_) {
        buyNow_.Hide();
        bid_.Hide();
        cancel_.Unhide(true);
        return;
    }
    cancel_.Hide();
    if (e->buyNowPrice > 0)
        buyNow_.Unhide(true);
    else
        buyNow_.Hide();
    if (e->startingPrice > 0)
        bid_.Unhide(true);
    else
        bid_.Hide();
}

int64_t V3_AHDlg::MinimumBid(const AuctionEntry& e) {
    if (e.highestBid < e.startingPrice) return e.startingPrice;
    // A highest bid at the top of the range has no successor: the minimum stays there.
    return e.highestBid == INT64_MAX ? INT64_MAX : e.highestBid + 1;
}

void V3_AHDlg::BuyNow() {
    CriticalSectionLock hold(InterfaceUiLock());
    const AuctionEntry* e = Selected();
    if (!e || e->sellerId == ownId_) return;
    VRKPacket p;
    p.Put16(kBidRequest).Put32(uint32_t(e->auctionId)).Put8(kBuyNowKind).Put64(uint64_t(e->buyNowPrice)).Put64(0);
    p.Put32(uint32_t(e->reference));
    AHSend(p);
}

void V3_AHDlg::OpenBidPrompt() {
    CriticalSectionLock hold(InterfaceUiLock());
    const AuctionEntry* e = Selected();
    if (!e || e->sellerId == ownId_) return;
    const int64_t gold = VRKPlayer::Get(VRKPlayer::Instance().m_gold);
    // A prompt whose slider could not reach 1 gold would only offer a bid of nothing.
    if (gold < 1) return;
    // Nothing can outbid a highest bid at the top of the range.
    if (e->highestBid == INT64_MAX) return;
    const int64_t minimum = MinimumBid(*e);
    pendingAuctionId_ = e->auctionId;
    pendingReference_ = e->reference;
    V3_AskValueSldDlg& prompt = V3_AskValueSldDlg::GetInstance();
    prompt.SetPrompt(LocalizedTextTable::Get(kBidTitle), gold, kBidHelp, minimum);
    prompt.SetButtons(LocalizedTextTable::Get(kBidOk), LocalizedTextTable::Get(kAHCancelText), kBidOkHelp,
                      kBidCancelHelp);
    prompt.SetOwner(this);
    prompt.SetClickDelay(kAHPromptClickDelayMs);
    prompt.SetPosition(placement_.X() + kPromptX, placement_.Y() + kPromptY);
    prompt.Open(0, minimum);
    SetModalBox(&prompt);
}

void V3_AHDlg::OnAskValueSldResult(bool ok, int mode, const char*, uint64_t value) {
    if (!ok || value == 0 || mode != 0) return;
    VRKPacket p;
    p.Put16(kBidRequest).Put32(uint32_t(pendingAuctionId_)).Put8(kBidKind).Put64(value).Put64(0);
    p.Put32(uint32_t(pendingReference_));
    AHSend(p);
}

void V3_AHDlg::CancelAuction() {
    CriticalSectionLock hold(InterfaceUiLock());
    const AuctionEntry* e = Selected();
    if (!e || e->sellerId != ownId_) return;
    VRKPacket p;
    p.Put16(kCancelRequest).Put32(uint32_t(e->auctionId)).Put32(uint32_t(e->reference));
    AHSend(p);
}

void V3_AHDlg::RightClicked() {
    CriticalSectionLock hold(InterfaceUiLock());
    const AuctionEntry* e = Selected();
    if (!e) return;
    if (list_.GetClickedColumn() == kPriceColumn) {
        if (GameUi* cell = list_.GetCellInClickedRow(kPriceColumn)) {
            int32_t mx = 0, my = 0;
            Mouse::GetPosition(mx, my);
            cell->ShowTooltip(true, mx - 2, my - 2);
        }
        return;
    }
    VRKPacket p;
    p.Put16(kAskRequest).Put32(uint32_t(e->auctionId));
    AHSend(p);
}

void V3_AHDlg::OpenSellForm() {
    V3_AHVendreDlg& form = V3_AHVendreDlg::GetInstance();
    form.Toggle();
    SetModalBox(&form);
}

void V3_AHDlg::SoldListEvent::LeftClicked() { static_cast<V3_AHDlg*>(GetOwner())->ShowActionButtons(); }
void V3_AHDlg::SoldListEvent::RightClicked() { static_cast<V3_AHDlg*>(GetOwner())->RightClicked(); }
