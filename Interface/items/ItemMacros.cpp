#include "Interface/items/ItemMacros.h"

#include "Interface/items/InventoryActions.h"
#include "Interface/items/ItemDrag.h"
#include "Interface/windowkit/Notices.h"
#include "core/LocalizedTextTable.h"
#include "core/SaveGame.h"
#include "sprites/InventoryItems.h"
#include "ui/GameIcons.h"
#include "ui/ItemUI.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"

static_assert(sizeof(MacroSaveRecord) == 376, "the saved macro record is 376 bytes");

namespace {

constexpr int kItemMacrosNoItemText = 432, kNothingDraggedText = 431;

struct DefaultMacro {
    uint32_t key;
    uint16_t itemType;
    int nameText;
    uint16_t layoutKey;
};
constexpr DefaultMacro kDefaults[ItemMacros::kDefaultMacroCount] = {
    {113, 241, 434, 40623}, {114, 240, 436, 40004}, {115, 244, 435, 40015}};

// The first carried item of the layout key; a placeholder of the saved grid layout (id 0) is no
// item yet.
ItemEntry* FirstOfKey(uint16_t key) {
    for (ItemEntry* e : InventoryItemList::Instance().Items())
        if (e->layoutKey == key && e->objectId != 0) return e;
    return nullptr;
}

}  // namespace

ItemMacros::ItemMacros(InventoryActions& actions) : actions_(actions) {}

ItemMacroUI* ItemMacros::NewMacro(uint16_t type, uint16_t layoutKey, const std::string& name) {
    auto* macro = new ItemMacroUI;
    macro->itemType = type;
    macro->layoutKey = layoutKey;
    macro->name = name;
    CV2Sprite* icon = smallIconSource_ ? smallIconSource_(type) : ItemIcons().Get(type);
    macro->SetExternalSprite(icon);
    if (icon) macro->SetRect(UIRect(0, 0, icon->GetWidth(), icon->GetHeight()));
    return macro;
}

void ItemMacros::Run(MacroDataUI* macro) {
    auto* item = dynamic_cast<ItemMacroUI*>(macro);
    if (!item) return;
    InventoryItemList& list = InventoryItemList::Instance();
    CriticalSectionLock held(list.GetLock());
    if (ItemEntry* carried = FirstOfKey(item->layoutKey)) {
        actions_.UseItem(nullptr, carried, false);
        return;
    }
    InventoryActions::PlayItemSound(true);
    // The translator's text takes the name through the checked fill; one that does not fit it
    // still shows, its conversions filled as plain texts.
    const std::string format = LocalizedTextTable::Get(kItemMacrosNoItemText);
    std::string text = FillChecked(format, {item->name}).value_or(FillPlaceholders(format, {item->name}));
    if (text.size() > 511) text.resize(511);
    Notices::Post(text, Notices::Style::kOnScreen);
}

void ItemMacros::Store(const std::vector<MacroDataUI*>& macros) {
    SaveGame& save = SaveGame::GetInstance();
    for (MacroDataUI* m : macros) {
        auto* item = dynamic_cast<ItemMacroUI*>(m);
        if (!item) continue;
        save.AddItemMacro(MacroRecordOf(*item, item->itemType, item->layoutKey, item->name));
    }
}

int64_t ItemMacros::GetCount(MacroDataUI* macro) {
    auto* item = dynamic_cast<ItemMacroUI*>(macro);
    if (!item) return 0;
    InventoryItemList& list = InventoryItemList::Instance();
    CriticalSectionLock held(list.GetLock());
    ItemEntry* carried = FirstOfKey(item->layoutKey);
    return carried ? carried->count : 0;
}

void ItemMacros::AddDefaults() {
    for (const DefaultMacro& d : kDefaults) {
        ItemMacroUI* macro = NewMacro(d.itemType, d.layoutKey, LocalizedTextTable::Get(d.nameText));
        macro->key.Set(d.key, false, false, false);
        MacroBook::Add(macro, macro->name, this, false);
    }
}

void ItemMacros::Load() {
    SaveGame& save = SaveGame::GetInstance();
    if (save.ItemMacroCount() == 0 && save.SpellMacroCount() == 0 && save.SkillMacroCount() == 0) {
        AddDefaults();
        return;
    }
    for (size_t i = 0; i < save.ItemMacroCount(); ++i) {
        const std::optional<MacroSaveRecord> r = save.GetItemMacro(i);
        if (!r) continue;
        const auto type = static_cast<uint16_t>(r->iconId), key = static_cast<uint16_t>(r->sourceId);
        if (type == 0 || key == 0) continue;
        ItemMacroUI* macro = NewMacro(type, key, "");
        macro->name = RestoreMacroRecord(*macro, *r);
        MacroBook::Add(macro, macro->name, this, false);
    }
}

void ItemMacros::MakeMacroOfDragged() {
    auto* control = dynamic_cast<ItemUI*>(UiDrag::GetItem());
    ItemEntry* item = control ? control->GetItem() : nullptr;
    if (!item) {
        Notices::Post(LocalizedTextTable::Get(kNothingDraggedText), Notices::Style::kLogOnly);
        InventoryActions::PlayItemSound(true);
        return;
    }
    itemdrag::ReturnDraggedItem(control);
    const bool hasIcon = smallIconSource_ ? smallIconSource_(item->iconId) != nullptr : ItemIcons().Has(item->iconId);
    if (!hasIcon) {
        InventoryActions::PlayItemSound(true);
        return;
    }
    ItemMacroUI* macro = NewMacro(item->iconId, item->layoutKey, item->name);
    MacroBook::Add(macro, macro->name, this, true);
}
