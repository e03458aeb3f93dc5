// The test server's list chests: a personal, an account and a guild chest whose contents go out
// as the list form's messages (names, categories and all). Saying "list chest", "account list
// chest" or "guild list chest" in the world (or the openListChest option at the world entry, which
// opens the personal one) opens that chest and sends its contents; the personal opening also sends
// the guild chest's contents. While a list chest is open its puts and takes are answered with its
// new contents, and the chest requests and item-information requests are recorded.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Network/VRKPacket.h"

namespace testlistchests {

class ListChestKeeper {
public:
    ListChestKeeper();
    // Opens the chest that the line names; "close chests" hides all three (222, 310, 224). Nothing
    // for another line; true when the line was one of these.
    bool OpenBySaying(const std::string& line, std::vector<VRKPacket>& replies);
    // 221 (the personal chest opens), 220 (its contents) and 225 (the guild chest's contents).
    void AppendOpening(std::vector<VRKPacket>& replies);
    // No list chest is open any more (another chest opened).
    void Close() { open_ = -1; }
    // While a list chest is open: records and answers its put and take with its contents, and
    // records 122 (left to others to answer). False when the request is left to others; the read
    // position is then unchanged.
    bool Answer(uint16_t id, VRKPacket& request, std::vector<VRKPacket>& replies);
    const std::vector<uint16_t>& Received() const { return received_; }

    struct Stack {
        std::string name;
        uint16_t type;
        uint32_t id;
        int64_t quantity;
        uint32_t category;
    };
    struct Chest {
        uint16_t contents, toggle, put, take, hide;
        int32_t capacity;
        std::vector<Stack> stacks;
    };
    const std::vector<Chest>& Chests() const { return chests_; }
    int OpenChest() const { return open_; }

private:
    VRKPacket Contents(const Chest& chest) const;
    void Open(int chest, std::vector<VRKPacket>& replies);

    std::vector<Chest> chests_;
    std::vector<uint16_t> received_;
    int open_ = -1;
};

}  // namespace testlistchests
