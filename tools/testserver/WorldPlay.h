// What the local test server plays in the world beyond its script and the world life: the short
// sword can be picked up (request 11: it leaves the ground, a line says so, and a while later it
// lies there again), the door opens and closes when used (request 23), and another player walks
// a round along the road near the arrival, saying a line now and then, and answers a name
// request (152) with its name. The seed picks where on its round the passer-by starts and the
// order of its lines; the same seed always plays the same.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Network/VRKPacket.h"
#include "tools/testserver/WorldLife.h"

namespace worldplay {
constexpr uint16_t kPickUp = 11, kUse = 23, kNameRequest = 152;
constexpr uint32_t kPasserbyId = 4001;
constexpr uint16_t kPasserbyType = 10012;
// Beats a picked-up sword stays away.
constexpr uint32_t kSwordAwayBeats = 40;
// The passer-by says a line every this many beats.
constexpr uint32_t kLineEveryBeats = 24;
}  // namespace worldplay

struct WorldPlayOptions {
    WorldLifeOptions life;
    uint32_t seed = 1;
    std::string passerbyName = "Mira";
};

class WorldPlay {
public:
    explicit WorldPlay(WorldPlayOptions options = {});

    // The replies to a request this play answers, or nothing when the request is not one of its
    // own (the script answers it then). Malformed requests get no reply.
    std::optional<std::vector<VRKPacket>> Handle(const VRKPacket& request);
    // The messages of world-life beat n (0 is the arrival).
    std::vector<VRKPacket> Beat(uint32_t beat);

    bool SwordOnGround() const { return swordAwayUntil_ == 0; }
    // The passer-by's cell at a beat.
    std::pair<int16_t, int16_t> PasserbyAt(uint32_t beat) const;
    // The line the passer-by says at its n-th saying.
    const std::string& PasserbyLine(uint32_t n) const;

private:
    WorldPlayOptions options_;
    uint32_t beat_ = 0;            // the last beat played
    uint32_t swordAwayUntil_ = 0;  // 0: on the ground
    bool doorOpen_ = false;
};
