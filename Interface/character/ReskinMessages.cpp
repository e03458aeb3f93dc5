#include "Interface/character/ReskinMessages.h"

#include <stdexcept>

#include "ui/RootBoxUI.h"
#include "Interface/windowkit/UiLock.h"

namespace reskinmsg {
namespace {
// The least bytes an offer takes: the skin id, and in the per-skin mode a cost and an entry count.
constexpr size_t kOfferBytes = 2, kPricedOfferBytes = 2 + 4 + 4;
// An entry: item id, the name's length, count.
constexpr size_t kEntryBytes = 2 + 2 + 4;
}  // namespace

std::optional<Opening> DecodeOpening(VRKPacket& packet) {
    try {
        Opening o;
        o.context = packet.GetString();
        o.uniform = packet.Get8() != 0;
        return o;
    } catch (const VRKPacketException&) {
        return std::nullopt;
    }
}

std::optional<Skins> DecodeSkins(VRKPacket& packet) {
    try {
        Skins s;
        s.offers.slot = packet.Get16();
        s.uniform = packet.Get8() != 0;
        if (s.uniform) {
            SkinEntry e;
            s.common.cost = packet.GetSigned32();
            e.itemId = packet.Get16();
            e.name = packet.GetString();
            e.count = packet.GetSigned32();
            s.common.entries.push_back(std::move(e));
        }
        const size_t n = packet.CheckedCount(packet.Get32(), s.uniform ? kOfferBytes : kPricedOfferBytes);
        for (size_t i = 0; i < n; ++i) {
            SkinOffer offer;
            offer.skinId = packet.Get16();
            if (!s.uniform) {
                offer.price.cost = packet.GetSigned32();
                const size_t entries = packet.CheckedCount(packet.Get32(), kEntryBytes);
                for (size_t k = 0; k < entries; ++k) {
                    SkinEntry e;
                    e.itemId = packet.Get16();
                    e.name = packet.GetString();
                    e.count = packet.GetSigned32();
                    offer.price.entries.push_back(std::move(e));
                }
            }
            s.offers.offers.push_back(std::move(offer));
        }
        return s;
    } catch (const VRKPacketException&) {
        return std::nullopt;
    }
}
}  // namespace reskinmsg

void HandleReskinOpenMessage(VRKPacket& packet) {
    if (auto o = reskinmsg::DecodeOpening(packet)) V3_Reskin::GetInstance().Toggle(o->context, o->uniform);
}

void HandleReskinSkinsMessage(VRKPacket& packet) {
    auto s = reskinmsg::DecodeSkins(packet);
    if (!s) return;
    V3_Reskin& w = V3_Reskin::GetInstance();
    // The offers change under the UI lock too, so a skin click never reads a half-filled list.
    CriticalSectionLock hold(InterfaceUiLock());
    w.SkinList() = std::move(s->offers);
    if (s->uniform) {
        const SkinEntry& e = s->common.entries.front();
        w.SetCost(s->common.cost, e.itemId, e.name, e.count);
    }
    w.SetSkins(s->uniform);
}

void HandleReskinCloseMessage(VRKPacket&) { V3_Reskin::GetInstance().Hide(); }

void RegisterReskinHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    registerHandler(V3_Reskin::kOpen, &HandleReskinOpenMessage);
    registerHandler(V3_Reskin::kSkins, &HandleReskinSkinsMessage);
    registerHandler(V3_Reskin::kClose, &HandleReskinCloseMessage);
}
