// The English stand-in texts of the list chests (personal, account and guild): the sixteen tab
// captions and the search prompt.
#include "tools/demodata/DemoData.h"

namespace demodata {

void AddListChestTexts(DemoTextTable& t) {
    t.Add({
        // The categories are the equipment slots the items go to (0 the body, 1 the feet, 2 the
        // hands, 3 the head, 4 the legs, 8 the right hand, 9 the left, 10 both, 15 the back) and
        // a few kinds of their own; the appearance window's status line names a slot by them too.
        {1112, "Armour"},
        {1113, "Leggings"},
        {1114, "Boots"},
        {1115, "Gloves"},
        {1116, "Helmets"},
        {1117, "Jewellery"},
        {1118, "Potions"},
        {1119, "Capes"},
        {1120, "Scrolls"},
        {1121, "Misc."},
        {1122, "Weapons"},
        {1123, "Shields"},
        {1124, "Two-handed"},
        {1185, "Quest"},
        {1125, "Other"},
        {1126, "Search"},
        {475, "Part of the item's name"},
    });
}

}  // namespace demodata
