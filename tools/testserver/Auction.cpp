#include "tools/testserver/Auction.h"

#include <algorithm>

#include "tools/testserver/LoginScript.h"

namespace testauction {
namespace {

constexpr uint16_t kList = 140, kSell = 141, kBid = 142, kCancel = 143, kAsk = 144;
constexpr uint16_t kNoted[] = {107, 108, 113, 137, 304};

}  // namespace

AuctionHouse::AuctionHouse() : auctions_(DemoAuctions()) {}

VRKPacket AuctionHouse::List(bool open) const {
    VRKPacket p;
    p.Put16(kList).Put32(LoginScript::kOwnId).Put8(open ? 1 : 0).Put16(uint16_t(auctions_.size()));
    for (const Auction& a : auctions_) {
        p.Put32(uint32_t(a.seller)).Put16(uint16_t(a.name.size())).PutBytes(a.name);
        p.Put32(uint32_t(a.id)).Put64(uint64_t(a.quantity)).Put32(a.secondsLeft);
        p.Put64(uint64_t(a.buyNow)).Put64(uint64_t(a.start)).Put64(uint64_t(a.highest));
        p.Put32(uint32_t(a.bidder)).Put32(uint32_t(a.category)).Put32(uint32_t(a.reference));
    }
    return p;
}

bool AuctionHouse::OpenBySaying(const std::string& line, std::vector<VRKPacket>& replies) {
    if (line != "auction") return false;
    AppendOpening(replies);
    return true;
}

void AuctionHouse::Note(uint16_t id) {
    if ((id >= kSell && id <= kAsk) || std::find(std::begin(kNoted), std::end(kNoted), id) != std::end(kNoted))
        received_.push_back(id);
}

bool AuctionHouse::Answer(uint16_t id, VRKPacket& request, std::vector<VRKPacket>& replies) {
    if (id < kSell || id > kAsk) return false;
    const int32_t own = int32_t(LoginScript::kOwnId);
    auto find = [&](int32_t auction) {
        return std::find_if(auctions_.begin(), auctions_.end(), [&](const Auction& a) { return a.id == auction; });
    };
    switch (id) {
        case kSell: {
            const uint32_t item = request.Get32();
            const int64_t quantity = int64_t(request.Get64());
            const int64_t buyNow = int64_t(request.Get64());
            request.Get64();
            const int64_t start = int64_t(request.Get64());
            const int32_t days = int32_t(request.Get32());
            auctions_.push_back({own, "Item " + std::to_string(item), nextId_++, quantity,
                                 uint32_t(std::clamp(days, 0, 15)) * 86400u, buyNow, start, 0, 0, 0, 40});
            break;
        }
        case kBid: {
            const int32_t auction = int32_t(request.Get32());
            const uint8_t kind = request.Get8();
            const int64_t amount = int64_t(request.Get64());
            request.Get64();
            const int32_t reference = int32_t(request.Get32());
            auto it = find(auction);
            if (it == auctions_.end() || it->reference != reference) return true;
            if (kind == 1)
                auctions_.erase(it);
            else if (amount > it->highest) {
                it->highest = amount;
                it->bidder = own;
            }
            break;
        }
        case kCancel: {
            const int32_t auction = int32_t(request.Get32());
            const int32_t reference = int32_t(request.Get32());
            auto it = find(auction);
            if (it == auctions_.end() || it->reference != reference || it->seller != own) return true;
            auctions_.erase(it);
            break;
        }
        default: return true;  // 144: noted only
    }
    replies.push_back(List(false));
    return true;
}

}  // namespace testauction
