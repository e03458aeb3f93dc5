// The English stand-in texts of the list chests (personal, account and guild): the sixteen tab
// captions and the search prompt.
#include "tools/demodata/DemoData.h"

namespace demodata {

void AddListChestTexts(std::map<int, std::string>& t) {
    const std::map<int, std::string> texts = {
        {1112, "Weapons"},
        {1113, "Potions"},
        {1114, "Armour"},
        {1115, "Shields"},
        {1116, "Helmets"},
        {1117, "Jewellery"},
        {1118, "Scrolls"},
        {1119, "Misc."},
        {1120, "Boots"},
        {1121, "Gloves"},
        {1122, "Materials"},
        {1123, "Resources"},
        {1124, "Tools"},
        {1185, "Quest"},
        {1125, "Other"},
        {1126, "Search"},
        {475, "Part of the item's name"},
    };
    for (const auto& [id, text] : texts) t.emplace(id, text);
}

}  // namespace demodata
