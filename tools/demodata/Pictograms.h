// Small pictures for the stand-in icons: an element, a weapon, a body part or a thing drawn as a
// filled shape in one colour with a dark rim, at any size, into 8-bit pixels in the palette
// "Bright1" (0 shows what lies below). The spell, effect, skill and item icons and the rows of the
// character sheet are made of them, so a window shows a picture where the game has one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace demodata::pictograms {

enum class Symbol : uint8_t {
    kNone,
    kFlame,
    kDrop,
    kWind,
    kMountain,
    kSun,
    kMoon,
    kStar,
    kSword,
    kTwoSwords,
    kShield,
    kArrowUp,
    kArrowDown,
    kCross,
    kBurst,
    kEye,
    kBag,
    kKey,
    kBow,
    kBottle,
    kRing,
    kBoot,
    kHeart,
    kScroll,
    kAxe,
    kTorch,
    kHelmet,
};

// Draws the symbol in the square (left, top, size) of pixels `width` wide: its inside in
// `colour`, a one-pixel rim in `rim` around it. Pixels outside the picture are not touched.
void Draw(std::vector<uint8_t>& px, int width, int left, int top, int size, Symbol symbol, uint8_t colour, uint8_t rim);

// An icon: a rounded tile (rim and face) with the symbol in its middle and, when given, a badge
// symbol in a dark disc at its lower right.
std::vector<uint8_t> Icon(int size, Symbol symbol, uint8_t colour, Symbol badge, uint8_t tileRim, uint8_t tileFace);

// What a catalogue icon's sprite name shows: the symbol, its badge and its colour ("64kSpellIcon"
// names by element and kind, "64kIcon" names by thing, the numbered skill names by skill); false
// for a name it does not know.
struct Look {
    Symbol symbol = Symbol::kNone;
    Symbol badge = Symbol::kNone;
    uint8_t colour = 0;
};
bool LookOf(const std::string& spriteName, Look& look);

}  // namespace demodata::pictograms
