#include "game/ChestMessages.h"

#include <atomic>

#include "sprites/InventoryItems.h"

namespace {
std::atomic<ChestMessageTarget*> g_chestMessageTarget{nullptr};

ArrivingItem ReadChestItemFields(VRKPacket& packet) {
    ArrivingItem a;
    a.type = packet.Get16();
    a.id = packet.Get32();
    a.layoutKey = packet.Get16();
    a.quantity = packet.GetSigned64();
    a.charges = packet.GetSigned32();
    return a;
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

void SetChestMessageTarget(ChestMessageTarget* target) { g_chestMessageTarget = target; }
ChestMessageTarget* GetChestMessageTarget() { return g_chestMessageTarget.load(); }

ChestContents DecodeChestContents(VRKPacket& packet) {
    ChestContents c;
    c.weight = packet.Get16();
    c.weightMax = packet.Get16();
    c.first = packet.GetSigned32();
    c.second = packet.GetSigned32();
    const uint16_t count = packet.Get16();
    // The whole list must be there before anything is reserved or kept.
    if (packet.GetRemaining() / chestmsg::kItemWireBytes < count) throw VRKPacketException();
    c.items.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        const ArrivingItem a = ReadChestItemFields(packet);
        if (a.id != 0) c.items.push_back(a);
    }
    return c;
}

bool HandleChestMessage(uint16_t id, VRKPacket& packet) {
    for (const chestmsg::Ids& chest : chestmsg::kChests) {
        if (id == chest.contents) {
            const ChestContents contents = DecodeChestContents(packet);
            if (ChestMessageTarget* t = g_chestMessageTarget.load()) t->ApplyContents(chest.kind, contents);
            return true;
        }
        if (id == chest.toggle || id == chest.close) {
            if (ChestMessageTarget* t = g_chestMessageTarget.load()) {
                if (id == chest.toggle)
                    t->Toggle(chest.kind);
                else
                    t->Close(chest.kind);
            }
            return true;
        }
    }
    return false;
}

void RegisterChestMessageHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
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
