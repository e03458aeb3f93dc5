// The test server's arena. Saying "arena" in the world (or entering it with --open-arena 1) runs a
// short arena flow: the arena list (180), the queue (231 with three players and 229 kind 1), and a
// few seconds later the match start (229 kind 2 with the scores, 232 with both teams, 226 with the
// flag notice and its progress). It answers the arena windows' requests: 180 with the list, 181
// with the states, 227 (join) with the queue and a match start a little later, 231 (show) and 232
// (refresh) with the match, and 228 (leave) with an empty queue and a zero time, which close the
// queue window and the score bar. It records the payload of every 228.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Network/VRKPacket.h"

namespace testarena {

constexpr uint32_t kKey1 = 1, kKey2 = 1;
constexpr uint64_t kMatchDelayMs = 6000;

class ArenaDesk {
public:
    // openAtEntry: the flow runs once as soon as the character is in the world.
    explicit ArenaDesk(bool openAtEntry = false) : openAtEntry_(openAtEntry) {}

    std::vector<VRKPacket> OpenBySaying(const std::string& line, uint64_t nowMs);
    // The flow's start at the entry and the match start once due; inWorld false stops the flow.
    std::vector<VRKPacket> Due(uint64_t nowMs, bool inWorld);
    // The replies to an arena request; nothing for any other request.
    std::optional<std::vector<VRKPacket>> Handle(const VRKPacket& message, uint64_t nowMs);

    const std::vector<std::vector<uint8_t>>& Left() const { return left_; }
    bool MatchPending() const { return matchAtMs_ != 0; }

    static VRKPacket List();
    static VRKPacket States();
    static VRKPacket Queue(bool empty);
    static VRKPacket QueueTime(int16_t minutes, int16_t seconds);
    static VRKPacket MatchTime();
    static VRKPacket Match();
    static VRKPacket Flag();

private:
    std::vector<VRKPacket> Start(uint64_t nowMs);

    bool openAtEntry_;
    bool opened_ = false;
    uint64_t matchAtMs_ = 0;  // 0: no match start pending
    std::vector<std::vector<uint8_t>> left_;
};

}  // namespace testarena
