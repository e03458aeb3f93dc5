#include "tools/testserver/Party.h"

namespace {

void PutMember(VRKPacket& p, const partyplay::Member& m, uint16_t number, std::pair<uint8_t, uint8_t> bars,
               bool leader) {
    p.Put32(m.id).Put16(number).Put8(bars.first).Put8(bars.second).Put8(leader ? 1 : 0);
    p.Put16(uint32_t(m.name.size())).PutBytes(m.name);
}

// A walk up and down between `low` and `high` in steps of `step`, one step a call.
uint8_t Swing(uint32_t n, uint8_t low, uint8_t high, uint8_t step) {
    const uint32_t span = uint32_t(high - low) / step;
    const uint32_t at = n % (2 * span);
    return uint8_t(low + step * (at <= span ? at : 2 * span - at));
}

}  // namespace

std::pair<uint8_t, uint8_t> PartyMateBars(uint32_t beat) {
    const uint32_t n = beat < partyplay::kJoinBeat ? 0 : (beat - partyplay::kJoinBeat) / partyplay::kBarsEveryBeats;
    return {Swing(n, 30, 100, 10), Swing(n + 3, 20, 90, 10)};
}

std::vector<VRKPacket> PartyBeat(uint32_t beat, const partyplay::Member& own, const partyplay::Member& mate) {
    std::vector<VRKPacket> out;
    if (beat < partyplay::kJoinBeat || own.id == 0) return out;
    if (beat == partyplay::kJoinBeat) {
        VRKPacket p;
        p.Put16(76).Put8(0).Put16(2);
        PutMember(p, own, 1, {100, 100}, true);
        PutMember(p, mate, 2, PartyMateBars(beat), false);
        out.push_back(p);
        return out;
    }
    if ((beat - partyplay::kJoinBeat) % partyplay::kBarsEveryBeats == 0) {
        const auto [life, mana] = PartyMateBars(beat);
        VRKPacket p;
        p.Put16(87).Put32(mate.id).Put8(life).Put8(mana);
        out.push_back(p);
    }
    return out;
}
