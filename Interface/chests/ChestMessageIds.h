// The ids of the server messages the chests family handles: the list chests' and the grid chests'.
#pragma once
#include <cstdint>

namespace listchestmsg {
constexpr uint16_t kPersonalContents = 220, kPersonalToggle = 221, kPersonalHide = 222;
constexpr uint16_t kAccountContents = 308, kAccountToggle = 309, kAccountHide = 310;
constexpr uint16_t kGuildContents = 225, kGuildToggle = 223, kGuildHide = 224;
}  // namespace listchestmsg

// The grid chests (GridChestMessages.h): each chest's contents, its open-or-close and its close.
namespace chestmsg {
constexpr uint16_t kPersonalContents = 106, kPersonalToggle = 109, kPersonalClose = 110;
constexpr uint16_t kAccountContents = 303, kAccountToggle = 306, kAccountClose = 307;
constexpr uint16_t kGuildContents = 136, kGuildToggle = 134, kGuildClose = 135;
}  // namespace chestmsg
