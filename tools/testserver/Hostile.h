// The test server's hostile mode: besides the normal world it sends well-framed server messages
// whose fields hold random values, for every message id the client's dispatcher handles, at a
// steady rate. The ids go round in a shuffled order, so that every id comes once in each round.
// A payload is a short run of random fields (8, 16 and 32 bits, and strings with a 16-bit
// length), their values leaning towards the ones that break readers: zero, one, small counts, the
// largest and the sign-bit values, and string lengths that claim more than follows. The messages
// that place the own character (1, 9, 13, 57) begin with a cell of the map in the first world:
// a placement off the map ends the connection by design. Everything follows the seed: the same
// seed sends the same messages in the same order.
#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "Network/VRKPacket.h"

namespace testhostile {

// The ids of the server messages the client's dispatcher handles, in increasing order.
const std::vector<uint16_t>& MessageIds();

class HostileMessages {
public:
    explicit HostileMessages(uint32_t seed, std::vector<uint16_t> ids = MessageIds());

    // The next message: the next id of the round, with random fields.
    VRKPacket Next();
    // A message of the given id with random fields.
    VRKPacket Make(uint16_t id);

private:
    uint32_t Random();
    uint32_t Below(uint32_t n) { return n ? Random() % n : 0; }
    uint32_t FieldValue(uint32_t bits);
    void Shuffle();

    std::mt19937 random_;
    std::vector<uint16_t> ids_;
    size_t next_ = 0;
};

// Paces the messages: `perSecond` a second from the first call of Due on, never more than one
// second's worth at once (a stalled loop does not send a burst).
class HostilePace {
public:
    explicit HostilePace(uint32_t perSecond) : perSecond_(perSecond) {}
    // How many messages are due at `nowMs`; counted as sent.
    uint32_t Due(uint64_t nowMs);
    // Stops the pace until the next Due (the world was left).
    void Pause() { started_ = false; }

private:
    uint32_t perSecond_;
    bool started_ = false;
    uint64_t startMs_ = 0;
    uint64_t sent_ = 0;
};

}  // namespace testhostile
