// Stand-in pictures and English texts of the arena windows: the arena list, the match and queue
// windows with their list insets and row selections, the team flags, and the score bar with its
// flag progress, in the palette "Bright1" (1-64 blue, 65-128 gold, 129-192 teal, 193-254 grey; 0
// shows what lies below).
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

constexpr uint8_t kArenaGold = 105, kBlue = 11, kDarkBlue = 5, kRim = 213, kArenaTeal = 141, kWarm = 90;

using sheets::Block;
using sheets::Framed;
using sheets::Rect;

// A w x h panel with its mask: gold rim, a title strip up to titleRight (none for 0), darker
// insets (l, t, r, b), every rectangle inside the panel.
void ArenaAddPanel(std::vector<SpriteSpec>& out, const std::string& name, int w, int h, int titleRight,
                   std::initializer_list<std::array<int, 4>> insets) {
    std::vector<uint8_t> px(size_t(w) * h, 0);
    const int margin = h > 60 ? 8 : 0;
    Framed(px, w, margin, margin, w - margin, h - margin, kArenaGold, kBlue);
    if (titleRight > 20) Framed(px, w, 20, 20, titleRight, 57, kArenaGold, 17);
    for (const auto& r : insets) Framed(px, w, r[0], r[1], r[2], r[3], kRim, kDarkBlue);
    sheets::AddPicture(out, name, name + "Mask", w, h, std::move(px));
}

}  // namespace

std::vector<SpriteSpec> ArenaSprites() {
    std::vector<SpriteSpec> s;
    ArenaAddPanel(s, "InteractionPVPBack2", 780, 490, 760, {{36, 91, 397, 429}, {400, 91, 752, 392}});
    s.push_back(Block("InteractionPVPSelect2", 336, 20, kArenaTeal, 135));
    ArenaAddPanel(s, "Arene1PlayBack", 608, 404, 588, {{110, 94, 572, 201}, {110, 234, 572, 341}});
    s.push_back(Block("Arene1PlaySelect", 440, 20, kArenaTeal, 135));
    s.push_back(Block("Arene1PlayFlagBleu", 59, 95, kArenaGold, 30));
    s.push_back(Block("Arene1PlayFlagRed", 59, 95, kArenaGold, kWarm));
    ArenaAddPanel(s, "Arene1WaitBack", 316, 404, 296, {{37, 92, 279, 304}});
    s.push_back(Block("Arene1WaitSelect", 217, 20, kArenaTeal, 135));
    ArenaAddPanel(s, "V3_ArenePlayBack1", 212, 40, 0, {{70, 11, 192, 29}});
    s.push_back(Block("FlagTakeProgress", 118, 14, kArenaTeal, 150));
    return s;
}

void AddArenaTexts(DemoTextTable& t) {
    t.Add({
        {781, "Leave the arena"},
        {782, "Join the chosen arena"},
        {784, "Waiting for %s"},
        {785, "%s - round %d of %d"},
        {790, "Arena"},
        {791, "Arenas"},
        {794, "Watch the running match"},
        {795, "Watch"},
        {796, "Time"},
        {1220, "Players waiting"},
        {1221, "Player"},
        {1222, "Kills"},
        {1223, "Deaths"},
        {1224, "Flags"},
        {1226, "Choose an arena in the list first."},
        {1227, "Flag taken!"},
    });
}

}  // namespace demodata
