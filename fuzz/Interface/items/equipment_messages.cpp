// Arbitrary bytes as the body of the equipment message (19), through the program's handler: a
// body cut short throws VRKPacketException; each record read whole before the cut fills or
// empties its wire slot (a filled slot holding the record's id), and the slots of the records
// after the cut and the three slots the message never names keep what they held.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Interface/items/EquipmentMessages.h"
#include "Interface/items/V3_InvDlg.h"

namespace {
// The id every slot holds before a message.
constexpr uint32_t kEquipmentFuzzHeld = 0xFEEDF00Du;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    V3_InvDlg& inventory = V3_InvDlg::GetInstance();
    static const bool equipmentFuzzIcons = [&inventory] {
        inventory.SetIconSource([](uint16_t) -> CV2Sprite* { return nullptr; });
        return true;
    }();
    (void)equipmentFuzzIcons;
    inventory.ApplyEquipment([](ItemSlots& all) {
        for (auto& slot : all) {
            slot = std::make_unique<ItemEntry>();
            slot->objectId = kEquipmentFuzzHeld;
        }
    });
    // The records that are whole in the body, read with the handler's own record reader.
    std::vector<EquipmentSlotRecord> whole;
    {
        VRKPacket probe(data, size);
        try {
            probe.Get8();
            while (whole.size() < equipmsg::kEquipmentWireSlots.size()) whole.push_back(DecodeEquipmentSlot(probe));
        } catch (const VRKPacketException&) {
        }
    }
    VRKPacket packet(data, size);
    bool cut = false;
    try {
        HandleEquipment(packet);
    } catch (const VRKPacketException&) {
        cut = true;
    }
    if (cut != (whole.size() < equipmsg::kEquipmentWireSlots.size())) __builtin_trap();
    const ItemSlots& slots = EquippedItems::Instance().Slots();
    for (size_t i = 0; i < equipmsg::kEquipmentWireSlots.size(); ++i) {
        const auto& entry = slots[size_t(equipmsg::kEquipmentWireSlots[i])];
        if (i < whole.size()) {
            if ((entry != nullptr) != (whole[i].objectId != 0)) __builtin_trap();
            if (entry && entry->objectId != whole[i].objectId) __builtin_trap();
        } else if (!entry || entry->objectId != kEquipmentFuzzHeld) {
            __builtin_trap();
        }
    }
    for (int never : {5, 10, 13})
        if (!slots[size_t(never)] || slots[size_t(never)]->objectId != kEquipmentFuzzHeld) __builtin_trap();
    return 0;
}
