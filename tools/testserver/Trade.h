// The test server's trade partner, merchant and robbed target. At the trade beat the passer-by
// Mira opens a trade (120) with her offer (111, side 1) and both states (117), a little before that
// the merchant shows his wares (41), and saying "trade" or "merchant" opens either again; at the steal beat (or on saying "steal") a sleeping thug's pockets open (93). It answers what the
// windows send: the own offer's adds and take-backs (112, 113, 119) with the new offer, the states
// (117: Mira follows the player; both confirmed completes the trade, 121), the cancel (118), an
// invitation (116: a new trade with Mira), the names of Mira's items (59 kind 3), the merchant
// deals (41 and 56 change the gold, 53) and the theft (93: the window closes, 94). Every request
// it handles is recorded.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Network/VRKPacket.h"

namespace testtrade {

constexpr uint32_t kDefaultTradeBeat = 50;  // half-second beats after the world entry (before the text prompt at 60)
// The merchant shows his wares a while before the trade (at beat 1 when the trade comes sooner):
// the trade window then opens in front of his and is seen on its own. Later windows would wait
// behind the text prompt of beat 60 until it is answered.
constexpr uint32_t kMerchantBeforeTrade = 16;
constexpr uint32_t kStealAfterTrade = 60;

class TradeDesk {
public:
    // tradeBeat 0: nothing is opened by the server.
    explicit TradeDesk(uint32_t tradeBeat = kDefaultTradeBeat) : tradeBeat_(tradeBeat) {}

    // What the server opens at a beat of the world's life.
    std::vector<VRKPacket> Beat(uint32_t beat);
    uint32_t MerchantBeat() const { return tradeBeat_ > kMerchantBeforeTrade ? tradeBeat_ - kMerchantBeforeTrade : 1; }
    // What a line the character said opens: "trade" a new trade with Mira, "merchant" the wares,
    // "steal" the sleeping thug's pockets.
    std::vector<VRKPacket> OpenBySaying(const std::string& line);
    // The replies to a request of these windows, or nothing when the request is not one of them
    // (59 of another kind is left to the inventory).
    std::optional<std::vector<VRKPacket>> Handle(const VRKPacket& message);

    const std::vector<uint16_t>& Received() const { return received_; }
    int64_t Gold() const { return gold_; }

    // The messages that open a trade with Mira: 120, her offer and both states.
    static std::vector<VRKPacket> OpenTrade();
    static VRKPacket BuyList();
    static VRKPacket StealList();

private:
    VRKPacket OwnOffer() const;

    uint32_t tradeBeat_;
    std::vector<uint16_t> received_;
    std::map<uint32_t, uint64_t> ownOffer_;  // item id: quantity offered
    int64_t gold_ = 1234567;                 // as the inventory's gold message says
};

}  // namespace testtrade
