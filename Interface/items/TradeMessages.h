// The server messages of the trade, merchant and steal windows. Each handler reads its whole
// message before a window changes: a message cut short throws the packet's exception and calls no
// setter. All fields are big-endian; a name is a u16 length and its bytes.
//  - 111: u8 side (0 own offer, 1 partner offer), then the carried-item records of 154 (u16
//    count; u16 type, u32 id, u16 layout key, s64 quantity, s32 charges, 3 use bytes). Items with
//    id 0 are dropped; another side is ignored.
//  - 116: the inviter's name, u32 id, u16 x, u16 y.
//  - 117: u16 own state, u16 partner state.
//  - 118, 121: no fields (cancelled, completed).
//  - 120: the partner's name.
//  - 41: u16 count; each u16 id, u16 icon, u32 price, u8 colour flag, name, u32 colour, note.
//  - 56: u16 count; each u32 id, u16 icon, u32 price, u32 available, name, u32 colour.
//  - 209, 265, 266: as 41, then u32 amount. 272: as 41, then u16 shop tag, the merchant's name,
//    u32 amount.
//  - 93: u8 steal allowed, u32 value, the target's name, u16 count; each u16 icon, u32 id, u16
//    second value, u32 quantity, name. 94: no fields.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Interface/items/V3_BuyDlg.h"
#include "Interface/items/V3_VolDlg.h"
#include "sprites/InventoryItems.h"
#include "Interface/items/ItemMessageIds.h"

class VRKPacket;

namespace trademsg {}  // namespace trademsg

struct TradeOfferMessage {
    uint8_t side = 0;
    std::vector<ArrivingItem> items;
};
struct TradeInvitationMessage {
    std::string name;
    uint32_t id = 0;
    uint16_t x = 0, y = 0;
};
struct ShopListMessage {
    std::vector<MerchantItem> items;
    uint16_t shopTag = 0;
    std::string merchantName;
    uint32_t amount = 0;
};
struct StealListMessage {
    bool allowed = false;
    uint32_t value = 0;
    std::string targetName;
    std::vector<StealItem> items;
};

// Decoders, the read position after the id.
TradeOfferMessage DecodeTradeOffer(VRKPacket& packet);
TradeInvitationMessage DecodeTradeInvitation(VRKPacket& packet);
std::vector<MerchantItem> DecodeBuyList(VRKPacket& packet);
std::vector<MerchantItem> DecodeSellList(VRKPacket& packet);
// 209, 265, 266 (`named` false) and 272 (`named` true).
ShopListMessage DecodeShopList(VRKPacket& packet, bool named);
StealListMessage DecodeStealList(VRKPacket& packet);

// The shop mode of a shop list message (2 to 5), -1 for another id.
int ShopModeOf(uint16_t id);
// Decodes the message of that id and calls its window's setter (ids not listed above do nothing).
void HandleTradeMessage(uint16_t id, VRKPacket& packet);
void RegisterTradeHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&)));
