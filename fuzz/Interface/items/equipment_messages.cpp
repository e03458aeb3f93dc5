// Arbitrary bytes as the body of the equipment message (19): a short body must throw
// VRKPacketException and change no slot; a whole one fills or empties the 14 wire slots only,
// each filled slot holding the record's id.
#include <cstddef>
#include <cstdint>

#include "Interface/items/EquipmentMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ItemSlots equipmentFuzzSlots;
    VRKPacket packet(data, size);
    EquipmentMessage m;
    try {
        m = DecodeEquipment(packet);
    } catch (const VRKPacketException&) {
        return 0;
    }
    for (auto& slot : equipmentFuzzSlots) slot.reset();
    for (size_t i = 0; i < m.records.size(); ++i)
        ApplyEquipmentSlot(equipmentFuzzSlots, equipmsg::kEquipmentWireSlots[i], m.records[i]);
    for (size_t i = 0; i < m.records.size(); ++i) {
        const auto& entry = equipmentFuzzSlots[size_t(equipmsg::kEquipmentWireSlots[i])];
        if ((entry != nullptr) != (m.records[i].objectId != 0)) __builtin_trap();
        if (entry && entry->objectId != m.records[i].objectId) __builtin_trap();
    }
    for (int never : {5, 10, 13})
        if (equipmentFuzzSlots[size_t(never)]) __builtin_trap();
    return 0;
}
