#include "Interface/items/V3_BuyDlg.h"

#include "Interface/windowkit/PromptDrawing.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/WindowColours.h"
#include "Network/Comm.h"
#include "core/ConversationPartner.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "core/StringUtils.h"
#include "display/BackBufferDc.h"
#include "display/TextDevice.h"
#include "sprites/CV2Sprite.h"
#include "sprites/FontManager.h"
#include "sprites/TextLabel.h"
#include "ui/GameIcons.h"
#include "ui/RootBoxUI.h"
#include "ui/WindowLayout.h"
#include "world/VRKPlayer.h"

namespace {

constexpr uint32_t kRefusedColour = 0x0000FF;
constexpr uint32_t kGreyRun = 0x808080, kWhiteRun = 0xFFFFFF;

int32_t BuyViewWidth() { return Global::GetInstance().GetViewWidth(); }

void BuySetLabel(StaticTextUI& t, const std::string& text, uint32_t colour) {
    t.SetText(text, colour, BuyViewWidth(), 0, false, 0, false);
}

// The texts of a mode: heading, total label, title.
struct ModeTexts {
    int heading, totalLabel, title;
};
constexpr ModeTexts kModeTexts[6] = {{867, 918, 913},   {867, 956, 920},   {1233, 918, 1232},
                                     {1233, 918, 1232}, {1233, 918, 1232}, {964, 916, 1360}};

bool BuyValidMode(int mode) { return mode >= 0 && mode <= V3_BuyDlg::kModeShopLast; }
bool ShopMode(int mode) { return mode >= 2 && mode <= V3_BuyDlg::kModeShopLast; }

// A text with one string conversion, filled through the checked formatter (a text that does not
// fit takes the name in place of its conversions without being read as a format).
std::string FillName(int textId, const std::string& name) {
    const std::string format = LocalizedTextTable::Get(textId);
    return FillChecked(format, {name}).value_or(FillPlaceholders(format, {name}));
}

}  // namespace

V3_BuyDlg& V3_BuyDlg::GetInstance() {
    static V3_BuyDlg window;
    return window;
}

V3_BuyDlg::V3_BuyDlg()
    : LayoutWindow(kWidth, kHeight, WindowLayout::kOption),
      close_(GetHideEvent(), "", 0),
      dragBar_(&dragEvent_, "", 0),
      buy_(&buyEvent_, LocalizedTextTable::Get(913), windowcolour::kTitle),
      sell_(&buyEvent_, LocalizedTextTable::Get(920), windowcolour::kTitle),
      shop_(&buyEvent_, LocalizedTextTable::Get(1232), windowcolour::kTitle),
      list_(&listEvent_) {
    SetDragArea(dragBar_);
    for (EventVisitor* e : std::initializer_list<EventVisitor*>{&listEvent_, &buyEvent_})
        EventVisitor::SetOwner(e, this);
    background_.SetSprites("V3_BuyBack", true, "V3_BuyBackMask");
    icon_.SetSprites("V3_MarchandIcon", false, "");
    prompts::SetButtonPictures(close_, "V3_BtnX_N", "V3_BtnX_N", "V3_BtnX_H");
    for (ButtonUi* b : {&buy_, &sell_, &shop_}) {
        prompts::SetButtonPictures(*b, "V3_Btn92x24_N", "V3_Btn92x24_D", "V3_Btn92x24_H");
        b->Hide();
    }
    buy_.SetHelpTextId(336);
    sell_.SetHelpTextId(336);
    shop_.SetHelpTextId(810);
    marker_.SetSprites("V3_BuyBackListSelect", false, "");
    marker_.SetRect(UIRect(0, 0, 384, 38));
    list_.SetSelectionMarker(&marker_, 0, 0);
    list_.SetUpButton(&listUp_);
    list_.SetDownButton(&listDown_);
    list_.SetColumns(5, 38, UIRect(0, 0, 2, 0));
    const int32_t widths[5] = {40, 198, 70, 44, 24};
    for (int32_t c = 0; c < 5; ++c) {
        list_.SetColumnWidth(c, widths[c]);
        list_.SetColumnCentered(c, true);
    }
    fundsLabel_.SetHelpTextId(334);
    fundsValue_.SetHelpTextId(333);
    totalLabel_.SetHelpTextId(333);
    totalValue_.SetHelpTextId(334);
    remainingLabel_.SetHelpTextId(335);
    remainingValue_.SetHelpTextId(335);
    SetTooltipTextId(297);

    WindowLayout& layout = WindowLayout::Instance();
    placement_.Store(layout.GetOptionX(), layout.GetOptionY());
    BuySetLabel(nameHeader_, LocalizedTextTable::Get(914), windowcolour::kTitle);
    BuySetLabel(priceHeader_, LocalizedTextTable::Get(915), windowcolour::kTitle);
    BuySetLabel(quantityHeader_, LocalizedTextTable::Get(916), windowcolour::kTitle);
    BuySetLabel(heading_, LocalizedTextTable::Get(867), windowcolour::kTitle);
    BuySetLabel(fundsLabel_, LocalizedTextTable::Get(917), windowcolour::kTitle);
    BuySetLabel(totalLabel_, LocalizedTextTable::Get(918), windowcolour::kTitle);
    BuySetLabel(remainingLabel_, LocalizedTextTable::Get(919), windowcolour::kTitle);
    // The heading and the total's label change with the window's mode and are written again at
    // each opening.
    for (auto [e, id] : {std::pair<GameUi*, int>{&buy_, 913},
                         {&sell_, 920},
                         {&shop_, 1232},
                         {&nameHeader_, 914},
                         {&priceHeader_, 915},
                         {&quantityHeader_, 916},
                         {&heading_, 867},
                         {&fundsLabel_, 917},
                         {&totalLabel_, 918},
                         {&remainingLabel_, 919}})
        e->SetTextId(id);
    MoveTo(placement_.X(), placement_.Y());

    for (GameUi* c :
         std::initializer_list<GameUi*>{&background_, &icon_, &close_, &buy_, &shop_, &sell_, &list_, &nameHeader_,
                                        &priceHeader_, &quantityHeader_, &heading_, &fundsLabel_, &totalLabel_,
                                        &remainingLabel_, &totalValue_, &fundsValue_, &remainingValue_, &dragBar_})
        AddChild(c);
    Attach();
    BoxUi::Hide();
}

V3_BuyDlg::~V3_BuyDlg() = default;

void V3_BuyDlg::MoveTo(int32_t x, int32_t y) {
    Place(x, y, kWidth, kHeight);
    const UIRect::Origin at{x, y};
    background_.SetRect(at(0, 0, kWidth, kHeight));
    icon_.SetRect(at(27, 27, 51, 51));
    close_.SetButtonRect(at(554, 27, 581, 51));
    dragBar_.SetButtonRect(at(60, 20, 520, 57));
    for (ButtonUi* b : {&buy_, &sell_, &shop_}) b->SetButtonRect(at(468, 366, 560, 390));
    list_.SetLayout(x, y, 20, 40, 92, 444, 395, &listUp_, &listDown_);
    nameHeader_.SetRect(at(78, 68, 278, 85));
    priceHeader_.SetRect(at(283, 68, 350, 85));
    quantityHeader_.SetRect(at(355, 68, 396, 85));
    heading_.SetRect(at(461, 105, 565, 122));
    fundsLabel_.SetRect(at(461, 135, 565, 152));
    fundsValue_.SetRect(at(461, 155, 565, 172));
    totalLabel_.SetRect(at(461, 185, 565, 202));
    totalValue_.SetRect(at(461, 205, 565, 222));
    remainingLabel_.SetRect(at(461, 235, 565, 252));
    remainingValue_.SetRect(at(461, 255, 565, 272));
}

// ---- lists ----

uint32_t V3_BuyDlg::RowColour(const MerchantItem& item, bool name) const {
    if (mode_ == kModeSell) return name ? item.colour : windowcolour::kValue;
    return item.useColour ? item.colour : kRefusedColour;
}

namespace {

// A text cell sized to its text.
StaticTextUI* TextCell(const std::string& text, uint32_t colour, int32_t wrap, int fontKind, bool centred) {
    auto* cell = new StaticTextUI;
    cell->centred = centred;
    cell->SetText(text, colour, wrap, 0, false, fontKind, false);
    return cell;
}

void SizeToText(StaticTextUI& cell) {
    TextLabel* label = cell.GetLabel();
    const int32_t w = label ? label->GetTextWidth() : 0;
    const int32_t h = label ? label->GetHeight() : 0;
    cell.SetRect(UIRect(0, 0, w, h));
}

}  // namespace

bool V3_BuyDlg::BuildRows(const std::vector<MerchantItem>& entries, int mode) {
    if (entries.empty()) return false;
    list_.Clear();
    const int previous = mode_;
    mode_ = mode;  // the row colours follow the list being built
    for (const MerchantItem& entry : entries) {
        list_.AddRow(false);
        auto* first = new SellItemUI;
        first->item = entry;
        first->item.quantity = 0;
        CV2Sprite* sprite = iconSource_ ? iconSource_(entry.icon) : ItemIcons().Get(entry.icon);
        first->SetExternalSprite(sprite);
        first->SetRect(UIRect(0, 0, sprite ? sprite->GetWidth() : 0, sprite ? sprite->GetHeight() : 0));
        list_.SetLastRowCell(0, first);

        StaticTextUI* name = TextCell(entry.name, RowColour(entry, true), 198, 1, false);
        name->Ellipsize(398);
        SizeToText(*name);
        list_.SetLastRowCell(1, name);
        StaticTextUI* price =
            TextCell(FormatString("%u", entry.price), RowColour(entry, false), BuyViewWidth(), 0, true);
        SizeToText(*price);
        list_.SetLastRowCell(2, price);
        StaticTextUI* quantity = TextCell("0", RowColour(entry, false), BuyViewWidth(), 0, true);
        SizeToText(*quantity);
        list_.SetLastRowCell(3, quantity);

        auto* spin = new ListUI(EmptyEvent::Instance());
        spin->SetRect(UIRect(0, 0, 16, 21));
        spin->SetColumns(1, 10, UIRect(0, 0, 0, 1));
        spin->SetColumnWidth(0, 16);
        auto* up = new ButtonUi(EmptyEvent::Instance(), "", 0);
        up->SetSprites("V3_SpinUP_N", false, "");
        up->SetHoverSprites("V3_SpinUP_H", false, "");
        up->SetTooltipTextId(337);
        up->SetRect(UIRect(0, 0, 16, 11));
        auto* down = new ButtonUi(EmptyEvent::Instance(), "", 0);
        down->SetSprites("V3_SpinDN_N", false, "");
        down->SetHoverSprites("V3_SpinDN_H", false, "");
        down->SetTooltipTextId(338);
        down->SetRect(UIRect(0, 0, 16, 11));
        spin->AddRow(false);
        spin->SetLastRowCell(0, up);
        spin->AddRow(false);
        spin->SetLastRowCell(0, down);
        list_.SetLastRowCell(4, spin);
    }
    mode_ = previous;
    total_ = 0;
    ShowValues();
    return true;
}

void V3_BuyDlg::ShowValues() {
    BuySetLabel(totalValue_, FormatString("%lld", static_cast<long long>(total_)), windowcolour::kValue);
    BuySetLabel(fundsValue_, FormatString("%lld", static_cast<long long>(funds_)), windowcolour::kValue);
    const int64_t remaining = mode_ == kModeSell ? funds_ + total_ : funds_ - total_;
    BuySetLabel(remainingValue_, FormatString("%lld", static_cast<long long>(remaining)), windowcolour::kValue);
}

void V3_BuyDlg::SetBuyList(const std::vector<MerchantItem>& entries) {
    CriticalSectionLock hold(InterfaceUiLock());
    funds_ = VRKPlayer::Get(VRKPlayer::Instance().m_gold);
    BuySetLabel(heading_, LocalizedTextTable::Get(867), windowcolour::kTitle);
    if (!BuildRows(entries, kModeBuy)) return;
    Toggle(kModeBuy);
}

void V3_BuyDlg::SetSellList(const std::vector<MerchantItem>& entries) {
    CriticalSectionLock hold(InterfaceUiLock());
    BuySetLabel(heading_, LocalizedTextTable::Get(867), windowcolour::kTitle);
    funds_ = VRKPlayer::Get(VRKPlayer::Instance().m_gold);
    if (!BuildRows(entries, kModeSell)) return;
    Toggle(kModeSell);
}

void V3_BuyDlg::SetShopList(const std::vector<MerchantItem>& entries, uint32_t amount, int mode, uint16_t shopTag,
                            const std::string& merchantName) {
    CriticalSectionLock hold(InterfaceUiLock());
    shopTag_ = shopTag;
    merchantName_ = merchantName;
    funds_ = amount;
    BuySetLabel(heading_, LocalizedTextTable::Get(mode == 5 ? 964 : 1233), windowcolour::kTitle);
    if (!BuildRows(entries, mode)) return;
    Toggle(mode);
}

void V3_BuyDlg::Toggle(int mode) {
    CriticalSectionLock hold(InterfaceUiLock());
    mode_ = mode;
    LayoutWindow::Toggle();
}

void V3_BuyDlg::OpenByToggle() {
    PlaceFromLayout();
    if (BuyValidMode(mode_)) {
        hud::SetShown(buy_, mode_ == kModeBuy);
        hud::SetShown(sell_, mode_ == kModeSell);
        hud::SetShown(shop_, ShopMode(mode_));
        BuySetLabel(totalLabel_, LocalizedTextTable::Get(kModeTexts[mode_].totalLabel), windowcolour::kTitle);
    }
    Open();
}

void V3_BuyDlg::Open() {
    CriticalSectionLock hold(InterfaceUiLock());
    MoveTo(placement_.X(), placement_.Y());
    Show(true, true);
}

V3_BuyDlg::SellItemUI* V3_BuyDlg::Row(int32_t row) const { return dynamic_cast<SellItemUI*>(list_.GetCell(0, row)); }

StaticTextUI* V3_BuyDlg::Cell(int32_t column, int32_t row) const {
    return dynamic_cast<StaticTextUI*>(list_.GetCell(column, row));
}

// ---- title ----

std::string V3_BuyDlg::Title() const {
    if (!BuyValidMode(mode_)) return {};
    if (mode_ == 5) return FillName(kModeTexts[5].title, merchantName_);
    return LocalizedTextTable::Get(kModeTexts[mode_].title);
}

std::vector<ColourRun> V3_BuyDlg::SplitColourRuns(std::string_view text) {
    std::vector<ColourRun> runs;
    bool braces = false, quotes = false;
    auto colour = [&] { return braces ? kGreyRun : quotes ? kWhiteRun : windowcolour::kTitle; };
    size_t p = 0;
    while (p < text.size()) {
        const size_t k = text.find_first_of("{}\"", p);
        if (k == std::string_view::npos) {
            runs.push_back({std::string(text.substr(p)), colour()});
            break;
        }
        if (k > p) runs.push_back({std::string(text.substr(p, k - p)), colour()});
        if (text[k] == '{') {
            braces = true;
        } else if (text[k] == '}') {
            braces = false;
        } else {
            quotes = !quotes;
            // Nothing after a closing quote is drawn.
            if (!quotes) break;
        }
        p = k + 1;
    }
    return runs;
}

void V3_BuyDlg::DrawColourRuns(qyx::platform::HDC dc, int32_t x, int32_t y, std::string_view text) {
    TextDevice& device = ActiveTextDevice();
    for (const ColourRun& run : SplitColourRuns(text)) {
        device.SetTextColor(dc, run.colour);
        device.TextOut(dc, x, y, run.text.data(), int32_t(run.text.size()));
        TextDevice::SIZE size{0, 0};
        device.GetTextExtentPoint32(dc, run.text.data(), int32_t(run.text.size()), &size);
        x += size.cx;
    }
}

// ---- drawing and moving ----

void V3_BuyDlg::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    FollowDrag();
    BoxUi::Draw(params);
    prompts::DrawCaptions({&buy_, &sell_, &shop_});
    BackBufferDc dc;
    if (!dc.Get()) return;
    TextDevice& device = ActiveTextDevice();
    device.SetBkMode(dc.Get(), qyx::platform::TRANSPARENT);
    const auto previous = device.SelectObject(dc.Get(), FontManager::Get().GetDialogFont());
    const UIRect r = GetRect();
    DrawColourRuns(dc.Get(), r.left + 68, r.top + 30, Title());
    if (previous) device.SelectObject(dc.Get(), previous);
}
