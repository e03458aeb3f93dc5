// The English stand-in texts of the grid chests (personal, account and guild).
#include "tools/demodata/DemoData.h"

namespace demodata {

void AddChestTexts(DemoTextTable& t) {
    t.Add({
        {939, "Chest"},
        {972, "Account chest"},
        {1107, "Guild chest"},
        {559, "The chest's items: drop an item here to store it, double-click one to take it"},
        {1368, "Weight carried / limit"},
    });
}

}  // namespace demodata
