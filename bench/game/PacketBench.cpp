// The dispatcher's cost per message: a small flow message, an unknown id and a shed message.
#include <benchmark/benchmark.h>

#include "game/GameFlow.h"
#include "game/Packet.h"

namespace {

void Setup(int32_t backlog) {
    PacketDispatcher& d = PacketDispatcher::Instance();
    d.SetBacklogSource([backlog] { return backlog; });
    d.SetReceiveStamp([] {});
    RegisterGameFlowHandlers();
}

void RunOne(benchmark::State& state, uint16_t id, std::initializer_list<uint8_t> payload, int32_t backlog) {
    Setup(backlog);
    VRKPacket p;
    p.Put16(id);
    for (uint8_t b : payload) p.Put8(b);
    for (auto _ : state) {
        ProcessPacket(p);
        benchmark::DoNotOptimize(p.Position());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ProcessPacketGameMaster(benchmark::State& state) { RunOne(state, 97, {1, 0}, 0); }
void BM_ProcessPacketUnknownId(benchmark::State& state) { RunOne(state, 40000, {1, 2, 3}, 0); }
void BM_ProcessPacketShed(benchmark::State& state) { RunOne(state, 95, {1, 2, 3}, 100); }
void BM_ProcessPacketShortMessage(benchmark::State& state) { RunOne(state, 57, {0, 1}, 0); }

BENCHMARK(BM_ProcessPacketGameMaster);
BENCHMARK(BM_ProcessPacketUnknownId);
BENCHMARK(BM_ProcessPacketShed);
BENCHMARK(BM_ProcessPacketShortMessage);

}  // namespace
