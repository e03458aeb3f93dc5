// The English stand-in texts of the inventory, its item actions and macros, and the item
// information window.
#include "tools/demodata/DemoData.h"

namespace demodata {

void AddInventoryTexts(DemoTextTable& t) {
    t.Add({
        {866, "Inventory"},
        {1151, "Character"},
        {1152, "Inventory"},
        {1153, "Spells"},
        {1154, "Professions"},
        {1155, "Guild"},
        {1156, "Group"},
        {1157, "Macros"},
        {1158, "Options"},
        {1308, "Setup"},
        // The five attributes the inventory and the character sheet show, in their order (the
        // fourth attribute is never shown): one definition for both windows.
        {262, "Strength"},
        {263, "Endurance"},
        {264, "Agility"},
        {265, "Wisdom"},
        {266, "Intelligence"},
        {486, "Weight carried / limit"},
        {448, "Armour"},
        {450, "Gold"},
        {284, "Your items"},
        {280, "Drop an item here to drop it on the ground"},
        {281, "Drop an item here to destroy it"},
        {574, "Trade"},
        {449, "Drop an item here to make a macro of it"},
        {431, "Drag an item onto this button to make a macro of it."},
        {432, "You carry no %s."},
        {433, "You use %s, %d left."},
        {434, "Healing potion"},
        {435, "Remedy"},
        {436, "Mana potion"},
        {444, "Choose a target for the item you are already using first."},
        {505, "Take the item off before you drop it."},
        {506, "Take the item off before you destroy it."},
        {534, "You use %s."},
        {879, "How many do you want to destroy?"},
        {880, "Destroy them for good?"},
        {881, "How many do you want to drop?"},
        {927, "Yes"},
        {928, "No"},
        {930, "Requirements"},
        {931, "Strength"},
        {932, "Endurance"},
        {933, "Agility"},
        {934, "Wisdom"},
        {935, "Intelligence"},
        {936, "Weapon skill"},
        {937, "Damage"},
        {938, "Bonuses"},
        {1261, "Level"},
        {1263, "Attacks per second"},
        {1018, "Strength"},
        {1019, "Endurance"},
        {1020, "Agility"},
        {1021, "Intelligence"},
        {1022, "Wisdom"},
        {1028, "Fire resistance"},
        {1036, "Armour"},
        {1025, "Attack"},
    });
}

}  // namespace demodata
