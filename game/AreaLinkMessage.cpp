#include "game/AreaLinkMessage.h"

#include "Network/VRKPacket.h"

namespace {
constexpr size_t kAreaLinkRecordBytes = 6 * 2;
}  // namespace

AreaLinkMessage DecodeAreaLinks(VRKPacket& packet) {
    AreaLinkMessage m;
    m.world = packet.Get16();
    const uint16_t count = packet.Get16();
    m.links.reserve(packet.CheckedCount(count, kAreaLinkRecordBytes));
    for (uint16_t i = 0; i < count; ++i) {
        AreaLink l;
        l.x = packet.Get16();
        l.y = packet.Get16();
        l.world = packet.Get16();
        l.extra1 = packet.Get16();
        l.extra2 = packet.Get16();
        l.extra3 = packet.Get16();
        m.links.push_back(l);
    }
    return m;
}

void HandleAreaLinks(VRKPacket& packet) {
    AreaLinkMessage m = DecodeAreaLinks(packet);
    Global::GetInstance().SetAreaLinks(m.world, std::move(m.links));
}
