#include "game/InventoryMessages.h"

#include <atomic>

namespace {
std::atomic<InventoryMessageTarget*> g_inventoryMessageTarget{nullptr};
}

void SetInventoryMessageTarget(InventoryMessageTarget* target) { g_inventoryMessageTarget = target; }
InventoryMessageTarget* GetInventoryMessageTarget() { return g_inventoryMessageTarget.load(); }

ArrivingItem ReadItemFields(VRKPacket& packet) {
    ArrivingItem a;
    a.type = packet.Get16();
    a.id = packet.Get32();
    a.layoutKey = packet.Get16();
    a.quantity = packet.GetSigned64();
    a.charges = packet.GetSigned32();
    return a;
}

std::vector<ArrivingItem> DecodeItemList(VRKPacket& packet) {
    const uint16_t count = packet.Get16();
    // The whole list must be there before anything is reserved or kept.
    if (packet.GetRemaining() / invmsg::kItemWireBytes < count) throw VRKPacketException();
    std::vector<ArrivingItem> items;
    items.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        ArrivingItem a = ReadItemFields(packet);
        for (uint8_t& b : a.use) b = packet.Get8();
        if (a.id != 0) items.push_back(a);
    }
    return items;
}

StatusMessage DecodeStatus(VRKPacket& p) {
    StatusMessage m;
    m.life = p.Get32();
    m.lifeMax = p.Get32();
    m.mana = p.Get16();
    m.manaMax = p.Get16();
    const uint64_t high = p.Get32();
    m.experience = (high << 32) | p.Get32();
    m.armour = p.Get16();
    m.armourBase = p.Get16();
    for (uint16_t& v : m.attributeCurrent) v = p.Get16();
    m.statPoints = p.Get16();
    for (uint16_t& v : m.attributeBase) v = p.Get16();
    m.level = p.Get16();
    m.otherPoints = p.Get16();
    m.weight = p.Get16();
    m.weightMax = p.Get16();
    m.alignment = p.GetSigned16();
    m.baseLifeMax = p.Get16();
    m.baseManaMax = p.Get16();
    m.statusValue1 = p.Get16();
    m.statusValue2 = p.Get16();
    m.interactionPoints1 = p.Get32();
    m.interactionPoints2 = p.Get32();
    return m;
}

ItemNameMessage DecodeItemName(VRKPacket& p) {
    ItemNameMessage m;
    m.kind = p.Get8();
    m.id = p.Get32();
    m.name = p.GetString();
    m.colour = p.Get32();
    return m;
}

ItemInfoData DecodeItemInfo(VRKPacket& p) {
    ItemInfoData d;
    if (p.Get8() != 0) return d;
    d.name = p.GetString();
    d.colour = p.Get32();
    d.secondValue = p.Get16();
    d.plainRequirement = p.GetSigned16();
    d.flagByte = p.Get8();
    d.bonusBaseA = p.GetSigned16();
    d.bonusBaseB = p.GetSigned16();
    d.requirement2 = p.GetSigned16();
    d.damageMin = p.GetSigned32();
    d.damageMax = p.GetSigned32();
    d.attackDelay = p.GetSigned32();
    d.skillRequirement = p.GetSigned16();
    d.requirement1 = p.GetSigned16();
    d.requirement3 = p.GetSigned16();
    d.requirement4 = p.GetSigned16();
    d.requirement5 = p.GetSigned16();
    const uint16_t count = p.Get16();
    if (p.GetRemaining() / 9 < count) throw VRKPacketException();
    d.bonuses.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        ItemInfoBonus b;
        b.kind = p.GetSigned8();
        b.extra = p.Get32();
        b.value = p.GetSigned32();
        d.InsertBonus(b);
    }
    d.valid = true;
    return d;
}

void HandleItemList(VRKPacket& packet) {
    packet.SetPosition(0);
    packet.DecryptPayload();
    packet.SetPosition(2);
    std::vector<ArrivingItem> items = DecodeItemList(packet);
    if (InventoryMessageTarget* t = g_inventoryMessageTarget.load()) t->ApplyItemList(items);
}

void HandleStatus(VRKPacket& packet) {
    const StatusMessage m = DecodeStatus(packet);
    if (InventoryMessageTarget* t = g_inventoryMessageTarget.load()) t->ApplyStatus(m);
}

void HandleGold(VRKPacket& packet) {
    const int64_t gold = packet.GetSigned64();
    if (InventoryMessageTarget* t = g_inventoryMessageTarget.load()) t->ApplyGold(gold);
}

void HandleWeight(VRKPacket& packet) {
    const uint32_t weight = packet.Get32();
    const uint32_t limit = packet.Get32();
    if (InventoryMessageTarget* t = g_inventoryMessageTarget.load())
        t->ApplyWeight(static_cast<uint16_t>(weight), static_cast<uint16_t>(limit));
}

void HandleItemName(VRKPacket& packet) {
    const ItemNameMessage m = DecodeItemName(packet);
    if (InventoryMessageTarget* t = g_inventoryMessageTarget.load()) t->ApplyItemName(m);
}

void HandleItemInfo(VRKPacket& packet) {
    Global& global = Global::GetInstance();
    // Decoded before the record is touched: a cut message leaves the record cleared and not valid.
    global.Lock();
    global.ClearItemInfo();
    ItemInfoData decoded;
    try {
        decoded = DecodeItemInfo(packet);
    } catch (...) {
        global.Unlock();
        throw;
    }
    ItemInfoData& record = global.GetItemInfo();
    const uint32_t id = record.objectId;
    const uint8_t flag = record.askedFromList;
    if (decoded.valid) {
        record = std::move(decoded);
        record.objectId = id;
        record.askedFromList = flag;
    }
    global.Unlock();
}

void RegisterInventoryMessageHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    registerHandler(invmsg::kItemList, &HandleItemList);
    registerHandler(invmsg::kStatus, &HandleStatus);
    registerHandler(invmsg::kGold, &HandleGold);
    registerHandler(invmsg::kWeight, &HandleWeight);
    registerHandler(invmsg::kItemName, &HandleItemName);
    registerHandler(invmsg::kItemInfo, &HandleItemInfo);
}
