// The test server's storage chests: a personal, an account and a guild chest with a few items
// each. Saying "chest" in the world (or the openChest option at the world entry) opens the
// personal chest and sends its contents, the guild chest's contents and a name; "account chest"
// and "guild chest" open those two with their contents, and "close chests" closes all three. Puts
// and takes move stacks in and out of the chest and are answered with the chest's new contents
// and the carried weight they leave (92). The requests that concern the chests are recorded.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Network/VRKPacket.h"

namespace testchests {

class ChestKeeper {
public:
    ChestKeeper();
    // 109 (the personal chest opens), 106 (its contents), 136 (the guild chest's contents) and 59
    // (the name of the personal chest's first item).
    void AppendOpening(std::vector<VRKPacket>& replies) const;
    // "account chest": 306 and 303; "guild chest": 134 and 136; "close chests": 110, 307 and 135.
    // False (nothing appended) for any other line.
    bool OpenBySaying(const std::string& line, std::vector<VRKPacket>& replies) const;
    // Records 154, 59, 107, 108, 304, 305, 137 and 138; answers the puts and takes with the
    // chest's contents followed by the carried weight (92: what is put leaves the carried weight,
    // what is taken adds to it), and the names of the chests' kinds (1, 6, 4). False when the
    // request is left to others (the read position is then unchanged).
    bool Answer(uint16_t id, VRKPacket& request, std::vector<VRKPacket>& replies);
    const std::vector<uint16_t>& Received() const { return received_; }
    uint16_t Weight() const { return weight_; }

    struct Stack {
        uint16_t type;
        uint32_t id;
        uint16_t layoutKey;
        int64_t quantity;
        std::string name;
    };
    struct Chest {
        uint16_t contents, put, take, toggle, close;
        uint8_t nameKind;
        int32_t capacity;
        std::vector<Stack> stacks;
    };
    const std::vector<Chest>& Chests() const { return chests_; }

private:
    VRKPacket Contents(const Chest& chest) const;

    std::vector<Chest> chests_;
    std::vector<uint16_t> received_;
    uint16_t weight_;
};

}  // namespace testchests
