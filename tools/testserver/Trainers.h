// The test server's tailor and trainers. A little after the world entry the tailor opens the
// appearance change window (300); saying "reskin" opens it again, "train" brings the skill trainer's
// points (40), "learn" its skills and spells (55) and "professions" the profession trainer (204).
// It answers a slot's request for skins (301: per-skin prices, the head's at one common price),
// closes the window on Accept (302 back) and records every request of these windows, 156 included
// (which the inventory answers).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Network/VRKPacket.h"

namespace testtrainers {

constexpr uint32_t kReskinBeat = 26;  // half-second beats after the world entry

class TrainerDesk {
public:
    // reskinBeat 0: the tailor opens nothing by himself.
    explicit TrainerDesk(uint32_t reskinBeat = kReskinBeat) : reskinBeat_(reskinBeat) {}
    std::vector<VRKPacket> Beat(uint32_t beat) const;
    std::vector<VRKPacket> OpenBySaying(const std::string& line) const;
    // The replies to a request of these windows; nothing for any other request (156 is recorded
    // and left to the inventory).
    std::optional<std::vector<VRKPacket>> Handle(const VRKPacket& message);

    const std::vector<uint16_t>& Received() const { return received_; }
    // The (slot, skin) pairs of the last Accept.
    const std::vector<std::pair<uint16_t, uint16_t>>& Accepted() const { return accepted_; }

    static VRKPacket OpenReskin();
    static VRKPacket Skins(uint16_t slot);
    static VRKPacket PointList();
    static VRKPacket ChoiceList();
    static VRKPacket ProfessionList();

private:
    uint32_t reskinBeat_;
    std::vector<uint16_t> received_;
    std::vector<std::pair<uint16_t, uint16_t>> accepted_;
};

}  // namespace testtrainers
