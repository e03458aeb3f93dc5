// The role-play window: message 170 with 40 groups and 20 players decoded and delivered (time per
// message), and the window drawn every frame at steady data (time per frame).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Interface/social/RolePlayMessages.h"
#include "Interface/social/V3_InteractionRPDlg.h"
#include "Network/VRKPacket.h"
#include "bench/Interface/BenchScreen.h"

namespace {

std::vector<uint8_t> Data() {
    VRKPacket p;
    p.Put32(60).Put32(17).Put32(0).Put16(40);
    for (uint32_t i = 0; i < 40; ++i) {
        const std::string name = "Group " + std::to_string(i);
        const std::string phrase =
            "A phrase long enough to wrap beyond its first line in the column, number " + std::to_string(i);
        p.Put32(1000 + i).Put16(uint32_t(name.size())).PutBytes(name).Put16(uint32_t(phrase.size())).PutBytes(phrase);
    }
    const std::string text = "The group's own text, shown above the lists.";
    p.Put8(1).Put16(uint32_t(text.size())).PutBytes(text).Put16(20);
    for (uint32_t i = 0; i < 20; ++i) {
        const std::string name = "Player " + std::to_string(i);
        p.Put32(2000 + i).Put16(uint32_t(name.size())).PutBytes(name);
    }
    return {p.Data(), p.Data() + p.Size()};
}

void BM_RolePlayDataMessage(benchmark::State& state) {
    const std::vector<uint8_t> bytes = Data();
    for (auto _ : state) {
        VRKPacket packet(bytes.data(), bytes.size());
        HandleRolePlayDataMessage(packet);
    }
}
BENCHMARK(BM_RolePlayDataMessage)->Unit(benchmark::kMicrosecond);

void BM_RolePlayWindowSteadyFrame(benchmark::State& state) {
    BenchScreen screen;
    const std::vector<uint8_t> bytes = Data();
    VRKPacket packet(bytes.data(), bytes.size());
    HandleRolePlayDataMessage(packet);
    V3_InteractionRPDlg& w = V3_InteractionRPDlg::GetInstance();
    if (!w.IsVisible()) w.Toggle();
    w.Draw(nullptr);
    for (auto _ : state) w.Draw(nullptr);
    w.Hide();
}
BENCHMARK(BM_RolePlayWindowSteadyFrame)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
