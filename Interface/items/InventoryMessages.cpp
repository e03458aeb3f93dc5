#include "Interface/items/InventoryMessages.h"

#include <memory>
#include <mutex>

#include "Interface/items/V3_InvDlg.h"
#include "Interface/items/V3_TradeDlg.h"
#include "world/VRKPlayer.h"

namespace {

std::mutex g_inventoryHooksMutex;
std::shared_ptr<const InventoryMessageHooks> g_inventoryHooks = std::make_shared<const InventoryMessageHooks>();

// The hooks as they were when the message came; a handler keeps the set it started with.
std::shared_ptr<const InventoryMessageHooks> InventoryHooksNow() {
    std::lock_guard<std::mutex> hold(g_inventoryHooksMutex);
    return g_inventoryHooks;
}

void ApplyStatusToPlayer(const StatusMessage& m) {
    VRKPlayer& p = VRKPlayer::Instance();
    VRKPlayer::Set(p.m_health, m.life);
    VRKPlayer::Set(p.m_healthMax, m.lifeMax);
    VRKPlayer::Set(p.m_mana, m.mana);
    VRKPlayer::Set(p.m_manaMax, m.manaMax);
    VRKPlayer::Set(p.m_experience, static_cast<int64_t>(m.experience));
    VRKPlayer::Set(p.m_armorCurrent, m.armour);
    VRKPlayer::Set(p.m_armorBase, m.armourBase);
    for (size_t i = 0; i < m.attributeCurrent.size(); ++i) {
        VRKPlayer::Set(p.m_attributeCurrent[i + 1], m.attributeCurrent[i]);
        VRKPlayer::Set(p.m_attributeBase[i + 1], m.attributeBase[i]);
    }
    VRKPlayer::Set(p.m_weight, m.weight);
    VRKPlayer::Set(p.m_weightMax, m.weightMax);
    VRKPlayer::Set(p.m_freeStatPoints, m.statPoints);
    VRKPlayer::Set(p.m_level, m.level);
    VRKPlayer::Set(p.m_otherPoints, m.otherPoints);
    VRKPlayer::Set(p.m_alignment, m.alignment);
    VRKPlayer::Set(p.m_baseLifeMax, m.baseLifeMax);
    VRKPlayer::Set(p.m_baseManaMax, m.baseManaMax);
    VRKPlayer::Set(p.m_statusValue1, m.statusValue1);
    VRKPlayer::Set(p.m_statusValue2, m.statusValue2);
    VRKPlayer::Set(p.m_interactionPoints1, m.interactionPoints1);
    VRKPlayer::Set(p.m_interactionPoints2, m.interactionPoints2);
}

}  // namespace

void SetInventoryMessageHooks(InventoryMessageHooks hooks) {
    auto shared = std::make_shared<const InventoryMessageHooks>(std::move(hooks));
    std::lock_guard<std::mutex> hold(g_inventoryHooksMutex);
    g_inventoryHooks = std::move(shared);
}

InventoryMessageHooks GetInventoryMessageHooks() { return *InventoryHooksNow(); }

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
    std::vector<ArrivingItem> items;
    items.reserve(packet.CheckedCount(count, invmsg::kItemWireBytes));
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
    constexpr size_t kBonusBytes = 1 + 4 + 4;  // kind, extra, value
    const uint16_t count = p.Get16();
    d.bonuses.reserve(p.CheckedCount(count, kBonusBytes));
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
    const std::vector<ArrivingItem> items = DecodeItemList(packet);
    V3_InvDlg::GetInstance().ApplyItemList(items);
}

void HandleStatus(VRKPacket& packet) {
    const StatusMessage m = DecodeStatus(packet);
    ApplyStatusToPlayer(m);
    const std::shared_ptr<const InventoryMessageHooks> hooks = InventoryHooksNow();
    if (hooks->statusApplied) hooks->statusApplied();
    V3_InvDlg& inventory = V3_InvDlg::GetInstance();
    if (inventory.IsVisible()) inventory.Refresh();
}

void HandleGold(VRKPacket& packet) {
    const int64_t gold = packet.GetSigned64();
    VRKPlayer::Set(VRKPlayer::Instance().m_gold, gold);
    V3_InvDlg::GetInstance().UpdateGoldText();
}

void HandleWeight(VRKPacket& packet) {
    // The low 16 bits of each are kept.
    const auto weight = static_cast<uint16_t>(packet.Get32());
    const auto limit = static_cast<uint16_t>(packet.Get32());
    VRKPlayer& p = VRKPlayer::Instance();
    VRKPlayer::Set(p.m_weight, weight);
    VRKPlayer::Set(p.m_weightMax, limit);
    const std::shared_ptr<const InventoryMessageHooks> hooks = InventoryHooksNow();
    const bool sheetShowed = hooks->sheetWeight && hooks->sheetWeight();
    V3_InvDlg& inventory = V3_InvDlg::GetInstance();
    if (!sheetShowed && inventory.IsVisible()) inventory.UpdateWeightText();
    if (hooks->chestWeight) hooks->chestWeight();
}

void HandleItemName(VRKPacket& packet) {
    const ItemNameMessage m = DecodeItemName(packet);
    if (m.kind == V3_TradeDlg::kInventoryKind) {
        V3_InvDlg::GetInstance().SetItemName(m.id, m.name, m.colour);
    } else if (m.kind == V3_TradeDlg::kOwnKind || m.kind == V3_TradeDlg::kPartnerKind) {
        V3_TradeDlg::GetInstance().SetItemName(m.id, m.name, m.colour, m.kind);
    } else {
        const std::shared_ptr<const InventoryMessageHooks> hooks = InventoryHooksNow();
        if (hooks->otherKindName) hooks->otherKindName(m);
    }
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

void RegisterInventoryHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    registerHandler(invmsg::kItemList, &HandleItemList);
    registerHandler(invmsg::kStatus, &HandleStatus);
    registerHandler(invmsg::kGold, &HandleGold);
    registerHandler(invmsg::kWeight, &HandleWeight);
    registerHandler(invmsg::kItemName, &HandleItemName);
    registerHandler(invmsg::kItemInfo, &HandleItemInfo);
}
