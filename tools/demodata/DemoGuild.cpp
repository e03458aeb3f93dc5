// Stand-in pictures and English texts of the guild window, its log and settings popups and the
// list of all guilds, in the palette "Bright1" (1-64 blue, 65-128 gold, 129-192 teal, 193-254
// grey; 0 shows what lies below).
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

constexpr uint8_t kGuildGold = 105, kGuildTeal = 141;

using sheets::Block;
using sheets::Framed;
using sheets::Rect;

// A w x h panel with its mask: gold rim, title strip, darker insets (l, t, r, b).
void GuildAddPanel(std::vector<SpriteSpec>& out, const std::string& name, const std::string& mask, int w, int h,
                   std::initializer_list<std::array<int, 4>> insets) {
    // The title strip has the outer rim's gold.
    sheets::AddPicture(out, name, mask, sheets::Panel(w, h, insets, kGuildGold));
}

}  // namespace

std::vector<SpriteSpec> GuildSprites() {
    std::vector<SpriteSpec> s;
    GuildAddPanel(s, "V3_GuildBack", "V3_GuildBackMask", 608, 455,
                  {{36, 96, 278, 311}, {284, 96, 479, 290}, {479, 96, 570, 206}, {36, 350, 488, 396}});
    GuildAddPanel(s, "V3_GuildLogBack", "V3_GuildLogBackMask", 780, 450, {{34, 90, 749, 391}});
    GuildAddPanel(s, "V3_GuildSettingsBack", "V3_GuildSettingsBackMask", 530, 390,
                  {{38, 86, 252, 112}, {380, 86, 494, 176}, {38, 186, 492, 338}});
    GuildAddPanel(s, "V3_GuildFamilyListBack", "V3_GuildFamilyListBackMask", 530, 450,
                  {{30, 88, 280, 304}, {288, 88, 480, 304}, {66, 314, 462, 422}});
    s.push_back(Block("V3_GuildIcon", 24, 24, kGuildGold, kGuildTeal));
    s.push_back(Block("V3_GuildListSelect", 218, 20, kGuildTeal, 135));
    s.push_back(Block("V3_GF_GListSelect", 226, 20, kGuildTeal, 135));
    return s;
}

void AddGuildTexts(DemoTextTable& t) {
    t.Add({
        {602, "Your guild: its members, ranks and settings"},
        {611, "Invite the next player you click"},
        {612, "Expel the selected member"},
        {614, "Change the guild note"},
        {615, "Show the guild log"},
        {618, "Leave the guild"},
        {616, "%s invites you to join the guild %s."},
        {813, "Change the guild description"},
        {814, "Show the guild settings"},
        {829, "Guilds"},
        {1092, "Rank"},
        {1093, "Do you really want to leave your guild?"},
        {1094, "Expel %s from the guild?"},
        {1096, "Permissions"},
        {1098, "Invite"},
        {1099, "Expel"},
        {1100, "Promote"},
        {1101, "Demote"},
        {1102, "Guild chest"},
        {1103, "Change the note"},
        {1104, "Edit ranks"},
        {1105, "Read the log"},
        {1106, "The guild note"},
        {1108, "Guild log"},
        {1109, "Date"},
        {1110, "Event"},
        {1161, "Settings"},
        {1179, "Invite"},
        {1180, "Leave"},
        {1181, "Expel"},
        {1182, "Edit"},
        {1183, "Log"},
        {1236, "Private guild"},
        {1237, "Play styles"},
        {1238, "Role-play"},
        {1239, "PvP"},
        {1240, "PvE"},
        {1241, "Description"},
        {1243, "Description"},
        {1251, "Size"},
    });
}

}  // namespace demodata
