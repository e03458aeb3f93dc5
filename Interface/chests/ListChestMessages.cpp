#include "Interface/chests/ListChestMessages.h"

#include "Interface/chests/V3_AccountChestNewDlg.h"
#include "Interface/chests/V3_ChestNewDlg.h"
#include "Interface/chests/V3_GuildChestNewDlg.h"
#include "Network/VRKPacket.h"
#include "world/VRKPlayer.h"

ListChestContents DecodeListChestContents(VRKPacket& packet) {
    ListChestContents m;
    m.weight = packet.Get16();
    m.weightMax = packet.Get16();
    m.firstCount = packet.GetSigned32();
    m.secondCount = packet.GetSigned32();
    const uint16_t count = packet.Get16();
    m.entries.reserve(packet.CheckedCount(count, listchestmsg::kMinEntryBytes));
    for (uint16_t i = 0; i < count; ++i) {
        ChestListEntry e;
        e.name = packet.GetString();
        e.itemType = packet.Get16();
        e.itemId = packet.Get32();
        e.layoutKey = packet.Get16();
        e.quantity = packet.GetSigned64();
        e.charges = packet.GetSigned32();
        e.category = packet.Get32();
        m.entries.push_back(std::move(e));
    }
    return m;
}

void ApplyListChestContents(ListChestDlg& window, VRKPacket& packet) {
    const ListChestContents m = DecodeListChestContents(packet);
    VRKPlayer& p = VRKPlayer::Instance();
    VRKPlayer::Set(p.m_weight, m.weight);
    VRKPlayer::Set(p.m_weightMax, m.weightMax);
    window.SetItems(m.entries, m.firstCount, m.secondCount);
}

void HandlePersonalChestContents(VRKPacket& packet) { ApplyListChestContents(V3_ChestNewDlg::GetInstance(), packet); }
void HandleAccountChestContents(VRKPacket& packet) {
    ApplyListChestContents(V3_AccountChestNewDlg::GetInstance(), packet);
}
void HandleGuildChestContents(VRKPacket& packet) { ApplyListChestContents(V3_GuildChestNewDlg::GetInstance(), packet); }

void RegisterListChestHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    using namespace listchestmsg;
    registerHandler(kPersonalContents, &HandlePersonalChestContents);
    registerHandler(kAccountContents, &HandleAccountChestContents);
    registerHandler(kGuildContents, &HandleGuildChestContents);
    registerHandler(kPersonalToggle, [](VRKPacket&) { V3_ChestNewDlg::GetInstance().Toggle(); });
    registerHandler(kAccountToggle, [](VRKPacket&) { V3_AccountChestNewDlg::GetInstance().Toggle(); });
    registerHandler(kGuildToggle, [](VRKPacket&) { V3_GuildChestNewDlg::GetInstance().Toggle(); });
    registerHandler(kPersonalHide, [](VRKPacket&) { V3_ChestNewDlg::GetInstance().Hide(); });
    registerHandler(kAccountHide, [](VRKPacket&) { V3_AccountChestNewDlg::GetInstance().Hide(); });
    registerHandler(kGuildHide, [](VRKPacket&) { V3_GuildChestNewDlg::GetInstance().Hide(); });
}
