// What the player does with the inventory's items: use (directly, on a picked target, or plain),
// drop and junk through the quantity prompt and the confirmation, letters and item pictures by
// double click, and the small operations the other item windows share (charges, the use texts).
// The inventory window owns one and hands it its clicks and its prompts' answers.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Interface/items/UseItemImages.h"
#include "sprites/AnimV2Sprite.h"
#include "sprites/InventoryItems.h"
#include "ui/BoxUi.h"
#include "ui/ItemUI.h"

class InventoryActions {
public:
    static constexpr uint16_t kDropRequest = 12, kUseRequest = 23, kJunkRequest = 85, kUseOnTargetRequest = 155;
    static constexpr int kModeDrop = 0, kModeJunk = 1;
    static constexpr uint8_t kNotUsable = 255;
    // The animated hand shown while a used item waits for its target (24 frames and masks).
    static constexpr int kPickCursorFrames = 24;

    // What the inventory opens in other windows: the quantity prompt, the confirmation and the
    // special viewer (letters and item pictures; each gives back the viewer, which the inventory
    // then makes its modal box). Missing hooks open nothing.
    struct Hooks {
        std::function<void(BoxUi* owner, const std::string& text, int64_t maximum, int32_t x, int32_t y, int mode)>
            askQuantity;
        std::function<void(BoxUi* owner, const std::string& text, int32_t x, int32_t y, int mode)> confirm;
        std::function<BoxUi*(int page, const std::string& name)> showLetter;
        std::function<BoxUi*(const uint8_t* pixels, const uint8_t* palette, int32_t w, int32_t h,
                             const std::string& name)>
            showImage;
    };
    // The letter and map items opened in the viewer by a double click (names compared without
    // regard to case), with the viewer's page.
    struct LetterItem {
        const char* name;
        int page;
    };
    static const std::array<LetterItem, 5>& LetterItems();

    // `window` is the inventory: the owner of the prompts, hidden while a target is picked, the
    // holder of the viewers as its modal box. `hooks` are the window's, read at each use.
    InventoryActions(BoxUi& window, const Hooks& hooks);
    InventoryActions(const InventoryActions&) = delete;
    InventoryActions& operator=(const InventoryActions&) = delete;

    // Uses an item by its kind: 5, 15, 18 direct use (23); below 20 a target pick (155 when the
    // pick finds a unit); 20 and above a plain use (23) only with a control and the send flag.
    void UseItem(ItemUI* control, ItemEntry* item, bool send);
    // The target pick's answer (mouse-action thread): the pick names its item by id.
    static void OnUseTargetPicked(void* context, int button);
    // The pick's use: on the own character, or on the unit under the pointer (which becomes the
    // selected target); nothing when the unit or the item is gone.
    static void UseOnPickedTarget(uint32_t itemId);
    // One charge less (never below 0); the quantity is left to the server.
    static void SpendCharge(ItemEntry* item);
    // The chat-log text of an item use (spends a charge when the item has charges).
    static std::string FormatItemUseText(ItemEntry* item);
    // Under the item list's lock: the first carried item of the type that can be used (its use
    // kind is not kNotUsable). False when there is none; else its id and, with `withLine`, the
    // chat-log text of its use (which spends a charge). The caller holds the UI lock.
    static bool UseFirstOfType(uint16_t itemType, bool withLine, uint32_t& itemId, std::string& line);

    // The drop and junk buttons released over a dragged item: an item of another window is
    // refused (text 560 or 561 in the chat log, it stays dragged); one lifted from an equipment
    // zone (`fromZone`) goes back with text 505 or 506; a carried one asks its quantity.
    void DropOrJunkDragged(int mode, bool fromZone);
    // A double click on a carried item (it was lifted by the first click): another window takes
    // it, or a letter or picture opens in the viewer, or the item is used.
    void GridDoubleClick();
    // The answers of the prompts the window owns.
    void OnQuantityAnswer(bool ok, int mode, uint64_t value);
    void OnConfirmAnswer(bool yes, int mode);
    uint32_t PendingItemId() const { return pendingItemId_; }

    // The drop sound of an item put down, or the refusal sound.
    static void PlayItemSound(bool refused);
    AnimV2Sprite& PickCursor() { return *pickCursor_; }
    // The pictures that some items carry (read when the window is built).
    const std::vector<UseItemImage>& ImageIndex() const { return imageIndex_; }
    void LoadUseItemIndex();

private:
    void Notice(int textId, bool onScreen);

    BoxUi& window_;
    const Hooks& hooks_;
    // The prompts keep the item's id: an item gone before the answer is not touched.
    uint32_t pendingItemId_ = 0;
    int64_t pendingJunkQuantity_ = 0;
    std::unique_ptr<AnimV2Sprite> pickCursor_;
    std::vector<UseItemImage> imageIndex_;
};
