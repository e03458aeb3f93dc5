#include "Interface/gm/GmPanelMessages.h"

#include "Network/VRKPacket.h"

namespace gmmsg {
namespace {

// The smallest record of each reply: what its fixed fields and empty texts take.
constexpr size_t kMinRequest = 4 + 3 * 2;
constexpr size_t kMinPosition = 2 + 3 * 2;
constexpr size_t kMinOption = 2 + 1;
constexpr size_t kMinEvent = 2 + 3 * 4;
constexpr size_t kMinName = 2 + 2;

}  // namespace

int PageOfNameReply(uint16_t id) { return (id >= kNpcs && id <= kFlags) ? 6 - (id - kNpcs) : 0; }

std::optional<std::vector<GmRequestEntry>> DecodeRequests(VRKPacket& packet) {
    try {
        std::vector<GmRequestEntry> out(packet.CheckedCount(packet.Get32(), kMinRequest));
        for (GmRequestEntry& r : out) {
            r.id = packet.GetSigned32();
            CopyToField(r.firstLine, sizeof r.firstLine, packet.GetString());
            CopyToField(r.secondLine, sizeof r.secondLine, packet.GetString());
            CopyToField(r.message, sizeof r.message, packet.GetString());
        }
        return out;
    } catch (const VRKPacketException&) {
        return std::nullopt;
    }
}

std::optional<std::vector<GmPlayerPosition>> DecodePositions(VRKPacket& packet) {
    try {
        std::vector<GmPlayerPosition> out(packet.CheckedCount(packet.Get16(), kMinPosition));
        for (GmPlayerPosition& p : out) {
            CopyToField(p.name, sizeof p.name, packet.GetString());
            p.x = packet.Get16();
            p.y = packet.Get16();
            p.world = packet.Get16();
        }
        return out;
    } catch (const VRKPacketException&) {
        return std::nullopt;
    }
}

std::optional<std::vector<GmOptionEntry>> DecodeOptions(VRKPacket& packet) {
    try {
        std::vector<GmOptionEntry> out(packet.CheckedCount(packet.Get32(), kMinOption));
        for (GmOptionEntry& o : out) {
            CopyToField(o.name, sizeof o.name, packet.GetString());
            o.state = packet.Get8();
        }
        return out;
    } catch (const VRKPacketException&) {
        return std::nullopt;
    }
}

std::optional<std::vector<GmEventEntry>> DecodeEvents(VRKPacket& packet) {
    try {
        std::vector<GmEventEntry> out(packet.CheckedCount(packet.Get32(), kMinEvent));
        for (GmEventEntry& e : out) {
            CopyToField(e.name, sizeof e.name, packet.GetString());
            e.flag = packet.GetSigned32();
            e.resetValue = packet.GetSigned32();
            e.state = packet.GetSigned32();
        }
        return out;
    } catch (const VRKPacketException&) {
        return std::nullopt;
    }
}

std::optional<NamePart> DecodeNamePart(VRKPacket& packet) {
    try {
        NamePart part;
        part.part = packet.Get32();
        part.partCount = packet.Get32();
        const uint32_t count = packet.Get32();
        packet.Get32();  // entries per part: only numbers the entries, which nothing uses
        part.items.resize(packet.CheckedCount(count, kMinName));
        for (V3_GMDlg::NameItem& item : part.items) {
            item.id = packet.Get16();
            item.name = packet.GetString();
        }
        return part;
    } catch (const VRKPacketException&) {
        return std::nullopt;
    }
}

}  // namespace gmmsg

void HandleGmRequestsMessage(VRKPacket& packet) {
    auto requests = gmmsg::DecodeRequests(packet);
    if (!requests) return;
    V3_GMDlg& panel = V3_GMDlg::GetInstance();
    panel.SetRequests(std::move(*requests));
    panel.ShowPage(true, V3_GMDlg::kRequestPage, 0);
}

void HandleGmPositionsMessage(VRKPacket& packet) {
    auto positions = gmmsg::DecodePositions(packet);
    if (!positions) return;
    V3_GMDlg::GetInstance().SetPlayerPositions(std::move(*positions));
}

void HandleGmOptionsMessage(VRKPacket& packet) {
    auto options = gmmsg::DecodeOptions(packet);
    if (!options) return;
    V3_GMDlg& panel = V3_GMDlg::GetInstance();
    panel.SetOptions(std::move(*options));
    panel.ShowPage(true, V3_GMDlg::kOptionPage, 0);
}

void HandleGmEventsMessage(VRKPacket& packet) {
    auto events = gmmsg::DecodeEvents(packet);
    if (!events) return;
    V3_GMDlg& panel = V3_GMDlg::GetInstance();
    panel.SetEvents(std::move(*events));
    panel.ShowPage(true, V3_GMDlg::kEventPage, 0);
}

void HandleGmNamesMessage(VRKPacket& packet) {
    const int page = gmmsg::PageOfNameReply(packet.PeekId());
    if (page == 0) return;
    auto part = gmmsg::DecodeNamePart(packet);
    if (!part) return;
    V3_GMDlg& panel = V3_GMDlg::GetInstance();
    if (panel.ReceiveNamePart(page, part->part, part->partCount, part->items)) panel.ShowPage(true, page, 0);
}

void RegisterGmPanelHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    if (!registerHandler) return;
    registerHandler(gmmsg::kRequests, &HandleGmRequestsMessage);
    registerHandler(gmmsg::kPositions, &HandleGmPositionsMessage);
    registerHandler(gmmsg::kOptions, &HandleGmOptionsMessage);
    registerHandler(gmmsg::kEvents, &HandleGmEventsMessage);
    registerHandler(gmmsg::kNpcs, &HandleGmNamesMessage);
    registerHandler(gmmsg::kSpells, &HandleGmNamesMessage);
    registerHandler(gmmsg::kMonsters, &HandleGmNamesMessage);
    registerHandler(gmmsg::kItems, &HandleGmNamesMessage);
    registerHandler(gmmsg::kSkins, &HandleGmNamesMessage);
    registerHandler(gmmsg::kFlags, &HandleGmNamesMessage);
}
