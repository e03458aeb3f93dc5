#include "Interface/windowkit/WindowFonts.h"

#include "display/TextFont.h"
#include "platform/PortableText.h"

namespace {
namespace pt = qyx::platform;

struct Fonts {
    TextFont stats, messageLong, small, levelUp;
    TextFont crafting;  // Verdana 6 x 13, the ingredient lines
    InterfaceFonts pointers{
        .stats = &stats, .messageLong = &messageLong, .small = &small, .crafting = &crafting, .levelUp = &levelUp};
    bool made = false;
};
// Lives to the end of the process: the render thread may still draw with it until it is joined.
Fonts& TheFonts() {
    static auto* fonts = new Fonts;
    return *fonts;
}

}  // namespace

const InterfaceFonts& WindowFonts() { return TheFonts().pointers; }

void MakeWindowFonts() {
    Fonts& f = TheFonts();
    if (f.made) return;
    f.made = true;
    const struct {
        TextFont& font;
        pt::LOGFONTA face;
    } fonts[] = {
        {f.stats, pt::AntialiasedLogFont("Verdana", 14, 6, 400)},
        {f.messageLong, pt::AntialiasedLogFont("Verdana", 15, 6, 400)},
        {f.small, pt::AntialiasedLogFont("Verdana", 13, 5, 400)},
        {f.crafting, pt::AntialiasedLogFont("Verdana", 13, 6, 400)},
        {f.levelUp, pt::AntialiasedLogFont("QYX BrackwellV2", 24, 9, 600)},
    };
    for (const auto& font : fonts) {
        font.font.SetLogFont(font.face);
        font.font.CreateFontHandle();
    }
}
