// The rows of the options window: for each of the nine categories a header, then its option rows
// in the order shown, each with its label text, the value its check box shows and the action a
// click on the check box runs. The values that loading, Reset and Low CPU give an option live
// with the option itself (CharacterOptions' table); a row only names the option.
//
// Every action runs with the UI lock held (the options window's list event) and takes no arguments.
// What lies outside the interface (the map reload, the window mode, music, lights, links) is
// reached through OptionEffects, filled by the options module (OptionsModule.cpp) with the window
// mode the program's wiring gives it; an empty effect is skipped.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/CharacterOptions.h"

namespace options {

enum Category : int { kChat, kCombat, kDisplay, kInterface, kLegacy, kLogging, kMacro, kRadar, kVideo, kCategoryCount };

// The header's text is kHeaderText + category.
constexpr int kHeaderText = 1297;

// What a row's check box shows.
enum class Shows : uint8_t {
    Header,       // nothing: the category's title row
    Option,       // the option is on
    CompactLife,  // GRAPHIC/MIN_LIFE_DLG equals the row's number
    Windowed,     // qyx.ini SETTINGS/GAME_WINDOWED
    WindowedFs,   // qyx.ini SETTINGS/GAME_WINDOWED_FS
};

struct Row {
    int category;
    int label;  // text id
    Shows shows;
    CharacterOptions::Id option;  // for Option rows (and CompactLife: MIN_LIFE_DLG)
    uint8_t number;               // CompactLife: 1 small, 2 medium, 3 large
    void (*action)();             // never null
};

// The 96 rows, categories in order, each header first.
const std::vector<Row>& Catalogue();
// The rows of one category, header first; empty outside 0..8.
std::vector<Row> RowsOf(int category);
// The row's check box value, read now.
bool IsTicked(const Row& row);

// Outside effects of the rows and of the settings window.
struct OptionEffects {
    std::function<void()> reloadAroundPlayer;          // the map around the player is read again
    std::function<void(bool toggle)> applyWindowMode;  // full screen / windowed full screen / windowed
    std::function<void()> stopMusic;                   // music and ambience stop
    std::function<void()> updateMusic;                 // music and ambience of the player's place
    std::function<void()> applyVolumes;                // the players take the option volumes
    std::function<void()> loadLights;                  // the eleven light maps from BRIGHTNESS
    std::function<void()> updateLightLevel;            // called with the world-object lock held
    std::function<void(const std::string& address)> openLink;
};
void SetOptionEffects(OptionEffects effects);
const OptionEffects& Effects();
// Runs an effect when it is set.
void Run(const std::function<void()>& effect);

// The list-chest choice as the server learns it: 149 on, 148 off.
constexpr uint16_t kListChestOn = 149, kListChestOff = 148;

}  // namespace options
