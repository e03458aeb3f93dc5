// The test server's auction house: a few auctions from other sellers and one of the character's
// own, sent as the auction list (140). Saying "auction" in the world (or the openAuction option at
// the world entry) sends the list with the open flag; a bid or a buy (142), a cancel (143) and a
// sale (141) change the auctions and send the list again without the flag; 144 is only noted.
// Every auction request is recorded, and so are the inventory's exchanges with the chests and the
// trade (107, 108, 113, 137, 304), which other parts of the server answer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Network/VRKPacket.h"

namespace testauction {

struct Auction {
    int32_t seller;
    std::string name;
    int32_t id;
    int64_t quantity;
    uint32_t secondsLeft;
    int64_t buyNow, start, highest;
    int32_t bidder;
    int32_t category;
    int32_t reference;
};

// The auctions on offer when the server starts.
std::vector<Auction> DemoAuctions();

class AuctionHouse {
public:
    AuctionHouse();
    // "auction": the list with the open flag. False for another line.
    bool OpenBySaying(const std::string& line, std::vector<VRKPacket>& replies);
    // The list with the open flag (the world entry's opening).
    void AppendOpening(std::vector<VRKPacket>& replies) const { replies.push_back(List(true)); }
    // Notes a request of the auction house or of the inventory's exchanges (other ids: nothing).
    void Note(uint16_t id);
    // Answers 141 to 144 (true); false for other ids, the read position unchanged.
    bool Answer(uint16_t id, VRKPacket& request, std::vector<VRKPacket>& replies);
    VRKPacket List(bool open) const;
    const std::vector<uint16_t>& Received() const { return received_; }
    const std::vector<Auction>& Auctions() const { return auctions_; }

private:
    std::vector<Auction> auctions_;
    std::vector<uint16_t> received_;
    int32_t nextId_ = 900;
};

}  // namespace testauction
