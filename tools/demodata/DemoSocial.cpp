// Stand-in pictures and English texts of the party window and the role-play group window: panels
// with insets where the lists and texts stand, the list markers, the life and role-play bars and
// the auto-share off mark, in the palette "Bright1" (1-64 blue, 65-128 gold, 129-192 teal, 193-254
// grey; 0 shows what lies below).
#include <map>
#include <string>
#include <vector>

#include "tools/demodata/DemoData.h"
#include "tools/demodata/WindowSheets.h"

namespace demodata {

using spritewriter::SpriteSpec;
using namespace sheets;

std::vector<SpriteSpec> SocialSprites() {
    std::vector<SpriteSpec> s;
    // The party window: the member list under its three headers.
    AddWindow(s, "V3_GroupeBack", Panel(608, 455, {{{128, 117, 482, 138}}, {{128, 145, 482, 326}}}));
    Sheet select(352, 20);
    select.Framed(0, 0, 352, 20, Teal(50), kClear);
    s.push_back(SpriteOf("V3_GroupeListSelect", select, kColourKeyed));
    Sheet back(105, 16);
    back.Framed(0, 0, 105, 16, Grey(30), Grey(5));
    s.push_back(SpriteOf("V3_GroupePVBack", back, kColourKeyed));
    Sheet life(105, 16);
    life.Framed(0, 0, 105, 16, Grey(30), Teal(45));
    s.push_back(SpriteOf("V3_GroupePV", life, kColourKeyed));
    // The off mark: a grey bar across the auto-share button.
    Sheet off(72, 24);
    for (int i = 0; i < 20; ++i) off.Fill(6 + 3 * i, 20 - i, 9 + 3 * i, 22 - i, Grey(50));
    s.push_back(SpriteOf("V3_Btn72x24_Off", off, kColourKeyed));

    // The role-play window: the number and bar, the group text, the players, the groups and the
    // clicked phrase.
    AddWindow(s, "InteractionRPBack",
              Panel(608, 455,
                    {{{84, 72, 192, 101}},
                     {{38, 113, 546, 141}},
                     {{36, 141, 228, 248}},
                     {{36, 257, 569, 363}},
                     {{38, 364, 546, 392}}}));
    Sheet rp(28, 32);
    rp.Framed(0, 0, 28, 32, Gold(50), Blue(20));
    rp.Fill(8, 8, 20, 24, Teal(55));
    s.push_back(SpriteOf("RPIconL", rp, kColourKeyed));
    Sheet bar(100, 11);
    bar.Framed(0, 0, 100, 11, Gold(40), Gold(60));
    s.push_back(SpriteOf("V3_RPBar", bar, kColourKeyed));
    Sheet player(168, 20);
    player.Framed(0, 0, 168, 20, Teal(50), kClear);
    s.push_back(SpriteOf("InteractionRPBackSelectPlayer", player, kColourKeyed));
    Sheet phrase(508, 20);
    phrase.Framed(0, 0, 508, 20, Teal(50), kClear);
    s.push_back(SpriteOf("InteractionRPBackSelectPhrase", phrase, kColourKeyed));
    return s;
}

void AddSocialTexts(DemoTextTable& t) {
    t.Add({
        {454, "The members of your party"},
        {501, "A member of your party"},
        {882, "Name"},
        {883, "Life"},
        {963, "Number"},
        {960, "Leave"},
        {961, "Expel"},
        {962, "Share"},
        {324, "Invite a player: click on him next"},
        {325, "Leave the party"},
        {326, "Expel the member you clicked in the list"},
        {327, "Share the loot among the party"},
        {354, "%s invites you into a party. Join?"},
        {523, "The loot is now shared."},
        {524, "The loot is no longer shared."},
        {765, "Role-play"},
        {774, "Your role-play standing"},
        {769, "Refresh"},
        {771, "Ask for the groups again"},
        {749, "Create"},
        {756, "Start a group of your own"},
        {750, "Join"},
        {757, "Ask to join the group you clicked"},
        {751, "Invite"},
        {766, "Invite a player into your group: click on him next"},
        {753, "Quit"},
        {759, "Leave your group"},
        {758, "End"},
        {760, "End your group"},
        {754, "Report"},
        {761, "Report the group you clicked"},
        {752, "Expel"},
        {762, "Expel the player you clicked"},
        {763, "Group"},
        {764, "Phrase"},
        {778, "Your group's phrase"},
        {779, "The players of your group"},
        {773, "The phrase of your group (20 characters at least)"},
        {1217, "A group's phrase needs 20 characters at least."},
        {767, "%s asks to join your group. Accept?"},
        {780, "%s invites you into a role-play group. Join?"},
    });
}

}  // namespace demodata
