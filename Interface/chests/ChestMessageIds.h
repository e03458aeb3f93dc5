// The ids of the server messages the chests family handles (the list chests; the grid chests'
// messages are decoded by the game flow).
#pragma once
#include <cstdint>

namespace listchestmsg {
constexpr uint16_t kPersonalContents = 220, kPersonalToggle = 221, kPersonalHide = 222;
constexpr uint16_t kAccountContents = 308, kAccountToggle = 309, kAccountHide = 310;
constexpr uint16_t kGuildContents = 225, kGuildToggle = 223, kGuildHide = 224;
}  // namespace listchestmsg
