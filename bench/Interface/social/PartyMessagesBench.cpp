// The party's per-message work: a member list of eight (decoded and the party order rebuilt) and
// one member's bars, as the server sends them while a party plays.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Interface/social/PartyMessages.h"
#include "Interface/social/V3_GroupeDlg.h"
#include "Network/VRKPacket.h"
#include "world/VRKPlayer.h"

namespace {

std::vector<uint8_t> MemberList(int members) {
    VRKPacket p;
    p.Put8(0).Put16(uint32_t(members));
    for (int i = 0; i < members; ++i) {
        const std::string name = "Member " + std::to_string(i);
        p.Put32(uint32_t(100 + i)).Put16(uint32_t(i)).Put8(80).Put8(60).Put8(i == 0 ? 1 : 0);
        p.Put16(uint32_t(name.size())).PutBytes(name);
    }
    return {p.Data(), p.Data() + p.Size()};
}

void BM_PartyMemberList(benchmark::State& state) {
    VRKPlayer::Instance().m_id = 100;
    const std::vector<uint8_t> bytes = MemberList(8);
    for (auto _ : state) {
        VRKPacket packet(bytes.data(), bytes.size());
        HandlePartyListMessage(packet);
    }
    V3_GroupeDlg::GetInstance().SetMembers({}, false, false);
}
BENCHMARK(BM_PartyMemberList)->Unit(benchmark::kMicrosecond);

void BM_PartyMemberBars(benchmark::State& state) {
    VRKPlayer::Instance().m_id = 100;
    const std::vector<uint8_t> list = MemberList(8);
    VRKPacket listPacket(list.data(), list.size());
    HandlePartyListMessage(listPacket);
    uint8_t life = 0;
    for (auto _ : state) {
        VRKPacket packet;
        packet.Put32(105).Put8(life++ % 101).Put8(50);
        VRKPacket read(packet.Data(), packet.Size());
        HandlePartyMemberBarsMessage(read);
    }
    V3_GroupeDlg::GetInstance().SetMembers({}, false, false);
}
BENCHMARK(BM_PartyMemberBars)->Unit(benchmark::kMicrosecond);

}  // namespace
