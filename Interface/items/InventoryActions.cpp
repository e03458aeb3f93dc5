// The inventory's item actions: the uses and the target pick, drop and junk through the prompts, the
// letters and item pictures opened by a double click, the charges and the use texts.
#include "Interface/items/InventoryActions.h"

#include <atomic>
#include <cstdio>

#include "Interface/items/InventoryExchanges.h"
#include "Interface/items/ItemDrag.h"
#include "Interface/windowkit/Notices.h"
#include "Interface/windowkit/WindowSounds.h"
#include "Network/Comm.h"
#include "core/DebugLog.h"
#include "core/LocalizedTextTable.h"
#include "core/UserSettings.h"
#include "input/Mouse.h"
#include "sprites/SurfaceSprite.h"
#include "ui/RootBoxUI.h"
#include "Interface/windowkit/UiLock.h"
#include "ui/UiState.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"

namespace {

WindowSound g_inventoryDropSound{"Generic drop item"};
constexpr int kInventoryActionsPickPendingText = 444;
constexpr int kUseTextWithCount = 433, kUseTextLast = 534;
constexpr int kRefusedJunkText = 560, kRefusedDropText = 561;

// The item of the pending target pick (at most one pick waits for the left button).
std::atomic<uint32_t> g_pickItemId{0};

// The relation display mode set while a target is picked, by use kind (-1: unchanged).
int PickRelationMode(uint8_t kind) {
    switch (kind) {
        case 0:
        case 4:
        case 8:
        case 9: return 1;
        case 3:
        case 7:
        case 12:
        case 13:
        case 14: return 2;
        default: return -1;
    }
}

void InventoryActionsSend(VRKPacket& p) { Comm::Get().SendPacket(p); }

}  // namespace

const std::array<InventoryActions::LetterItem, 5>& InventoryActions::LetterItems() {
    // The two letters are signed by characters of the game world; their names are settings.
    static const std::array<LetterItem, 5> items = {{{"Unsealed letter from Aldric", 1},
                                                     {"Lettre d'Aldric", 1},
                                                     {"Mirela's letter", 0},
                                                     {"Lettre de Mirela", 0},
                                                     {"Carte du labyrinthe", 2}}};
    return items;
}

InventoryActions::InventoryActions(BoxUi& window, const Hooks& hooks) : window_(window), hooks_(hooks) {
    LoadUseItemIndex();
    pickCursor_ = std::make_unique<AnimV2Sprite>();
    for (int i = 0; i < kPickCursorFrames; ++i) {
        char frame[16], mask[24];
        std::snprintf(frame, sizeof frame, "Handmg%04d", i);
        std::snprintf(mask, sizeof mask, "Handmg%04dMask", i);
        if (i == 0)
            pickCursor_->SetFirstFrame(frame, mask);
        else
            pickCursor_->AddFrame(frame, mask);
    }
}

void InventoryActions::LoadUseItemIndex() {
    imageIndex_ = ::LoadUseItemIndex(UserSettings::Instance().GetServerName());
}

void InventoryActions::Notice(int textId, bool onScreen) {
    Notices::Post(LocalizedTextTable::Get(textId), onScreen ? Notices::Style::kOnScreen : Notices::Style::kLogOnly);
}

void InventoryActions::PlayItemSound(bool refused) {
    if (refused)
        PlayRefusalSound();
    else
        g_inventoryDropSound.Play(1);
}

void InventoryActions::SpendCharge(ItemEntry* item) {
    if (!item || item->charges <= 0) return;
    --item->charges;
    if (item->control) item->control->UpdateLabel();
}

std::string InventoryActions::FormatItemUseText(ItemEntry* item) {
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

bool InventoryActions::UseFirstOfType(uint16_t itemType, bool withLine, uint32_t& itemId, std::string& line) {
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

void InventoryActions::UseItem(ItemUI* control, ItemEntry* item, bool send) {
    if (!item) return;
    const uint8_t kind = item->UseKind();
    if (kind == 5 || kind == 15 || kind == 18) {
        SpendCharge(item);
        if (control) itemdrag::PutBackDraggedItem(control, true);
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
            if (Mouse::SetButtonCallback(2, this, &InventoryActions::OnUseTargetPicked, Mouse::kLeft))
                MouseCursor::Instance().SetCursor(pickCursor_.get(), 0, 0, false, nullptr);
            else
                Notice(kInventoryActionsPickPendingText, true);
        }
        if (control) {
            itemdrag::PutBackDraggedItem(control, false);
            if (window_.IsVisible()) window_.Hide();
        }
        return;
    }
    if (!control) return;
    if (send) {
        VRKPacket p;
        p.Put16(kUseRequest).Put16(0).Put16(0).Put32(item->objectId);
        InventoryActionsSend(p);
    }
    itemdrag::PutBackDraggedItem(control, true);
}

void InventoryActions::OnUseTargetPicked(void*, int) {
    MouseCursor::Instance().SetCursor(nullptr, 0, 0, false, nullptr);
    UseOnPickedTarget(g_pickItemId.exchange(0));
}

void InventoryActions::UseOnPickedTarget(uint32_t itemId) {
    if (itemId == 0) return;
    CriticalSectionLock ui(InterfaceUiLock());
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

void InventoryActions::DropOrJunkDragged(int mode, bool fromZone) {
    if (UiDrag::GetItem() && InventoryExchanges::DragFromPeer()) {
        // Only carried items are dropped or junked: another window's item stays dragged.
        Notices::Post(LocalizedTextTable::Get(mode == kModeJunk ? kRefusedJunkText : kRefusedDropText),
                      Notices::Style::kLogOnly);
        return;
    }
    auto* control = dynamic_cast<ItemUI*>(UiDrag::GetItem());
    if (!control || !control->GetItem()) return;
    itemdrag::ReturnDraggedItem(control);
    if (fromZone) {
        // An equipped item is neither dropped nor junked: a line of the chat log says so.
        Notice(mode == kModeDrop ? 505 : 506, false);
        PlayItemSound(true);
        return;
    }
    ItemEntry* item = control->GetItem();
    if (item->count == 0) return;
    pendingItemId_ = item->objectId;
    if (item->count == 1) {
        OnQuantityAnswer(true, mode, 1);
        return;
    }
    if (hooks_.askQuantity) {
        const UIRect r = window_.GetRect();
        hooks_.askQuantity(&window_, LocalizedTextTable::Get(mode == kModeDrop ? 881 : 879), item->count, r.left + 98,
                           r.top + 129, mode);
    }
}

void InventoryActions::OnQuantityAnswer(bool ok, int mode, uint64_t value) {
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
        p.Put16(static_cast<uint16_t>(VRKPlayer::Get(player.m_x)))
            .Put16(static_cast<uint16_t>(VRKPlayer::Get(player.m_y)));
        InventoryActionsSend(p);
    } else if (mode == kModeJunk) {
        pendingJunkQuantity_ = quantity;
        if (hooks_.confirm) {
            const UIRect r = window_.GetRect();
            hooks_.confirm(&window_, LocalizedTextTable::Get(880), r.left + 98, r.top + 129, 0);
        }
    }
}

void InventoryActions::OnConfirmAnswer(bool yes, int mode) {
    if (!yes || mode != 0 || pendingJunkQuantity_ <= 0) return;
    ItemEntry* item = InventoryItemList::Instance().FindById(pendingItemId_);
    if (!item || pendingItemId_ == 0) return;
    const int64_t amount = pendingJunkQuantity_ < item->count ? pendingJunkQuantity_ : item->count;
    if (amount < 1) return;
    VRKPacket p;
    p.Put16(kJunkRequest).Put32(item->objectId).Put64(static_cast<uint64_t>(amount));
    InventoryActionsSend(p);
}

void InventoryActions::GridDoubleClick() {
    DEBUG_LOG("Inventory DblClick.");
    auto* control = dynamic_cast<ItemUI*>(UiDrag::GetItem());
    ItemEntry* item = control ? control->GetItem() : nullptr;
    if (!item) return;
    if (InventoryExchanges::DoubleClickIntoOtherWindow(control)) return;
    for (const LetterItem& letter : LetterItems()) {
        if (!EqualsIgnoreCase(item->name, letter.name)) continue;
        itemdrag::PutBackDraggedItem(control, true);
        if (hooks_.showLetter)
            if (BoxUi* viewer = hooks_.showLetter(letter.page, letter.name)) window_.SetModalBox(viewer);
        return;
    }
    if (const UseItemImage* image = FindUseItemImage(imageIndex_, item->name)) {
        // Zeroed: a picture that cannot be read shows empty.
        std::vector<uint8_t> pixels(useitem::kPixelBytes, 0), palette(useitem::kPaletteBytes, 0);
        ::ReadUseItemImage(UserSettings::Instance().GetServerName(), image->offset, pixels.data(), palette.data());
        itemdrag::PutBackDraggedItem(control, true);
        if (hooks_.showImage)
            if (BoxUi* viewer =
                    hooks_.showImage(pixels.data(), palette.data(), useitem::kWidth, useitem::kHeight, image->name))
                window_.SetModalBox(viewer);
        return;
    }
    UseItem(control, item, true);
}
