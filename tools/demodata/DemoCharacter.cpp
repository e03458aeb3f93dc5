// Stand-in pictures and English texts of the statistics and macro windows: the two sheet pages
// with the rows' icon columns, the small icons of the sheet, the page highlight, the macro list's
// selection, in the palette "Bright1" (1-64 blue, 65-128 gold, 129-192 teal, 193-254 grey; 0 shows
// what lies below).
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "tools/demodata/DemoData.h"
#include "tools/demodata/Pictograms.h"
#include "tools/demodata/WindowSheets.h"

namespace demodata {

namespace {
using spritewriter::SpriteSpec;

using namespace sheets;

// A square icon with a rim and a darker inside.
Sheet Icon(int w, int h, uint8_t rim, uint8_t inside) {
    Sheet p(w, h);
    p.Framed(0, 0, w, h, rim, inside);
    return p;
}

}  // namespace

std::vector<SpriteSpec> CharacterWindowSprites() {
    std::vector<SpriteSpec> s;
    // The sheet: the points, alignment and other points at the top, six rows of two columns, the
    // experience block and the buttons below; the power page the same with another tint.
    const std::initializer_list<std::array<int, 4>> sheet = {
        {38, 112, 160, 150}, {182, 112, 304, 150}, {323, 112, 446, 150}, {38, 178, 306, 396}, {310, 352, 576, 396}};
    AddWindow(s, "V3_StatBack8n", Panel(608, 455, sheet));
    Sheet powers = Panel(608, 455, sheet);
    powers.Fill(40, 180, 304, 394, Teal(6));
    s.push_back(SpriteOf("V3_StatBack8n2", powers, kColourKeyed));
    // The rows' icons, a picture in each box: on the statistics page strength, endurance, agility,
    // wisdom, intelligence and status on the left, armour, luck, life, mana, weight and status on
    // the right; on the power page the six elements, powers left and resistances right.
    using pictograms::Symbol;
    const std::array<Symbol, 12> statRows = {Symbol::kAxe,   Symbol::kMountain, Symbol::kBoot,   Symbol::kMoon,
                                             Symbol::kStar,  Symbol::kEye,      Symbol::kShield, Symbol::kRing,
                                             Symbol::kHeart, Symbol::kDrop,     Symbol::kBag,    Symbol::kScroll};
    const std::array<Symbol, 12> powerRows = {Symbol::kFlame, Symbol::kDrop,     Symbol::kWind,  Symbol::kMountain,
                                              Symbol::kSun,   Symbol::kMoon,     Symbol::kFlame, Symbol::kDrop,
                                              Symbol::kWind,  Symbol::kMountain, Symbol::kSun,   Symbol::kMoon};
    for (const auto& [name, tint, rows, colour] :
         {std::tuple{"V3_StatBackIconsn", Gold(20), statRows, Gold(58)},
          std::tuple{"V3_StatPuisBackIconsn", Teal(30), powerRows, Teal(58)}}) {
        Sheet column(176, 212);
        for (int k = 0; k < 6; ++k) {
            column.Framed(0, 36 * k + 2, 26, 36 * k + 30, tint, Blue(8));
            column.Framed(144, 36 * k + 2, 170, 36 * k + 30, tint, Blue(8));
            pictograms::Draw(column.px, column.w, 3, 36 * k + 6, 20, rows[size_t(k)], colour, Blue(2));
            pictograms::Draw(column.px, column.w, 147, 36 * k + 6, 20, rows[size_t(k) + 6], colour, Blue(2));
        }
        s.push_back(SpriteOf(name, column, kColourKeyed));
    }
    s.push_back(SpriteOf("V3_StatIconH", Icon(12, 15, Teal(50), Blue(20)), kColourKeyed));
    s.push_back(SpriteOf("V3_StatIconF", Icon(12, 15, Gold(50), Blue(20)), kColourKeyed));
    s.push_back(SpriteOf("V3_IconInterPoints", Icon(20, 22, Gold(60), Teal(20)), kColourKeyed));
    Sheet page(80, 20);
    page.Framed(0, 0, 80, 20, Gold(60), Blue(20));
    s.push_back(SpriteOf("V3_StatOngletSPR_H", page, kColourKeyed));
    // The macro window: the list with its headings, the delete button's place, the bar's slots.
    Sheet macros = Panel(608, 455, {{37, 94, 454, 352}, {469, 136, 565, 164}, {85, 360, 519, 396}});
    for (int j = 0; j < 12; ++j) macros.Framed(87 + 36 * j, 362, 121 + 36 * j, 394, Grey(30), Blue(6));
    AddWindow(s, "V3_MacroBack", macros);
    s.push_back(SpriteOf("V3_MacroIcon", Icon(24, 24, Gold(50), Teal(30)), kColourKeyed));
    Sheet patch(390, 38);
    patch.Fill(0, 0, 390, 38, Teal(12));
    s.push_back(SpriteOf("V3_MacroListPatch", patch, kColourKeyed));
    return s;
}

void AddCharacterWindowTexts(DemoTextTable& t) {
    t.Add({
        {712, "Character"},
        {859, "Macros"},
        {1159, "Stats"},
        {1160, "Powers"},
        {860, "Apply"},
        {295, "Spend the points shown"},
        {1225, "PvP"},
        {1216, "Role-play"},
        {792, "Player against player"},
        {748, "Role-play interaction"},
        {862, "Points"},
        {865, "Alignment"},
        {861, "Other points"},
        {1210, "Lv. "},  // the quest book draws it in a 47-pixel column, with a space of its own
        {1148, "Next level in"},
        {1149, "Experience"},
        {811, "Interaction points"},
        {812, "Interaction points"},
        {300, "Saintly"},
        {301, "Noble"},
        {302, "Good"},
        {303, "Kind"},
        {304, "Neutral"},
        {305, "Mean"},
        {306, "Wicked"},
        {307, "Evil"},
        {308, "Vile"},
        // The attribute rows' names (262 to 266) are the inventory's, in AddInventoryTexts.
        {581, "Status"},
        {445, "Armour"},
        {596, "Luck"},
        {286, "Life"},
        {287, "Mana"},
        {582, "Status"},
        {714, "Power 1"},
        {715, "Power 2"},
        {716, "Power 3"},
        {717, "Power 4"},
        {718, "Power 5"},
        {719, "Power 6"},
        {720, "Resistance 1"},
        {721, "Resistance 2"},
        {722, "Resistance 3"},
        {723, "Resistance 4"},
        {724, "Resistance 5"},
        {725, "Resistance 6"},
        {877, "Name"},
        {878, "Key"},
        {1166, "Delete"},
        {383, "Delete the selected macro"},
        {378, "Double-click a macro to bind a key; right-click a slot to place it"},
        {355, "There is already a macro named %s."},
        {356, "Macro %s added."},
        {359, "Select a macro first."},
        {941, "Press the keys of the macro"},
        {465, "The key combination"},
    });
}

}  // namespace demodata

namespace demodata {

std::vector<SpriteSpec> TrainerWindowSprites() {
    std::vector<SpriteSpec> s;
    // The appearance change window: the figure's place and the eight slots on the left, the skin
    // list, price and buttons on the right; the uniform-price form has one long list.
    const std::array<std::array<int, 4>, 8> slots = {{{137, 77, 192, 132},
                                                      {43, 132, 98, 214},
                                                      {229, 132, 284, 214},
                                                      {43, 223, 98, 305},
                                                      {229, 223, 284, 305},
                                                      {93, 314, 126, 357},
                                                      {136, 302, 191, 368},
                                                      {195, 314, 238, 357}}};
    Sheet perSkin = Panel(608, 455, {{302, 104, 569, 305}, {302, 324, 569, 391}, {48, 373, 295, 395}});
    Sheet uniform = Panel(608, 455, {{302, 104, 569, 371}, {48, 373, 295, 395}, {312, 373, 574, 395}});
    for (Sheet* p : {&perSkin, &uniform})
        for (const auto& r : slots) p->Framed(r[0], r[1], r[2], r[3], Gold(20), Blue(6));
    AddWindow(s, "V3_ReskinBg", perSkin);
    AddWindow(s, "V3_ReskinBgG", uniform);
    Sheet select(488, 20);
    select.Fill(0, 0, 488, 20, Teal(12));
    s.push_back(SpriteOf("V3_ReskinBgSel", select, kColourKeyed));
    // The trainers: the list with its headings and the panel of totals on the right.
    AddWindow(s, "V3_TrainBack", Panel(608, 455, {{38, 90, 446, 397}, {459, 100, 567, 335}}));
    AddWindow(s, "V3_TrailProfBack", Panel(608, 455, {{38, 90, 446, 397}, {458, 92, 567, 304}, {459, 314, 567, 355}}));
    s.push_back(SpriteOf("V3_TrainIcon", Icon(24, 24, Gold(50), Blue(30)), kColourKeyed));
    // "V3_ProfessionIcon", shared with the crafting window, comes with the crafting pictures.
    Sheet column(31, 208);
    for (int k = 0; k < 6; ++k) column.Framed(2, 35 * k + 2, 29, 35 * k + 29, Gold(40), Teal(10 + 6 * k));
    s.push_back(SpriteOf("V3_TrainProfIcons", column, kColourKeyed));
    return s;
}

void AddTrainerWindowTexts(DemoTextTable& t) {
    t.Add({
        {1189, "Reset"},
        {1356, "Back to what you wear"},
        {1357, "Pay and take the new looks"},
        {1358, "Click a worn item to see its looks"},
        {1359, "Nothing"},
        {75, "Cost"},
        // The status line names a clicked slot by its item kind (texts 1112 to 1124, the list
        // chests' tabs: DemoListChests.cpp).
        {1348, "Helmet"},
        {1349, "Armour"},
        {1350, "Cape"},
        {1351, "Right hand"},
        {1352, "Left hand"},
        {1353, "Gloves"},
        {1354, "Leggings"},
        {1355, "Boots"},
        {10241, "Emerald flask"},
        {10240, "Sapphire flask"},
        {10130, "Braided rope"},
        {924, "Train"},
        {921, "Learn"},
        {922, "Skill"},
        {923, "Value"},
        {957, "Points left"},
        {341, "The skill points still to spend"},
        {342, "Send the training"},
        {537, "This cannot be learned here."},
        {538, "You do not have enough points."},
        {539, "This skill cannot be trained here."},
        {540, "This skill is at its highest."},
        {607, "You cannot learn this yet."},
        {608, "You already know this."},
        {1071, "Professions"},
        {1078, "needs level"},
        {1079, "in the profession"},
        {1080, "Training"},
        {1213, "Gold left"},
    });
}

}  // namespace demodata
