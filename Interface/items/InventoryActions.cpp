// What the player does with the inventory's items: use (directly, on a picked target, or plain),
// drop and junk through the quantity prompt and the confirmation, letters and item pictures by
// double click, and the small operations the other item windows share.
#include <atomic>
#include <memory>

#include "Interface/items/V3_InvDlg.h"
#include "Interface/windowkit/Notices.h"
#include "Interface/windowkit/WindowSounds.h"
#include "Network/Comm.h"
#include "core/DebugLog.h"
#include "core/LocalizedTextTable.h"
#include "core/UserSettings.h"
#include "input/Mouse.h"
#include "sprites/SurfaceSprite.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"

namespace {

WindowSound g_inventoryDropSound{"Generic drop item"};
constexpr int kInventoryActionsPickPendingText = 444;
constexpr int kUseTextWithCount = 433, kUseTextLast = 534;

V3_InvDlg::Hooks& InventoryHooks() {
    static V3_InvDlg::Hooks hooks;
    return hooks;
}

// The item of the pending target pick (at most one pick waits for the left button).
std::atomic<uint32_t> g_pickItemId{0};

// The relation display mode set while a target is picked, by use kind (-1: unchanged).
int PickRelationMode(uint8_t kind) {
    switch (kind) {
        case 0: case 4: case 8: case 9: return 1;
        case 3: case 7: case 12: case 13: case 14: return 2;
        default: return -1;
    }
}

void InventoryActionsSend(VRKPacket& p) { Comm::Get().SendPacket(p); }

}  // namespace

void V3_InvDlg::SetHooks(Hooks hooks) { InventoryHooks() = std::move(hooks); }
V3_InvDlg::Hooks V3_InvDlg::GetHooks() { return InventoryHooks(); }

const std::array<V3_InvDlg::LetterItem, 5>& V3_InvDlg::LetterItems() {
    // The two letters are signed by characters of the game world; their names are settings.
    static const std::array<LetterItem, 5> items = {{{"Unsealed letter from Aldric", 1},
                                                     {"Lettre d'Aldric", 1},
                                                     {"Mirela's letter", 0},
                                                     {"Lettre de Mirela", 0},
                                                     {"Carte du labyrinthe", 2}}};
    return items;
}

void V3_InvDlg::Notice(int textId, bool onScreen) {
    Notices::Post(LocalizedTextTable::Get(textId), onScreen, false);
}

void V3_InvDlg::PlaySound(bool refused) {
    if (refused)
        PlayRefusalSound();
    else
        g_inventoryDropSound.Play(1);
}

void V3_InvDlg::SpendCharge(ItemEntry* item) {
    if (!item || item->charges <= 0) return;
    --item->charges;
    if (item->control) item->control->UpdateLabel();
}

std::string V3_InvDlg::FormatItemUseText(ItemEntry* item) {
    if (!item) return {};
    // The texts are the translator's: one that does not take the name and the number as they
    // come shows its conversions filled as plain texts.
    const auto use = [&](int id, long long number) {
        const std::string text = LocalizedTextTable::Get(id);
        if (auto filled = FillChecked(text, {item->name, number})) return *filled;
        if (auto filled = FillChecked(text, {item->name})) return *filled;
        return FillPlaceholders(text, {item->name, std::to_string(number)});
    };
    std::string text;
    if (item->charges < 1) {
        if (item->count < 1) {
            text = use(kUseTextLast, 0);
        } else {
            const int64_t left = item->count - 1;
            text = use(left > 0 ? kUseTextWithCount : kUseTextLast, left);
        }
    } else {
        SpendCharge(item);
        text = use(kUseTextWithCount, item->charges);
    }
    if (text.size() > 511) text.resize(511);
    return text;
}

bool V3_InvDlg::UseFirstOfType(uint16_t itemType, bool withLine, uint32_t& itemId, std::string& line) {
    InventoryItemList& list = InventoryItemList::Instance();
    list.Lock();
    ItemEntry* found = nullptr;
    for (ItemEntry* item : list.Items())
        // A placeholder of the saved layout (id 0) is no carried item yet.
        if (item->objectId != 0 && item->iconId == itemType && item->UseKind() != kNotUsable) {
            found = item;
            break;
        }
    if (found) {
        itemId = found->objectId;
        if (withLine) line = FormatItemUseText(found);
    }
    list.Unlock();
    return found != nullptr;
}

bool V3_InvDlg::ReturnDraggedItem(GameUi* dragged) {
    GameUi* source = UiDrag::GetSource();
    if (!source || !dragged) return false;
    const UIPoint start = UiDrag::GetStartPoint();
    if (auto* grid = dynamic_cast<GridUI*>(source)) {
        if (grid->CanDropDraggedAt(start)) {
            grid->DropDraggedItem(start, true);
        } else {
            grid->AddItem(dragged);
            UiDrag::End();
            MouseCursor::Instance().SetCursor(nullptr, 0, 0, false, nullptr);
        }
        return true;
    }
    source->LeftButtonDown(start);
    return true;
}

bool V3_InvDlg::PutBackDraggedItem(GameUi* dragged, bool resetCursor) {
    GameUi* source = UiDrag::GetSource();
    if (!source || !dragged) return false;
    if (auto* grid = dynamic_cast<GridUI*>(source)) {
        const UIPoint start = UiDrag::GetStartPoint();
        if (grid->CanDropDraggedAt(start))
            grid->DropDraggedItem(start, false);
        else
            grid->AddItem(dragged);
        UiDrag::End();
        if (resetCursor) MouseCursor::Instance().SetCursor(nullptr, 0, 0, false, nullptr);
    }
    return true;
}

void V3_InvDlg::UseItem(ItemUI* control, ItemEntry* item, bool send) {
    if (!item) return;
    const uint8_t kind = item->UseKind();
    if (kind == 5 || kind == 15 || kind == 18) {
        SpendCharge(item);
        if (control) PutBackDraggedItem(control, true);
        VRKPacket p;
        p.Put16(kUseRequest).Put16(0).Put16(0).Put32(item->objectId);
        InventoryActionsSend(p);
        return;
    }
    if (kind < 20) {
        const int mode = PickRelationMode(kind);
        if (mode >= 0) {
            VisualObjectList& objects = VisualObjectList::Instance();
            ObjectsHold hold(objects);
            objects.SetRelationMode(mode);
        }
        if (Mouse::HasButtonCallback(Mouse::kLeft)) {
            Notice(kInventoryActionsPickPendingText, true);
        } else {
            g_pickItemId = item->objectId;
            if (Mouse::SetButtonCallback(2, this, &V3_InvDlg::OnUseTargetPicked, Mouse::kLeft))
                MouseCursor::Instance().SetCursor(pickCursor_.get(), 0, 0, false, nullptr);
            else
                Notice(kInventoryActionsPickPendingText, true);
        }
        if (control) {
            PutBackDraggedItem(control, false);
            if (IsVisible()) Hide();
        }
        return;
    }
    if (!control) return;
    if (send) {
        VRKPacket p;
        p.Put16(kUseRequest).Put16(0).Put16(0).Put32(item->objectId);
        InventoryActionsSend(p);
    }
    PutBackDraggedItem(control, true);
}

void V3_InvDlg::OnUseTargetPicked(void*, int) {
    MouseCursor::Instance().SetCursor(nullptr, 0, 0, false, nullptr);
    UseOnPickedTarget(g_pickItemId.exchange(0));
}

void V3_InvDlg::UseOnPickedTarget(uint32_t itemId) {
    if (itemId == 0) return;
    CriticalSectionLock ui(RootBoxUI::GetInstance().GetLock());
    InventoryItemList& list = InventoryItemList::Instance();
    CriticalSectionLock held(list.GetLock());
    // The item may have left the list since the pick began: then nothing is sent.
    ItemEntry* item = list.FindById(itemId);
    if (!item) return;
    VRKPlayer& player = VRKPlayer::Instance();
    const uint32_t own = VRKPlayer::Get(player.m_id);
    const int32_t ownX = VRKPlayer::Get(player.m_x), ownY = VRKPlayer::Get(player.m_y);
    const uint32_t target = static_cast<uint32_t>(HoveredObjectId.load());
    int32_t x = ownX, y = ownY;
    {
        VisualObjectList& objects = VisualObjectList::Instance();
        ObjectsHold hold(objects);
        if (target != own) {
            int16_t dx = 0, dy = 0;
            if (target == 0 || !objects.GetUnitPos(dx, dy, target)) return;
            x = ownX + dx;
            y = ownY + dy;
            CurrentTargetId = static_cast<int32_t>(target);
        }
    }
    VRKPacket p;
    p.Put16(kUseOnTargetRequest).Put16(static_cast<uint16_t>(x)).Put16(static_cast<uint16_t>(y));
    p.Put32(item->objectId).Put32(target).Put8(item->UseParameter1()).Put8(item->UseParameter2());
    InventoryActionsSend(p);
    SpendCharge(item);
}

void V3_InvDlg::DropOrJunkDragged(int mode) {
    if (RefuseForeignItem(mode)) return;
    auto* control = dynamic_cast<ItemUI*>(UiDrag::GetItem());
    if (!control || !control->GetItem()) return;
    const bool fromZone = DragSourceSlot() >= 0;
    ReturnDraggedItem(control);
    if (fromZone) {
        Notice(mode == kModeDrop ? 505 : 506, true);
        PlaySound(true);
        return;
    }
    ItemEntry* item = control->GetItem();
    if (item->count == 0) return;
    pendingItemId_ = item->objectId;
    if (item->count == 1) {
        OnAskValueSldResult(true, mode, nullptr, 1);
        return;
    }
    if (InventoryHooks().askQuantity) {
        const UIRect r = GetRect();
        InventoryHooks().askQuantity(this, LocalizedTextTable::Get(mode == kModeDrop ? 881 : 879), item->count, r.left + 98,
                            r.top + 129, mode);
    }
}

void V3_InvDlg::OnAskValueSldResult(bool ok, int mode, const char*, uint64_t value) {
    // Quantities below 1 (or beyond the signed range) send nothing.
    const int64_t quantity = static_cast<int64_t>(value);
    if (!ok || quantity < 1) return;
    ItemEntry* item = InventoryItemList::Instance().FindById(pendingItemId_);
    if (!item || pendingItemId_ == 0) return;
    const int64_t amount = quantity < item->count ? quantity : item->count;
    if (mode == kModeDrop) {
        VRKPlayer& player = VRKPlayer::Instance();
        VRKPacket p;
        p.Put16(kDropRequest).Put32(item->objectId).Put64(static_cast<uint64_t>(amount));
        p.Put16(static_cast<uint16_t>(VRKPlayer::Get(player.m_x))).Put16(static_cast<uint16_t>(VRKPlayer::Get(player.m_y)));
        InventoryActionsSend(p);
    } else if (mode == kModeJunk) {
        pendingJunkQuantity_ = quantity;
        if (InventoryHooks().confirm) {
            const UIRect r = GetRect();
            InventoryHooks().confirm(this, LocalizedTextTable::Get(880), r.left + 98, r.top + 129, 0);
        }
    }
}

void V3_InvDlg::OnConfirmResult(bool yes, int mode) {
    if (!yes || mode != 0 || pendingJunkQuantity_ <= 0) return;
    ItemEntry* item = InventoryItemList::Instance().FindById(pendingItemId_);
    if (!item || pendingItemId_ == 0) return;
    const int64_t amount = pendingJunkQuantity_ < item->count ? pendingJunkQuantity_ : item->count;
    if (amount < 1) return;
    VRKPacket p;
    p.Put16(kJunkRequest).Put32(item->objectId).Put64(static_cast<uint64_t>(amount));
    InventoryActionsSend(p);
}

void V3_InvDlg::GridDoubleClick() {
    DEBUG_LOG("Inventory DblClick.");
    auto* control = dynamic_cast<ItemUI*>(UiDrag::GetItem());
    ItemEntry* item = control ? control->GetItem() : nullptr;
    if (!item) return;
    if (DoubleClickIntoOtherWindow(control)) return;
    for (const LetterItem& letter : LetterItems()) {
        if (!EqualsIgnoreCase(item->name, letter.name)) continue;
        PutBackDraggedItem(control, true);
        if (InventoryHooks().showLetter)
            if (BoxUi* viewer = InventoryHooks().showLetter(letter.page, letter.name)) SetModalBox(viewer);
        return;
    }
    if (const UseItemImage* image = FindUseItemImage(imageIndex_, item->name)) {
        // Zeroed: a picture that cannot be read shows empty.
        std::vector<uint8_t> pixels(useitem::kPixelBytes, 0), palette(useitem::kPaletteBytes, 0);
        ::ReadUseItemImage(UserSettings::Instance().GetServerName(), image->offset, pixels.data(), palette.data());
        PutBackDraggedItem(control, true);
        if (InventoryHooks().showImage)
            if (BoxUi* viewer = InventoryHooks().showImage(pixels.data(), palette.data(), useitem::kWidth,
                                                          useitem::kHeight, image->name))
                SetModalBox(viewer);
        return;
    }
    UseItem(control, item, true);
}

void V3_InvDlg::ActionButtonEvent::LeftClicked() { static_cast<V3_InvDlg*>(GetOwner())->DropOrJunkDragged(mode_); }

void V3_InvDlg::InventoryGridEvent::LeftDoubleClicked() { static_cast<V3_InvDlg*>(GetOwner())->GridDoubleClick(); }

void V3_InvDlg::InventoryGridEvent::DroppedOn(EventVisitor*) { static_cast<V3_InvDlg*>(GetOwner())->PlaySound(false); }
