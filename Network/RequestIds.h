// The ids of the requests that more than one area of the program sends, one name each. A request
// that a single family sends keeps its id beside that family's message ids.
#pragma once
#include <cstdint>

namespace request {
constexpr uint16_t kSkillList = 39;  // the own skills: the entry's step and the character sheet ask for them
constexpr uint16_t kItemName =
    59;  // an item's name, with its window's kind and its id: an item control, the inventory, trade, a chest
constexpr uint16_t kWorldView =
    60;  // the view of the place again: the walking's report, the entry's steps, the scrolling's refresh
constexpr uint16_t kItemList =
    154;  // the carried items: the inventory's refresh, a grid chest's opening, the end of a reload
}  // namespace request
