// What the merchant window does once a list is shown: the spin buttons with their growing step,
// the funds and stock checks, the deal request of each mode, the one-unit request of a double
// click and the item information request of a right click.
#include "Interface/items/V3_BuyDlg.h"
#include "Interface/windowkit/Notices.h"
#include "Interface/windowkit/WindowSounds.h"
#include "Network/Comm.h"
#include "core/ConversationPartner.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "core/StringUtils.h"
#include "input/Mouse.h"
#include "ui/RootBoxUI.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/WindowColours.h"

namespace {

constexpr int kSellRefusedText = 541;
// The refusal of a raise beyond the funds, by mode (mode 5 formats text 966 with the name).
constexpr int kFundsRefusal[6] = {536, 0, 809, 834, 835, 966};

struct StepPair {
    int32_t step = 1;
    int32_t counter = 0;
};
StepPair g_steps[3];
int StepGroup(int mode) { return mode == 0 ? 0 : mode == 1 ? 1 : 2; }

WindowSound g_merchantQuantitySound{"Quantity Buttons"};

bool MerchantTransactionsValidMode(int mode) { return mode >= 0 && mode <= V3_BuyDlg::kModeShopLast; }

}  // namespace

void V3_BuyDlg::ResetSteps() {
    for (StepPair& p : g_steps) p = {};
}

int32_t V3_BuyDlg::Step(int group) { return group >= 0 && group < 3 ? g_steps[group].step : 0; }

void V3_BuyDlg::Notice(const std::string& text) { Notices::Post(text, Notices::Style::kLogOnly); }

void V3_BuyDlg::PlayQuantitySound() { g_merchantQuantitySound.Play(1); }

void V3_BuyDlg::PutHeader(VRKPacket& p, uint16_t id) {
    const ConversationPartnerRecord partner = ConversationPartner::Get();
    p.Put16(id).Put16(static_cast<uint16_t>(partner.x)).Put16(static_cast<uint16_t>(partner.y)).Put32(partner.objectId);
}

void V3_BuyDlg::SetQuantityCell(int32_t row, uint32_t quantity, uint32_t colour) {
    StaticTextUI* cell = Cell(3, row);
    if (!cell) return;
    // The cell keeps the size it got when the row was built.
    const UIRect r = cell->GetRect();
    cell->SetText(FormatString("%u", quantity), colour, Global::GetInstance().GetViewWidth(), 0, false, 0, false);
    cell->SetRect(r);
}

// ---- spin buttons ----

void V3_BuyDlg::ListClicked() {
    if (list_.GetClickedColumn() != 4 || !dynamic_cast<SellItemUI*>(list_.GetClickedItem())) return;
    GameUi* spin = list_.GetCellInClickedRow(4);
    if (!spin) return;
    const UIRect r = spin->GetRect();
    int32_t x = 0, y = 0;
    Mouse::GetPosition(x, y);
    Spin(y < r.top + r.Height() / 2);
}

void V3_BuyDlg::Spin(bool raise) {
    auto* row = dynamic_cast<SellItemUI*>(list_.GetClickedItem());
    if (!row || !MerchantTransactionsValidMode(mode_)) return;
    MerchantItem& item = row->item;
    const int32_t rowIndex = list_.GetClickedRow();
    // A quantity set here is shown in the value colour in every mode, whatever the row's colour.
    const uint32_t cellColour = windowcolour::kValue;
    if (!raise) {
        if (item.quantity == 0) {
            PlayRefusalSound();
            return;
        }
        item.quantity -= 1;
        total_ -= item.price;
        SetQuantityCell(rowIndex, item.quantity, cellColour);
        ShowValues();
        PlayQuantitySound();
        return;
    }
    StepPair& pair = g_steps[StepGroup(mode_)];
    if (list_.GetRepeatCount() == 0) {
        pair = {};
    } else if (++pair.counter > kRepeatsPerStep) {
        pair.counter = 0;
        pair.step = pair.step * 2 > kMaxStep ? kMaxStep : pair.step * 2;
    }
    if (mode_ == kModeSell) {
        if (item.quantity >= item.available) {
            PlayRefusalSound();
            Notice(LocalizedTextTable::Get(kSellRefusedText));
            return;
        }
    } else {
        // Checked in 64 bits: no price, step or total wraps around the funds.
        const int64_t cost = int64_t(item.price) * pair.step;
        if (total_ + cost > funds_) {
            const int text = kFundsRefusal[mode_];
            Notice(mode_ == 5 ? FillChecked(LocalizedTextTable::Get(text), {merchantName_})
                                    .value_or(FillPlaceholders(LocalizedTextTable::Get(text), {merchantName_}))
                              : LocalizedTextTable::Get(text));
            PlayRefusalSound();
            return;
        }
    }
    int64_t quantity = int64_t(item.quantity) + pair.step;
    if (mode_ == kModeSell && quantity > int64_t(item.available)) {
        pair.step -= int32_t(quantity - item.available);
        quantity = item.available;
    }
    if (quantity > kMaxQuantity) {
        pair.step -= int32_t(quantity - kMaxQuantity);
        quantity = kMaxQuantity;
    }
    item.quantity = static_cast<uint32_t>(quantity);
    SetQuantityCell(rowIndex, item.quantity, cellColour);
    total_ += int64_t(item.price) * pair.step;
    ShowValues();
    PlayQuantitySound();
}

// ---- requests ----

void V3_BuyDlg::Act() {
    CriticalSectionLock hold(InterfaceUiLock());
    if (MerchantTransactionsValidMode(mode_)) {
        std::vector<const MerchantItem*> chosen;
        for (int32_t r = 0; r < list_.RowCount(); ++r)
            if (SellItemUI* row = Row(r); row && row->item.quantity != 0) chosen.push_back(&row->item);
        if (!chosen.empty()) {
            VRKPacket p;
            PutHeader(p, kRequestIds[size_t(mode_)]);
            if (mode_ == 5) p.Put16(shopTag_);
            p.Put16(static_cast<uint16_t>(chosen.size()));
            for (const MerchantItem* item : chosen) {
                if (mode_ == kModeSell)
                    p.Put32(item->id).Put32(item->quantity);
                else
                    p.Put16(static_cast<uint16_t>(item->id)).Put16(static_cast<uint16_t>(item->quantity));
            }
            Comm::Get().SendPacket(p);
        }
    }
    Hide();
}

void V3_BuyDlg::ListDoubleClicked() {
    if (list_.GetClickedColumn() == 4) {
        ListClicked();
        return;
    }
    auto* row = dynamic_cast<SellItemUI*>(list_.GetClickedItem());
    if (!row) return;
    if (MerchantTransactionsValidMode(mode_)) {
        // One unit, without a funds or stock check: the server decides.
        VRKPacket p;
        PutHeader(p, kRequestIds[size_t(mode_)]);
        if (mode_ == 5) p.Put16(shopTag_);
        p.Put16(1);
        if (mode_ == kModeSell)
            p.Put32(row->item.id).Put32(1);
        else
            p.Put16(static_cast<uint16_t>(row->item.id)).Put16(1);
        Comm::Get().SendPacket(p);
    }
    Hide();
}

void V3_BuyDlg::ListRightClicked() {
    CriticalSectionLock hold(InterfaceUiLock());
    auto* row = dynamic_cast<SellItemUI*>(list_.GetClickedItem());
    if (!row) return;
    Global& global = Global::GetInstance();
    global.ClearItemInfo();
    global.SetItemInfoId(row->item.id);
    global.SetItemInfoFlag(1);
    VRKPacket p;
    p.Put16(kInformationRequest).Put32(row->item.id);
    Comm::Get().SendPacket(p);
}
