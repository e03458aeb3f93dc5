#include "tools/testserver/Arena.h"

#include <iterator>

namespace testarena {
namespace {
constexpr uint16_t kList = 180, kStates = 181, kFlag = 226, kJoin = 227, kLeave = 228, kTime = 229, kShow = 231,
                   kMatch = 232;

VRKPacket& Text(VRKPacket& p, const std::string& s) { return p.Put16(uint32_t(s.size())).PutBytes(s); }

struct Player {
    uint32_t id;
    const char* name;
    int16_t team;
    int16_t kills, deaths, flags, points;
};
const Player kPlayers[] = {
    {0x00010001, "Ann", 1, 4, 1, 1, 120},  {0x00010002, "Mira", 1, 2, 2, 0, 80},  {0x00010003, "Bolt", 1, 1, 3, 0, 40},
    {0x00020001, "Grim", 2, 3, 2, 1, 110}, {0x00020002, "Sable", 2, 2, 1, 0, 70}, {0x00020003, "Rook", 2, 0, 4, 0, 10},
};
}  // namespace

VRKPacket ArenaDesk::List() {
    struct Arena {
        uint8_t key1, key2, active;
        const char* name;
        const char* text;
    };
    const Arena arenas[] = {
        {1, 1, 1, "Dune Ring",
         "Two teams of three fight over the flag in the middle of the ring. Carry it to your side "
         "to score; the team with the most points when the time runs out wins."},
        {1, 2, 1, "Crypt Pit", "A narrow pit under the old crypt. [:red:]No potions[/] are allowed."},
        {2, 1, 0, "Old Court", "Closed for repairs."},
    };
    VRKPacket p;
    p.Put16(kList).Put16(uint32_t(std::size(arenas)));
    for (const Arena& a : arenas) {
        p.Put8(a.key1).Put8(a.key2).Put8(a.active);
        Text(p, a.name);
        Text(p, a.text);
    }
    return p;
}

VRKPacket ArenaDesk::States() {
    VRKPacket p;
    p.Put16(kStates).Put16(3);
    p.Put8(1).Put8(1).Put16(10).Put16(30).Put8(20).Put8(4);  // open: 4 min. 20 sec. to the start
    p.Put8(1).Put8(2).Put16(20).Put16(50).Put8(5).Put8(12);  // running: 12 min. 5 sec. left
    p.Put8(0).Put8(0).Put16(0).Put16(0).Put8(0).Put8(0);     // closed
    return p;
}

VRKPacket ArenaDesk::Queue(bool empty) {
    VRKPacket p;
    p.Put16(kShow).Put32(kKey1).Put32(kKey2).Put16(0).Put16(45).Put16(1).Put16(3);
    if (empty) return p.Put16(0);
    p.Put16(3);
    for (int i = 0; i < 3; ++i) Text(p.Put32(kPlayers[i].id), kPlayers[i].name);
    return p;
}

VRKPacket ArenaDesk::QueueTime(int16_t minutes, int16_t seconds) {
    VRKPacket p;
    p.Put16(kTime).Put32(kKey1).Put8(1).Put32(kKey2).Put16(uint16_t(minutes)).Put16(uint16_t(seconds));
    return p;
}

VRKPacket ArenaDesk::MatchTime() {
    VRKPacket p;
    p.Put16(kTime).Put32(kKey1).Put8(2).Put32(kKey2).Put16(10).Put16(0).Put8(3).Put8(2);
    return p;
}

VRKPacket ArenaDesk::Match() {
    VRKPacket p;
    p.Put16(kMatch).Put32(kKey1).Put32(kKey2).Put16(9).Put16(58).Put8(1).Put16(1).Put16(3).Put16(3).Put16(2);
    p.Put16(uint32_t(std::size(kPlayers)));
    for (const Player& pl : kPlayers) {
        Text(p.Put32(pl.id), pl.name);
        p.Put16(uint16_t(pl.team)).Put16(uint16_t(pl.kills)).Put16(uint16_t(pl.deaths)).Put16(uint16_t(pl.flags));
        p.Put16(uint16_t(pl.points));
    }
    return p;
}

VRKPacket ArenaDesk::Flag() {
    VRKPacket p;
    p.Put16(kFlag).Put8(40).Put8(1);
    return p;
}

std::vector<VRKPacket> ArenaDesk::Start(uint64_t nowMs) {
    matchAtMs_ = nowMs + kMatchDelayMs;
    return {Queue(false), QueueTime(0, 45)};
}

std::vector<VRKPacket> ArenaDesk::OpenBySaying(const std::string& line, uint64_t nowMs) {
    if (line != "arena") return {};
    std::vector<VRKPacket> out{List()};
    for (VRKPacket& p : Start(nowMs)) out.push_back(std::move(p));
    return out;
}

std::vector<VRKPacket> ArenaDesk::Due(uint64_t nowMs, bool inWorld) {
    if (!inWorld) {
        matchAtMs_ = 0;
        return {};
    }
    if (openAtEntry_ && !opened_) {
        opened_ = true;
        std::vector<VRKPacket> out{List()};
        for (VRKPacket& p : Start(nowMs)) out.push_back(std::move(p));
        return out;
    }
    if (matchAtMs_ == 0 || nowMs < matchAtMs_) return {};
    matchAtMs_ = 0;
    return {MatchTime(), Match(), Flag()};
}

std::optional<std::vector<VRKPacket>> ArenaDesk::Handle(const VRKPacket& message, uint64_t nowMs) {
    switch (message.PeekId()) {
        case kList: return std::vector<VRKPacket>{List()};
        case kStates: return std::vector<VRKPacket>{States()};
        case kJoin: return Start(nowMs);
        case kShow:
        case kMatch: return std::vector<VRKPacket>{Match()};
        case kLeave: {
            VRKPacket copy = message;
            copy.SetPosition(2);
            std::vector<uint8_t> payload(copy.GetRemaining());
            if (!payload.empty()) copy.GetBytes(payload.data(), payload.size());
            left_.push_back(std::move(payload));
            matchAtMs_ = 0;
            return std::vector<VRKPacket>{Queue(true), QueueTime(0, 0)};
        }
        default: return std::nullopt;
    }
}

}  // namespace testarena
