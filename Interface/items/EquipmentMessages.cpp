#include "Interface/items/EquipmentMessages.h"

#include <memory>
#include <optional>
#include <vector>

#include "Interface/items/V3_InvDlg.h"
#include "world/VRKPlayer.h"

EquipmentSlotRecord DecodeEquipmentSlot(VRKPacket& p) {
    EquipmentSlotRecord r;
    r.objectId = p.Get32();
    r.iconId = p.Get16();
    r.layoutKey = p.Get16();
    r.value = p.Get16();
    r.value32 = p.Get32();
    r.name = p.GetString();
    r.unusedValue = p.Get32();
    return r;
}

void ApplyEquipmentSlot(EquipmentSlots& slots, int slot, const EquipmentSlotRecord& r,
                        CV2Sprite* (*iconFor)(uint16_t)) {
    if (slot < 0 || slot >= equipmsg::kEquipmentSlots) return;
    auto& entry = slots[static_cast<size_t>(slot)];
    if (r.objectId == 0) {
        entry.reset();
        return;
    }
    if (!entry) entry = std::make_unique<ItemEntry>();
    entry->gridColumn = -1;
    entry->gridRow = -1;
    entry->objectId = r.objectId;
    entry->iconId = r.iconId;
    entry->layoutKey = r.layoutKey;
    entry->name = r.name;
    entry->unusedValue = r.unusedValue;
    entry->icon = iconFor ? iconFor(r.iconId) : nullptr;
    entry->count = r.value;
    entry->charges = static_cast<int32_t>(r.value32);
    entry->state[0] = entry->state[1] = entry->state[2] = 0;
}

void HandleEquipment(VRKPacket& packet) {
    // The ranged-attack flag first: the cursor and the world actions read it.
    VRKPlayer::Set(VRKPlayer::Instance().m_rangedAttack, packet.Get8());
    // Then slot by slot: a record cut short leaves the slots before it updated and the rest as they
    // were, and the message fails as a short one.
    std::vector<EquipmentSlotRecord> records;
    std::optional<VRKPacketException> cut;
    try {
        while (records.size() < equipmsg::kEquipmentWireSlots.size()) records.push_back(DecodeEquipmentSlot(packet));
    } catch (const VRKPacketException& e) {
        cut = e;
    }
    if (!records.empty()) {
        V3_InvDlg& inventory = V3_InvDlg::GetInstance();
        inventory.ApplyEquipment([&](ItemSlots& slots) {
            for (size_t i = 0; i < records.size(); ++i) {
                const int slot = equipmsg::kEquipmentWireSlots[i];
                ApplyEquipmentSlot(slots, slot, records[i], nullptr);
                if (auto& entry = slots[size_t(slot)]) entry->icon = inventory.IconFor(records[i].iconId);
            }
        });
    }
    if (cut) throw *cut;
}

void RegisterEquipmentHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    registerHandler(equipmsg::kEquipment, &HandleEquipment);
}
