// The ids of the server messages the chests family handles: the list chests' and the grid chests'.
// Each constant's comment says what its message does (scripts/message-index lists them in
// docs/messages.md).
#pragma once
#include <cstdint>

// The list chests (ListChestMessages.h): each chest's contents, its open-or-close and its hiding.
namespace listchestmsg {
constexpr uint16_t kPersonalContents = 220;  // the personal chest's contents and the carried weight, as a list
constexpr uint16_t kPersonalToggle = 221;    // opens or closes the personal chest's list
constexpr uint16_t kPersonalHide = 222;      // hides the personal chest's list
constexpr uint16_t kAccountContents = 308;   // the account chest's contents and the carried weight, as a list
constexpr uint16_t kAccountToggle = 309;     // opens or closes the account chest's list
constexpr uint16_t kAccountHide = 310;       // hides the account chest's list
constexpr uint16_t kGuildContents = 225;     // the guild chest's contents and the carried weight, as a list
constexpr uint16_t kGuildToggle = 223;       // opens or closes the guild chest's list
constexpr uint16_t kGuildHide = 224;         // hides the guild chest's list
}  // namespace listchestmsg

// The grid chests (GridChestMessages.h): each chest's contents, its open-or-close and its close.
namespace chestmsg {
constexpr uint16_t kPersonalContents = 106;  // the personal chest's items and the carried weight, in its grid
constexpr uint16_t kPersonalToggle = 109;    // opens or closes the personal chest's grid
constexpr uint16_t kPersonalClose = 110;     // closes the personal chest's grid
constexpr uint16_t kAccountContents = 303;   // the account chest's items and the carried weight, in its grid
constexpr uint16_t kAccountToggle = 306;     // opens or closes the account chest's grid
constexpr uint16_t kAccountClose = 307;      // closes the account chest's grid
constexpr uint16_t kGuildContents = 136;     // the guild chest's items and the carried weight, in its grid
constexpr uint16_t kGuildToggle = 134;       // opens or closes the guild chest's grid
constexpr uint16_t kGuildClose = 135;        // closes the guild chest's grid
}  // namespace chestmsg
