// The control standing for one item of an item list in the inventory, chest and trade windows:
// the item's icon, a one-line description (its name and count), the item's tooltip, and a right
// click that asks the server about the item. The entry of the list points back to its control so
// that a newly arrived name can refresh the description.
#pragma once
#include <string>

#include "sprites/ItemEntry.h"
#include "ui/ButtonUi.h"

class ItemUI : public GraphUI {
public:
    static constexpr int kSpecialStateText = 535;
    static constexpr uint16_t kInformationRequest = 122;

    ItemUI();
    ~ItemUI() override;

    // Asks the server for the item's information (and first for its name when it has none).
    bool RightButtonUp(UIPoint p) override;
    // Empties the item-information record, marks it for this item and sends request 122.
    static void AskInformation(uint32_t id);

    void SetItem(ItemEntry* item) { item_ = item; }
    ItemEntry* GetItem() const { return item_; }
    // Sizes the control to the entry's icon, shows it, and describes the item.
    void SetIconFromItem();
    // Recomputes the description; nothing changes while the item has no name.
    void UpdateLabel();
    // The tooltip from the description.
    void RefreshTooltip();
    const std::string& GetLabel() const { return label_; }

    // "name (x count)", "name (x charges)", text 535 filled with the name, or the name alone; ""
    // for an unnamed item.
    static std::string Describe(const ItemEntry& item);

private:
    std::string label_;
    ItemEntry* item_ = nullptr;
};
