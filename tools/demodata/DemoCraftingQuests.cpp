// Stand-in pictures and English texts of the crafting window and the quest book: the window
// panels with their list insets, the list selections, in the palette "Bright1" (1-64 blue, 65-128
// gold, 129-192 teal, 193-254 grey; 0 shows what lies below).
#include <array>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "tools/demodata/DemoData.h"
#include "tools/demodata/WindowSheets.h"

namespace demodata {

namespace {
using spritewriter::SpriteSpec;

constexpr uint8_t kCraftingGold = 105, kCraftingTeal = 141;

using sheets::Block;
using sheets::Framed;
using sheets::Rect;

// A 608 x 455 panel with its mask: gold rim, title strip, darker insets (l, t, r, b).
void CraftingAddPanel(std::vector<SpriteSpec>& out, const std::string& name, const std::string& mask,
                      std::initializer_list<std::array<int, 4>> insets) {
    const int w = 608, h = 455;
    // The title strip has the outer rim's gold.
    sheets::AddPicture(out, name, mask, sheets::Panel(w, h, insets, kCraftingGold));
}

}  // namespace

std::vector<SpriteSpec> CraftingQuestSprites() {
    std::vector<SpriteSpec> s;
    CraftingAddPanel(s, "V3_ProfessionBack2", "V3_ProfessionBack2Mask",
                     {{36, 118, 176, 234}, {177, 94, 320, 235}, {329, 118, 568, 240}, {35, 243, 568, 392}});
    s.push_back(Block("V3_ProfessionIcon", 24, 24, kCraftingGold, kCraftingTeal));
    s.push_back(Block("V3_ProfessionSelect", 137, 18, kCraftingTeal, 135));
    s.push_back(Block("V3_ProfessionIngredientSelect2", 508, 20, kCraftingTeal, 135));
    const std::initializer_list<std::array<int, 4>> book = {{40, 100, 301, 390}, {306, 100, 564, 390}};
    CraftingAddPanel(s, "V3_QuestBookP1", "V3_QuestBookMask", book);
    CraftingAddPanel(s, "V3_QuestBookP2", "", book);
    CraftingAddPanel(s, "V3_QuestBookP3", "", {{40, 100, 301, 390}});
    s.push_back(Block("V3_QuestBookSelect", 236, 20, kCraftingTeal, 135));
    s.push_back(Block("V3_QuestBookP2Select", 234, 70, kCraftingTeal, 135));
    return s;
}

void AddCraftingQuestTexts(DemoTextTable& t) {
    t.Add({
        {603, "Professions"},
        {606, "Ingredients"},
        {261, "Your professions and recipes"},
        {1072, "Smithing"},
        {1073, "Tailoring"},
        {1074, "Alchemy"},
        {1075, "Cooking"},
        {1076, "Carpentry"},
        {1077, "Jewelling"},
        {1081, "Weapons and armour of metal"},
        {1082, "Clothes and bags"},
        {1083, "Potions"},
        {1084, "Food"},
        {1085, "Wooden goods"},
        {1086, "Rings and amulets"},
        {797, "Quests"},
        {798, "quests"},
        {799, "Quest book"},
        {800, "List"},
        {801, "Details"},
        {802, "Others"},
        {805, "quests"},
        {806, "entries"},
    });
}

}  // namespace demodata
