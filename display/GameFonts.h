// The twelve game fonts the loader makes at start-up, numbered 0 to 11 in creation order, each
// from the description the font list enumerated for its face, sized, then given its handle:
//   0 "Verdana" 14 high, 6 wide, weight 400;  1 "Verdana" 13/5/400;  2 "Verdana" 13/6/400;
//   3 "Verdana" 14/6/400;  4 "Verdana" 15/6/400 (item information);  5 "Verdana" 17/5/600;
//   6 "QYX BrackwellV2" at its enumerated size times 23 / h;  7 "QYX BrackwellV2" 24/5/600;
//   8 "QYX BrackwellV2" 33/10/600 (zone banner);  9 "QYX BrackwellV2" 34/12/600;
//   10 "QYX BrackwellV2" 60/20/600;  11 "Verdana" at its enumerated size times 15 / h;
// where h is the height of "X" in "QYX BrackwellV2" at its enumerated size, so that font 6's "X"
// stands about 23 pixels tall and font 11 follows the same measure.
#pragma once
#include <array>
#include <cstddef>
#include <memory>

#include "display/TextFont.h"

inline constexpr size_t kGameFontCount = 12;
using GameFontSet = std::array<std::unique_ptr<TextFont>, kGameFontCount>;

// The fonts made from `list`'s descriptions (a face it lacks takes "System"'s), "X" measured in
// `dc`. When the measure gives no height, fonts 6 and 11 keep their enumerated size.
GameFontSet MakeGameFonts(FontList& list, qyx::platform::HDC dc);
