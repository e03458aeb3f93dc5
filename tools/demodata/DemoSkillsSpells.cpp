// Stand-in pictures and English texts of the skill list of the statistics window and of the spell
// book: the list's selection, the book's two pages with their signets, arrows and
// plus buttons, in the palette "Bright1" (1-64 blue, 65-128 gold, 129-192 teal, 193-254 grey; 0
// shows what lies below).
#include <map>
#include <string>
#include <vector>

#include "tools/demodata/DemoData.h"
#include "tools/demodata/WindowSheets.h"

namespace demodata {

namespace {
using spritewriter::SpriteSpec;
using namespace sheets;

Sheet Framed(int w, int h, uint8_t rim, uint8_t inside) {
    Sheet p(w, h);
    p.Framed(0, 0, w, h, rim, inside);
    return p;
}

// A small plus sign on a round-cornered square.
Sheet Plus(uint8_t rim, uint8_t inside) {
    Sheet p = Framed(20, 20, rim, inside);
    p.Fill(9, 4, 11, 16, rim);
    p.Fill(4, 9, 16, 11, rim);
    return p;
}

// An arrow pointing left or right.
Sheet SkillSpellArrow(bool right, uint8_t c) {
    Sheet p(27, 17);
    for (int x = 0; x < 27; ++x) {
        const int reach = right ? x / 2 : (26 - x) / 2;
        p.Fill(x, 8 - std::min(reach, 8), x + 1, 9 + std::min(reach, 8), c);
    }
    return p;
}

}  // namespace

std::vector<SpriteSpec> SkillSpellSprites() {
    std::vector<SpriteSpec> s;
    // The skill list's selected row (the numbered skill icons come with the trainer's pictures).
    Sheet band(220, 38);
    band.Fill(0, 0, 220, 38, Teal(10));
    s.push_back(SpriteOf("V3_StatSkillListSelect", band, kColourKeyed));

    // The spell book: an open book, five line insets per page, the signets' row above.
    Sheet book = Panel(608, 455, {});
    book.Framed(36, 128, 300, 368, Gold(24), Blue(6));
    book.Framed(306, 128, 570, 368, Gold(24), Blue(6));
    for (int i = 0; i < 5; ++i) {
        book.Framed(44, 133 + 47 * i, 270, 177 + 47 * i, Grey(16), Blue(8));
        book.Framed(312, 133 + 47 * i, 538, 177 + 47 * i, Grey(16), Blue(8));
    }
    AddWindow(s, "V3_SpellBack", book);
    s.push_back(SpriteOf("V3_SpellIcon", Framed(24, 24, Teal(50), Gold(30)), kColourKeyed));
    struct Signet {
        const char* normal;
        const char* hover;
        uint8_t tint;
    };
    const Signet signets[] = {
        {"V3_SignetFire_N", "V3_SignetFire_H", Gold(50)},   {"V3_SignetWater_N", "V3_SignetWater_H", Teal(50)},
        {"V3_SignetAir_N", "V3_SignetAir_H", Grey(50)},     {"V3_SignetTerre_N", "V3_SignetTerre_H", Gold(20)},
        {"V3_SignetLight_N", "V3_SignetLight_H", Grey(60)}, {"V3_SignetNeutre_N", "V3_SignetNeutre_H", Blue(40)},
        {"V3_SignetDark_N", "V3_SignetDark_H", Blue(20)}};
    for (const Signet& g : signets) {
        s.push_back(SpriteOf(g.normal, Framed(32, 40, g.tint, Blue(10)), kColourKeyed));
        s.push_back(SpriteOf(g.hover, Framed(32, 40, g.tint, g.tint), kColourKeyed));
    }
    AddWindow(s, "V3_SignetBack", Framed(38, 49, Grey(20), Blue(6)));
    s.push_back(SpriteOf("V3_SpellLArrow_N", SkillSpellArrow(false, Gold(40)), kColourKeyed));
    s.push_back(SpriteOf("V3_SpellLArrow_H", SkillSpellArrow(false, Gold(60)), kColourKeyed));
    s.push_back(SpriteOf("V3_SpellRArrow_N", SkillSpellArrow(true, Gold(40)), kColourKeyed));
    s.push_back(SpriteOf("V3_SpellRArrow_H", SkillSpellArrow(true, Gold(60)), kColourKeyed));
    s.push_back(SpriteOf("V3_BtnPP_N", Plus(Gold(40), Blue(10)), kColourKeyed));
    s.push_back(SpriteOf("V3_BtnPP_D", Plus(Gold(60), Blue(4)), kColourKeyed));
    s.push_back(SpriteOf("V3_BtnPP_H", Plus(Gold(60), Blue(16)), kColourKeyed));
    return s;
}

void AddSkillSpellTexts(DemoTextTable& t) {
    t.Add({
        // The skill list.
        {296, "Your skills: click an icon to choose, double-click it to use"},
        {1150, "Macro"},
        {447, "Make a macro of the chosen skill"},
        {439, "You use %s."},
        {440, "This skill cannot be used that way."},
        {441, "Click the target of %s."},
        {351, "Choose a skill first."},
        {352, "This skill cannot become a macro."},
        {353, "You no longer have this skill."},
        // The spell book.
        {871, "Spell book"},
        {349, "Click to choose, double-click to cast"},
        {345, "Make a macro of this spell"},
        {346, "Previous page"},
        {347, "Next page"},
        {1169, "Flag"},
        {1170, "Time"},
        {1171, "Cost"},
        {1172, "Order"},
        {514, "Yes"},
        {515, "No"},
        {364, "%u min "},
        {365, "%u s"},
        {366, "Instant"},
        {367, "%u ms"},
        {507, "Fire"},
        {508, "Water"},
        {509, "Earth"},
        {510, "Air"},
        {511, "Light"},
        {512, "Neutral"},
        {513, "Dark"},
        {375, "There is no spell on this line."},
    });
}

}  // namespace demodata
