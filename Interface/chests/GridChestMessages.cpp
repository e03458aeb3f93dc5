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

template <size_t Index>
void HandleContents(VRKPacket& p) {
    HandleChestMessage(chestmsg::kChests[Index].contents, p);
}
template <size_t Index>
void HandleToggle(VRKPacket& p) {
    HandleChestMessage(chestmsg::kChests[Index].toggle, p);
}
template <size_t Index>
void HandleClose(VRKPacket& p) {
    HandleChestMessage(chestmsg::kChests[Index].close, p);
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
    for (const chestmsg::Ids& chest : chestmsg::kChests) {
        if (id == chest.contents) {
            const ChestContents contents = DecodeChestContents(packet);
            // The carried weight first: the window shows it with the contents.
            VRKPlayer& p = VRKPlayer::Instance();
            VRKPlayer::Set(p.m_weight, contents.weight);
            VRKPlayer::Set(p.m_weightMax, contents.weightMax);
            GridChestFor(chest.kind).SetItems(contents.items, contents.first, contents.second);
            return true;
        }
        if (id == chest.toggle) {
            GridChestFor(chest.kind).Toggle();
            return true;
        }
        if (id == chest.close) {
            GridChestFor(chest.kind).Hide();
            return true;
        }
    }
    return false;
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
    registerHandler(chestmsg::kChests[0].contents, &HandleContents<0>);
    registerHandler(chestmsg::kChests[1].contents, &HandleContents<1>);
    registerHandler(chestmsg::kChests[2].contents, &HandleContents<2>);
    registerHandler(chestmsg::kChests[0].toggle, &HandleToggle<0>);
    registerHandler(chestmsg::kChests[1].toggle, &HandleToggle<1>);
    registerHandler(chestmsg::kChests[2].toggle, &HandleToggle<2>);
    registerHandler(chestmsg::kChests[0].close, &HandleClose<0>);
    registerHandler(chestmsg::kChests[1].close, &HandleClose<1>);
    registerHandler(chestmsg::kChests[2].close, &HandleClose<2>);
}
