// Item macros: a macro of the macro window that uses the first carried item of a layout key,
// made from an item dragged onto the inventory's macro button, kept in the character's macro file
// and given three defaults (F2 to F4) when the character has no macro at all.
#include <cstring>

#include "Interface/items/V3_InvDlg.h"
#include "Interface/windowkit/Notices.h"
#include "core/LocalizedTextTable.h"
#include "core/SaveGame.h"
#include "ui/GameIcons.h"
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
constexpr DefaultMacro kDefaults[V3_InvDlg::kDefaultMacroCount] = {
    {113, 241, 434, 40623}, {114, 240, 436, 40004}, {115, 244, 435, 40015}};

// The first carried item of the layout key; a placeholder of the saved grid layout (id 0) is no
// item yet.
ItemEntry* FirstOfKey(uint16_t key) {
    for (ItemEntry* e : InventoryItemList::Instance().Items())
        if (e->layoutKey == key && e->objectId != 0) return e;
    return nullptr;
}

}  // namespace

V3_InvDlg::ItemMacroUI* V3_InvDlg::NewMacro(uint16_t type, uint16_t layoutKey, const std::string& name) {
    auto* macro = new ItemMacroUI;
    macro->itemType = type;
    macro->layoutKey = layoutKey;
    macro->name = name;
    CV2Sprite* icon = smallIconSource_ ? smallIconSource_(type) : ItemIcons().Get(type);
    macro->SetExternalSprite(icon);
    if (icon) macro->SetRect(UIRect(0, 0, icon->GetWidth(), icon->GetHeight()));
    return macro;
}

void V3_InvDlg::ItemMacroEvent::Run(MacroDataUI* macro) {
    auto* item = dynamic_cast<ItemMacroUI*>(macro);
    if (!item) return;
    V3_InvDlg& window = V3_InvDlg::GetInstance();
    InventoryItemList& list = InventoryItemList::Instance();
    CriticalSectionLock held(list.GetLock());
    if (ItemEntry* carried = FirstOfKey(item->layoutKey)) {
        window.UseItem(nullptr, carried, false);
        return;
    }
    window.PlaySound(true);
    // The translator's text takes the name through the checked fill; one that does not fit it
    // still shows, its conversions filled as plain texts.
    const std::string format = LocalizedTextTable::Get(kItemMacrosNoItemText);
    std::string text = FillChecked(format, {item->name}).value_or(FillPlaceholders(format, {item->name}));
    if (text.size() > 511) text.resize(511);
    Notices::Post(text, true, false);
}

void V3_InvDlg::ItemMacroEvent::Store(const std::vector<MacroDataUI*>& macros) {
    SaveGame& save = SaveGame::GetInstance();
    for (MacroDataUI* m : macros) {
        auto* item = dynamic_cast<ItemMacroUI*>(m);
        if (!item) continue;
        save.AddItemMacro(MacroRecordOf(*item, item->itemType, item->layoutKey, item->name));
    }
}

int64_t V3_InvDlg::ItemMacroEvent::GetCount(MacroDataUI* macro) {
    auto* item = dynamic_cast<ItemMacroUI*>(macro);
    if (!item) return 0;
    InventoryItemList& list = InventoryItemList::Instance();
    CriticalSectionLock held(list.GetLock());
    ItemEntry* carried = FirstOfKey(item->layoutKey);
    return carried ? carried->count : 0;
}

void V3_InvDlg::ItemMacroEvent::AddDefaults() { V3_InvDlg::GetInstance().BuildItemMacros(); }

void V3_InvDlg::BuildItemMacros() {
    for (const DefaultMacro& d : kDefaults) {
        ItemMacroUI* macro = NewMacro(d.itemType, d.layoutKey, LocalizedTextTable::Get(d.nameText));
        macro->key.Set(d.key, false, false, false);
        MacroBook::Add(macro, macro->name, &macroEvent_, false);
    }
}

void V3_InvDlg::LoadItemMacros() {
    SaveGame& save = SaveGame::GetInstance();
    if (save.ItemMacroCount() == 0 && save.SpellMacroCount() == 0 && save.SkillMacroCount() == 0) {
        BuildItemMacros();
        return;
    }
    for (size_t i = 0; i < save.ItemMacroCount(); ++i) {
        const std::optional<MacroSaveRecord> r = save.GetItemMacro(i);
        if (!r) continue;
        const auto type = static_cast<uint16_t>(r->iconId), key = static_cast<uint16_t>(r->sourceId);
        if (type == 0 || key == 0) continue;
        ItemMacroUI* macro = NewMacro(type, key, "");
        macro->name = RestoreMacroRecord(*macro, *r);
        MacroBook::Add(macro, macro->name, &macroEvent_, false);
    }
}

void V3_InvDlg::MakeMacroOfDragged() {
    auto* control = dynamic_cast<ItemUI*>(UiDrag::GetItem());
    ItemEntry* item = control ? control->GetItem() : nullptr;
    if (!item) {
        Notices::Post(LocalizedTextTable::Get(kNothingDraggedText), false, false);
        PlaySound(true);
        return;
    }
    ReturnDraggedItem(control);
    const bool hasIcon = smallIconSource_ ? smallIconSource_(item->iconId) != nullptr : ItemIcons().Has(item->iconId);
    if (!hasIcon) {
        PlaySound(true);
        return;
    }
    ItemMacroUI* macro = NewMacro(item->iconId, item->layoutKey, item->name);
    MacroBook::Add(macro, macro->name, &macroEvent_, true);
}

void V3_InvDlg::MacroButtonEvent::LeftClicked() { static_cast<V3_InvDlg*>(GetOwner())->MakeMacroOfDragged(); }
