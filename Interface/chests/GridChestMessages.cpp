#include "Interface/chests/GridChestMessages.h"

#include "Interface/chests/V3_AccountChestDlg.h"
#include "Interface/chests/V3_ChestDlg.h"
#include "Interface/chests/V3_GuildChestDlg.h"
#include "Interface/items/InventoryMessages.h"
#include "Interface/items/V3_InvDlg.h"
#include "world/VRKPlayer.h"

namespace {

GridChestDlg& GridChestFor(ChestKind chest) {
    switch (chest) {
        case ChestKind::Account: return V3_AccountChestDlg::GetInstance();
        case ChestKind::Guild: return V3_GuildChestDlg::GetInstance();
        case ChestKind::Personal: break;
    }
    return V3_ChestDlg::GetInstance();
}

// The contents message: the carried weight first (the window shows it with the contents), then the
// chest's items.
void ApplyChestContents(ChestKind kind, VRKPacket& packet) {
    const ChestContents contents = DecodeChestContents(packet);
    VRKPlayer& p = VRKPlayer::Instance();
    VRKPlayer::Set(p.m_weight, contents.weight);
    VRKPlayer::Set(p.m_weightMax, contents.weightMax);
    GridChestFor(kind).SetItems(contents.items, contents.first, contents.second);
}

template <uint16_t Id>
void HandleGridChestMessage(VRKPacket& p) {
    HandleChestMessage(Id, p);
}
}  // namespace

ChestContents DecodeChestContents(VRKPacket& packet) {
    ChestContents c;
    c.weight = packet.Get16();
    c.weightMax = packet.Get16();
    c.first = packet.GetSigned32();
    c.second = packet.GetSigned32();
    const uint16_t count = packet.Get16();
    c.items.reserve(packet.CheckedCount(count, chestmsg::kItemWireBytes));
    for (uint16_t i = 0; i < count; ++i) {
        const ArrivingItem a = ReadItemFields(packet);
        if (a.id != 0) c.items.push_back(a);
    }
    return c;
}

bool HandleChestMessage(uint16_t id, VRKPacket& packet) {
    using namespace chestmsg;
    switch (id) {
        case kPersonalContents: ApplyChestContents(ChestKind::Personal, packet); return true;
        case kAccountContents: ApplyChestContents(ChestKind::Account, packet); return true;
        case kGuildContents: ApplyChestContents(ChestKind::Guild, packet); return true;
        case kPersonalToggle: GridChestFor(ChestKind::Personal).Toggle(); return true;
        case kAccountToggle: GridChestFor(ChestKind::Account).Toggle(); return true;
        case kGuildToggle: GridChestFor(ChestKind::Guild).Toggle(); return true;
        case kPersonalClose: GridChestFor(ChestKind::Personal).Hide(); return true;
        case kAccountClose: GridChestFor(ChestKind::Account).Hide(); return true;
        case kGuildClose: GridChestFor(ChestKind::Guild).Hide(); return true;
        default: return false;
    }
}

bool ApplyGridChestItemName(const ItemNameMessage& m) {
    for (ChestKind kind : {ChestKind::Personal, ChestKind::Account, ChestKind::Guild}) {
        GridChestDlg& chest = GridChestFor(kind);
        if (chest.Values().nameKind != m.kind) continue;
        if (!chest.SetItemName(m.id, m.name, m.colour)) V3_InvDlg::GetInstance().SetItemName(m.id, m.name, m.colour);
        return true;
    }
    return false;
}

void RegisterGridChestHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    using namespace chestmsg;
    registerHandler(kPersonalContents, &HandleGridChestMessage<kPersonalContents>);
    registerHandler(kAccountContents, &HandleGridChestMessage<kAccountContents>);
    registerHandler(kGuildContents, &HandleGridChestMessage<kGuildContents>);
    registerHandler(kPersonalToggle, &HandleGridChestMessage<kPersonalToggle>);
    registerHandler(kAccountToggle, &HandleGridChestMessage<kAccountToggle>);
    registerHandler(kGuildToggle, &HandleGridChestMessage<kGuildToggle>);
    registerHandler(kPersonalClose, &HandleGridChestMessage<kPersonalClose>);
    registerHandler(kAccountClose, &HandleGridChestMessage<kAccountClose>);
    registerHandler(kGuildClose, &HandleGridChestMessage<kGuildClose>);
}
