#include "display/GameFonts.h"

namespace {

constexpr const char* kGameTypeface = "QYX BrackwellV2";

// A font at a fixed size (scaleBy 0), or at its enumerated size times scaleBy over the height of
// "X" in the game's typeface at its enumerated size.
struct GameFontSpec {
    const char* face;
    int32_t height, width, weight;
    double scaleBy;
};
constexpr GameFontSpec kGameFontSpecs[kGameFontCount] = {
    {"Verdana", 14, 6, 400, 0},      {"Verdana", 13, 5, 400, 0},      {"Verdana", 13, 6, 400, 0},
    {"Verdana", 14, 6, 400, 0},      {"Verdana", 15, 6, 400, 0},      {"Verdana", 17, 5, 600, 0},
    {kGameTypeface, 0, 0, 0, 23.0},  {kGameTypeface, 24, 5, 600, 0},  {kGameTypeface, 33, 10, 600, 0},
    {kGameTypeface, 34, 12, 600, 0}, {kGameTypeface, 60, 20, 600, 0}, {"Verdana", 0, 0, 0, 15.0},
};

}  // namespace

GameFontSet MakeGameFonts(FontList& list, qyx::platform::HDC dc) {
    int32_t xHeight = 0;
    {
        const std::unique_ptr<TextFont> probe(list.CreateTextFont(kGameTypeface));
        probe->CreateFontHandle();
        xHeight = probe->GetLineHeight(dc);
    }
    GameFontSet fonts;
    for (size_t i = 0; i < kGameFontCount; ++i) {
        const GameFontSpec& spec = kGameFontSpecs[i];
        fonts[i].reset(list.CreateTextFont(spec.face));
        if (spec.scaleBy == 0)
            fonts[i]->SetSize(spec.width, spec.height, spec.weight);
        else if (xHeight > 0)
            fonts[i]->Scale(spec.scaleBy / xHeight);
        fonts[i]->CreateFontHandle();
    }
    return fonts;
}
