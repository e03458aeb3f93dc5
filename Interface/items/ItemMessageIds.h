// The ids of the server messages the items family handles. Each constant's comment says what its
// message does (scripts/message-index lists them in docs/messages.md).
#pragma once
#include <cstdint>

namespace trademsg {
// The trade between two players.
constexpr uint16_t kOffer = 111;       // the items of one side's offer in the trade window
constexpr uint16_t kInvitation = 116;  // another player asks for a trade
constexpr uint16_t kStates = 117;      // both sides' states of the trade (accepted or not)
constexpr uint16_t kCancelled = 118;   // the trade was cancelled: the trade window ends
constexpr uint16_t kBegin = 120;       // a trade begins with the named player: the trade window opens
constexpr uint16_t kCompleted = 121;   // the trade was completed: the trade window ends
// The merchant.
constexpr uint16_t kBuyList = 41;         // what the merchant sells, in the merchant window
constexpr uint16_t kSellList = 56;        // what the merchant buys of the carried items
constexpr uint16_t kShopList = 209;       // a shop's list with the funds (shop mode 2)
constexpr uint16_t kShopList3 = 265;      // a shop's list with the funds (shop mode 3)
constexpr uint16_t kShopList4 = 266;      // a shop's list with the funds (shop mode 4)
constexpr uint16_t kNamedShopList = 272;  // a named merchant's shop list with its tag and the funds (mode 5)
// The steal window.
constexpr uint16_t kStealList = 93;   // a target's items to steal one of: the steal window
constexpr uint16_t kStealClose = 94;  // closes the steal window
}  // namespace trademsg

namespace auctionmsg {
constexpr uint16_t kList = 140;  // the auctions to the auction house, which opens or closes when the flag says so
}  // namespace auctionmsg

// The own character's items and values (InventoryMessages.h).
namespace invmsg {
constexpr uint16_t kStatus = 43;     // the own values: life, mana, experience, armour, attributes, level, weight
constexpr uint16_t kGold = 53;       // the own gold (the inventory shows it)
constexpr uint16_t kItemName = 59;   // an item's name and colour, to the inventory, the trade or a chest
constexpr uint16_t kWeight = 92;     // the carried weight and its limit
constexpr uint16_t kItemInfo = 122;  // an item's information, answering the request (read under Global's lock)
constexpr uint16_t kItemList = 154;  // the carried items, with a ciphered payload: the inventory's items
}  // namespace invmsg

// The own character's equipment (EquipmentMessages.h).
namespace equipmsg {
constexpr uint16_t kEquipment = 19;  // the ranged-attack flag and the equipped items with their icons
}  // namespace equipmsg
