// The English stand-in texts: every text the start-up, login, loading and character screens and
// the game flow show by number. A '_' marks the letter that works as the item's key.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "tools/demodata/DemoData.h"

namespace demodata {

void DemoTextTable::Add(int id, std::string text) {
    if (!texts_.emplace(id, std::move(text)).second)
        throw std::logic_error("demo text " + std::to_string(id) + " is written twice");
}

void DemoTextTable::Add(std::initializer_list<std::pair<int, std::string>> rows) {
    for (const auto& [id, text] : rows) Add(id, text);
}

namespace {
std::map<int, std::string> MakeTexts() {
    DemoTextTable t;
    t.Add({
        // Start-up, loading and version label.
        {1, "Loading the world..."},
        {9, "Version"},
        {154, "The display could not be started."},
        {393, "A program thread ended unexpectedly."},
        {394, "A program thread is still running."},
        {503, "The sound could not be started. Retry, or Cancel to play without sound."},
        {504, "No sound"},

        // Login and handshake: the login panel shows these on lines of at most 50 characters
        // in a large font, so they stay short.
        {82, "Connecting to the server..."},
        {83, "The login was not answered."},
        {84, "Could not connect to the server."},
        {405, "This account is already logged in."},
        {430, "The server did not answer."},
        {542, "This version is out of date."},
        {586, "OK"},
        {591, "Wrong account name or password."},
        {593, "Logged in. Loading account..."},

        // Character screens: menu, pages and titles.
        {2, "_Play"},
        {3, "_Introduction"},
        {5, "_Version notes"},
        {6, "_Quit"},
        {8, "_Options"},
        {49, "Password"},
        {159, "Connect"},
        {20, "_Next"},
        {21, "_Back"},
        {687, "Message of the Day"},
        {688, "Introduction"},
        {689, "Version Notes"},
        {711, "Press any key to return to the menu."},
        {45, "Welcome to Morvane, a world of old kingdoms, deep forests and forgotten ruins."},
        {46, "Create a character, choose how they began their life, and step out into the world."},
        {47, "Talk to the people you meet, trade, learn skills and band together with other players."},
        {92, "Move with the arrow keys or by clicking where you want to go."},
        {93, "Press Escape to go back, Enter to go on."},
        {736, "This is a local demonstration build running against the test server."},
        {755, "The texts and pictures are generated stand-ins for the game's own data."},
        {783, "Characters, worlds and messages come from the local test server."},
        {786, "Nothing you do here is kept on a real server."},
        {787, "Thank you for trying the client."},

        // Character list and deletion.
        {690, "Choose a Character"},
        {691, "Characters"},
        {693, "Delete a Character"},
        {4, "_Create"},
        {7, "_Delete"},
        {105, "_Enter"},
        {39, "Level"},
        {25, "Delete"},
        {26, "Cancel"},
        {1333, "Type the name to confirm:"},
        {692, "A deleted character cannot be brought back."},
        {103, "You have no character yet. Create one first."},

        // Character creation.
        {694, "Create a Character"},
        {695, "Choose the name other players will know you by."},
        {705, "Choose whether your character is a man or a woman."},
        {706, "Answer the questions: your answers shape your character's strengths."},
        {707, "Roll the dice until you like the statistics, then go on."},
        {696, "Character name:"},
        {697, "Name"},
        {698, "Gender"},
        {699, "Quiz"},
        {700, "Stats"},
        {701, "Finish"},
        {702, "Choose a gender"},
        {703, "Man"},
        {704, "Woman"},
        {178, "Man"},
        {179, "Woman"},
        {708, "Your statistics"},
        {710, "Roll again"},
        {31, "Strength"},
        {32, "Endurance"},
        {33, "Agility"},
        {35, "Wisdom"},
        {36, "Intelligence"},
        {37, "Luck"},
        {38, "Hit points"},
        {709, "Mana"},
        {499, "That name is already taken."},
        {521, "That name is not allowed."},
        {429, "The character could not be created."},
        {488, "That name is already taken."},
        {489, "The character could not be created:"},
        {490, "the account holds the most characters it may."},
        {491, "The character could not be created:"},
        {492, "the name is not allowed."},
        {493, "The character could not be created: the statistics are not valid."},
        {494, "The character could not be created: the server is busy. Try again later."},
        {495, "The character could not be created:"},
        {496, "the server refused it."},

        // Lost connection and session end.
        {98, "The connection to the server was lost (error %d, %d)."},
        {497, "The connection to the server was lost."},
        {498, "Close the program and log in again."},
        {500, "The server ended the connection."},

        // In the game.
        {86, "Level up!"},
        {529, "You say: "},
        {558, "Screenshot taken."},
        {63, "AC"},
        {842, "Auto-walk on."},
        {843, "Auto-walk off."},
        {848, "HP"},
        {849, "MP"},
        {1062, "Restore"},
        {1331, "WASD movement on."},
        {1332, "WASD movement off."},
        {1364, "Chat typing on."},
        {1365, "Chat typing off."},

        // The chat window and the emote picker.
        {297, "The chat channels and who is in them."},
        {316, "Click a channel to see its users, double-click to change its colour."},
        {317, "Click a user to choose them, double-click to send them a page."},
        {844, "Chat"},
        {845, "Channels"},
        {846, "Name"},
        {847, "Title"},
        {1091, "Guild"},
        {527, "%d users"},
        {528, "1 user"},
        {851, "Channel name:"},
        {852, "Password:"},
        {853, "OK"},
        {854, "Cancel"},
        {461, "The name of the channel to join."},
        {462, "The channel's password, if it has one."},
        {738, "Accept"},
        {739, "Close without changes"},
        {1162, "Pages off"},
        {1163, "Pages on"},
        {1164, "Add"},
        {1165, "Leave"},
        {1195, "Request"},
        {1196, "A request needs at least 10 characters."},
        {1197, "Send"},
        {1252, "Guilds"},
        {1272, "ascending"},
        {1273, "descending"},
        {1274, "Sort"},
        {1219, "Emotes"},
        {357, "That key cannot be used for a shortcut."},
        {358, "That key is already in use."},
        {467, "Keep this key."},
        {468, "Close without choosing a key."},
        {940, "Clear"},
        {944, "World maps"},
    });

    // The eight creation questions (106 + 6q) and their five answers (107 + 6q + a).
    struct Question {
        const char* text;
        const char* answers[5];
    };
    static const Question questions[8] = {
        {"Where did you grow up?",
         {"In a busy port town.", "On a farm at the forest's edge.", "In a temple school.", "On the road with traders.",
          "In a mountain village."}},
        {"What did you do most as a child?",
         {"Wrestled and ran with the others.", "Read every book I found.", "Helped in the fields.",
          "Listened to travellers' stories.", "Climbed trees and rooftops."}},
        {"A stranger asks you for help. You...",
         {"help at once.", "ask what is in it for you.", "send them to the guard.", "help, but keep an eye on them.",
          "walk on."}},
        {"Which of these would you rather own?",
         {"A good sword.", "An old map.", "A book of spells.", "A fast horse.", "A lucky coin."}},
        {"How do you face danger?",
         {"Head on.", "With a plan.", "From a distance.", "With friends beside me.", "By avoiding it."}},
        {"What do others say of you?",
         {"That I am strong.", "That I am wise.", "That I am quick.", "That I am kind.", "That I am lucky."}},
        {"What do you want most from this life?", {"Glory.", "Knowledge.", "Riches.", "Friends.", "Adventure."}},
        {"How do you spend a free evening?",
         {"Training.", "Studying.", "At the tavern.", "Walking in the woods.", "Playing at dice."}},
    };
    for (int q = 0; q < 8; ++q) {
        t.Add(106 + 6 * q, questions[q].text);
        for (int a = 0; a < 5; ++a) t.Add(107 + 6 * q + a, questions[q].answers[a]);
    }
    AddInventoryTexts(t);
    AddHudTexts(t);
    AddChestTexts(t);
    AddListChestTexts(t);
    AddTradeTexts(t);
    AddSocialTexts(t);
    AddAuctionTexts(t);
    AddCharacterWindowTexts(t);
    AddCraftingQuestTexts(t);
    AddSkillSpellTexts(t);
    AddGuildTexts(t);
    AddTrainerWindowTexts(t);
    AddArenaTexts(t);
    AddOptionsTexts(t);
    return t.Take();
}
}  // namespace

const std::map<int, std::string>& EnglishTexts() {
    static const std::map<int, std::string> texts = MakeTexts();
    return texts;
}

std::string TranslationsJson() {
    nlohmann::ordered_json english = nlohmann::ordered_json::object();
    for (const auto& [id, text] : EnglishTexts()) english[std::to_string(id)] = text;
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    doc["en"] = english;
    nlohmann::ordered_json french = nlohmann::ordered_json::object();
    for (const auto& [id, text] : FrenchTexts()) french[std::to_string(id)] = text;
    doc["fr"] = french;
    return doc.dump(1) + "\n";
}

}  // namespace demodata
