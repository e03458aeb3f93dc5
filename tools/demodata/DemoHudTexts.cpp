// The English stand-in texts of the main bar's questions, prompts and refusals, the active effects
// window and the party.
#include "tools/demodata/DemoData.h"

namespace demodata {

void AddHudTexts(DemoTextTable& t) {
    t.Add({
        {926, "Do you really want to leave the game?"},
        {1342, "Do you accept the offer?"},
        {1343, "The server asks you a question."},
        {100, "You have turned pages off."},
        {517, "That player does not take your pages."},
        {1373, "Reply target: %s -> %s (.r answers)"},
        {487, "You are on no channel."},
        {376, "You carry no item of that kind."},
        {442, " - time left: "},
        {531, "lasting"},
        {601, "d"},
        {942, "Your answer:"},
        {737, "The text the server asks for."},
        {1295, "The name the server asks for."},
        {1344, "Your message:"},
        {1345, "The message the server asks for."},
        {519, "Your party has ended."},
        {520, "You left the party."},
        {255, "Channel: click to page a player"},
        {256, "Speech: click to write to a channel"},
        {257, "Page: click to speak"},
        {258, "The player to page"},
        {259, "Type here; Enter sends"},
        {392, "Leave the game"},
        {726, "Open your windows"},
    });
}

}  // namespace demodata
