#include "tools/testserver/Trade.h"

#include <string>

#include "tools/testserver/MessageWriting.h"

namespace testtrade {
namespace {

using testserver::Message;
using testserver::PutString16;

struct Offered {
    uint16_t type;
    uint32_t id;
    int64_t quantity;
    const char* name;
    uint32_t colour;
};
const Offered kMiraOffers[] = {{120, 7001, 1, "Silver Ring", 0x00E0E0E0}, {241, 7002, 4, "Amber", 0x0000C0FF}};

struct Ware {
    uint16_t id;
    uint16_t icon;
    uint32_t price;
    bool useColour;
    const char* name;
    uint32_t colour;
};
const Ware kWares[] = {{301, 120, 50, true, "Iron Dagger", 0x00FFFFFF},
                       {302, 241, 12, true, "Healing Potion", 0x0000FF00},
                       {303, 130, 5000000, false, "Royal Crown", 0x0000D7FF}};

constexpr uint16_t kDefaultType = 241;

void PutItem(VRKPacket& p, uint16_t type, uint32_t id, int64_t quantity) {
    p.Put16(type).Put32(id).Put16(static_cast<uint16_t>(id)).Put64(static_cast<uint64_t>(quantity));
    p.Put32(0).Put8(0).Put8(0).Put8(0);
}

}  // namespace

std::vector<VRKPacket> TradeDesk::OpenTrade() {
    std::vector<VRKPacket> out;
    VRKPacket begin = Message(120);
    PutString16(begin, "Mira");
    out.push_back(std::move(begin));
    VRKPacket offer = Message(111);
    offer.Put8(1).Put16(static_cast<uint16_t>(std::size(kMiraOffers)));
    for (const Offered& o : kMiraOffers) PutItem(offer, o.type, o.id, o.quantity);
    out.push_back(std::move(offer));
    VRKPacket states = Message(117);
    states.Put16(0).Put16(0);
    out.push_back(std::move(states));
    return out;
}

VRKPacket TradeDesk::BuyList() {
    VRKPacket p = Message(41);
    p.Put16(static_cast<uint16_t>(std::size(kWares)));
    for (const Ware& w : kWares) {
        p.Put16(w.id).Put16(w.icon).Put32(w.price).Put8(w.useColour ? 1 : 0);
        PutString16(p, w.name);
        p.Put32(w.colour);
        PutString16(p, "");
    }
    return p;
}

VRKPacket TradeDesk::StealList() {
    VRKPacket p = Message(93);
    p.Put8(1).Put32(0);
    PutString16(p, "Sleeping Thug");
    const struct {
        uint16_t icon;
        uint32_t id;
        uint32_t quantity;
        const char* name;
    } pockets[] = {{241, 8001, 3, "Healing Potion"}, {120, 8002, 1, "Brass Key"}, {130, 8003, 25, "Copper Coin"}};
    p.Put16(static_cast<uint16_t>(std::size(pockets)));
    for (const auto& item : pockets) {
        p.Put16(item.icon).Put32(item.id).Put16(0).Put32(item.quantity);
        PutString16(p, item.name);
    }
    return p;
}

std::vector<VRKPacket> TradeDesk::Beat(uint32_t beat) {
    std::vector<VRKPacket> out;
    if (tradeBeat_ == 0) return out;
    if (beat == MerchantBeat()) out.push_back(BuyList());
    if (beat == tradeBeat_) {
        ownOffer_.clear();
        const std::vector<VRKPacket> trade = OpenTrade();
        out.insert(out.end(), trade.begin(), trade.end());
    } else if (beat == tradeBeat_ + kStealAfterTrade) {
        out.push_back(StealList());
    }
    return out;
}

std::vector<VRKPacket> TradeDesk::OpenBySaying(const std::string& line) {
    if (line == "trade") {
        ownOffer_.clear();
        return OpenTrade();
    }
    if (line == "merchant") return {BuyList()};
    if (line == "steal") return {StealList()};
    return {};
}

VRKPacket TradeDesk::OwnOffer() const {
    VRKPacket p = Message(111);
    p.Put8(0).Put16(static_cast<uint16_t>(ownOffer_.size()));
    for (const auto& [id, quantity] : ownOffer_) PutItem(p, kDefaultType, id, static_cast<int64_t>(quantity));
    return p;
}

std::optional<std::vector<VRKPacket>> TradeDesk::Handle(const VRKPacket& message) {
    VRKPacket request = message;
    request.SetPosition(0);
    std::vector<VRKPacket> replies;
    try {
        const uint16_t id = request.Get16();
        switch (id) {
            case 59: {  // kind, id: only the names of Mira's offer
                if (request.Get8() != 3) return std::nullopt;
                const uint32_t item = request.Get32();
                for (const Offered& o : kMiraOffers) {
                    if (o.id != item) continue;
                    VRKPacket r = Message(59);
                    r.Put8(3).Put32(item);
                    PutString16(r, o.name);
                    r.Put32(o.colour);
                    replies.push_back(std::move(r));
                }
                break;
            }
            case 112:
            case 113: {  // item id, quantity
                const uint32_t item = request.Get32();
                const uint64_t quantity = request.Get64();
                if (id == 112)
                    ownOffer_[item] += quantity;
                else if (auto found = ownOffer_.find(item); found != ownOffer_.end())
                    found->second = found->second > quantity ? found->second - quantity : 0;
                std::erase_if(ownOffer_, [](const auto& o) { return o.second == 0; });
                replies.push_back(OwnOffer());
                break;
            }
            case 119:
                ownOffer_.clear();
                replies.push_back(OwnOffer());
                break;
            case 117: {  // the requested own state: Mira follows; both confirmed ends the trade
                const uint16_t state = request.Get16();
                VRKPacket r = Message(117);
                r.Put16(state).Put16(state);
                replies.push_back(std::move(r));
                if (state == 2) {
                    replies.push_back(Message(121));
                    ownOffer_.clear();
                }
                break;
            }
            case 118:
                replies.push_back(Message(118));
                ownOffer_.clear();
                break;
            case 116:  // an invitation (or the answer to one): Mira trades
                request.Get32();
                request.Get16();
                request.Get16();
                ownOffer_.clear();
                replies = OpenTrade();
                break;
            case 41:
            case 56:
            case 209:
            case 265:
            case 266:
            case 272: {  // x, y, merchant; the shop tag of 272; the rows
                request.Get16();
                request.Get16();
                request.Get32();
                if (id == 272) request.Get16();
                const uint16_t count = request.Get16();
                int64_t sum = 0;
                for (uint16_t i = 0; i < count; ++i) {
                    const uint32_t item = id == 56 ? request.Get32() : request.Get16();
                    const uint32_t quantity = id == 56 ? request.Get32() : request.Get16();
                    for (const Ware& w : kWares)
                        if (w.id == item) sum += int64_t(w.price) * quantity;
                    if (id == 56) sum += int64_t(quantity) * 5;
                }
                if (id == 41 && sum <= gold_) gold_ -= sum;
                if (id == 56) gold_ += sum;
                if (id == 41 || id == 56) {
                    VRKPacket gold = Message(53);
                    gold.Put64(static_cast<uint64_t>(gold_));
                    replies.push_back(std::move(gold));
                }
                break;
            }
            case 93:  // the stolen item: the window closes
                request.Get32();
                replies.push_back(Message(94));
                break;
            default: return std::nullopt;
        }
        received_.push_back(id);
    } catch (const VRKPacketException&) {
        return std::vector<VRKPacket>{};
    }
    return replies;
}

}  // namespace testtrade
