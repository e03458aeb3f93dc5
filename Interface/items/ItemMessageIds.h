// The ids of the server messages the items family handles.
#pragma once
#include <cstdint>

namespace trademsg {
constexpr uint16_t kOffer = 111, kInvitation = 116, kStates = 117, kCancelled = 118, kBegin = 120, kCompleted = 121;
constexpr uint16_t kBuyList = 41, kSellList = 56, kShopList = 209, kShopList3 = 265, kShopList4 = 266,
                   kNamedShopList = 272;
constexpr uint16_t kStealList = 93, kStealClose = 94;
}  // namespace trademsg

namespace auctionmsg {
constexpr uint16_t kList = 140;
}  // namespace auctionmsg

// The own character's items and values (InventoryMessages.h).
namespace invmsg {
constexpr uint16_t kStatus = 43;
constexpr uint16_t kGold = 53;
constexpr uint16_t kItemName = 59;
constexpr uint16_t kWeight = 92;
constexpr uint16_t kItemInfo = 122;
constexpr uint16_t kItemList = 154;
}  // namespace invmsg

// The own character's equipment (EquipmentMessages.h).
namespace equipmsg {
constexpr uint16_t kEquipment = 19;
}  // namespace equipmsg
