// What the client makes of the test server's equipment message (19): the message through the
// client's own handler, then the equipped slots in wire order and the ranged-attack flag.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "Interface/items/EquipmentMessages.h"
#include "Interface/items/V3_InvDlg.h"
#include "sprites/CV2Sprite.h"
#include "world/VRKPlayer.h"

struct WornEquipment {
    uint8_t ranged = 0;                                                // the flag as the handler kept it
    std::array<uint32_t, equipmsg::kEquipmentWireSlots.size()> ids{};  // 0: the slot is empty
    std::array<std::string, equipmsg::kEquipmentWireSlots.size()> names;
};

// `reply` is the whole message, its id first; the handler must read it to its end.
inline WornEquipment ClientEquipment(VRKPacket reply) {
    EXPECT_EQ(reply.PeekId(), 19);
    static CV2Sprite icon;
    V3_InvDlg& inventory = V3_InvDlg::GetInstance();
    inventory.SetIconSource([](uint16_t) { return &icon; });
    inventory.ApplyEquipment([](ItemSlots& slots) {
        for (auto& slot : slots) slot.reset();
    });
    reply.SetPosition(2);
    HandleEquipment(reply);
    EXPECT_EQ(reply.GetRemaining(), 0u);
    WornEquipment worn;
    worn.ranged = uint8_t(VRKPlayer::Get(VRKPlayer::Instance().m_rangedAttack));
    const ItemSlots& slots = EquippedItems::Instance().Slots();
    for (size_t i = 0; i < worn.ids.size(); ++i)
        if (const auto& entry = slots[size_t(equipmsg::kEquipmentWireSlots[i])]) {
            worn.ids[i] = entry->objectId;
            worn.names[i] = entry->name;
        }
    inventory.SetIconSource({});
    return worn;
}
