// The game thread's in-game pass (run about once per millisecond): a pass with nothing held, one
// with an arrow held (the step mostly paced out), and the key table alone.
#include <benchmark/benchmark.h>

#include <array>

#include "core/Clock.h"
#include "game/GameFlow.h"
#include "game/VRKSocket.h"
#include "game/Walking.h"

namespace {

void RunPasses(benchmark::State& state, uint8_t heldKey) {
    ResetWalking();
    GetGameFlow().characterChosen = false;
    GetGameFlow().positionUpdate = false;
    ManualClock clock(1000);
    SetWalkClock(&clock);
    std::atomic<bool> quit{false};
    std::array<uint8_t, 256> keys{};
    if (heldKey) keys[heldKey] = 0x80;
    uint64_t sent = 0;
    VRKSocket socket;
    VRKSocketHooks h;
    h.clock = &clock;
    h.quit = &quit;
    h.readKeys = [&](uint8_t* out) { std::copy(keys.begin(), keys.end(), out); };
    h.send = [&](const VRKPacket&) { ++sent; };
    h.serverAlive = [] { return true; };
    socket.SetHooks(h);
    for (auto _ : state) {
        socket.InGamePass();
        clock.Advance(1);
    }
    benchmark::DoNotOptimize(sent);
    state.SetItemsProcessed(state.iterations());
    SetWalkClock(nullptr);
    ResetWalking();
}

void BM_InGamePassIdle(benchmark::State& state) { RunPasses(state, 0); }
void BM_InGamePassArrowHeld(benchmark::State& state) { RunPasses(state, gamekeys::kUp); }

void BM_ChooseKeyStep(benchmark::State& state) {
    std::array<uint8_t, 256> keys{};
    keys[gamekeys::kPad3] = 0x80;
    for (auto _ : state) {
        KeyStep step = ChooseKeyStep(keys.data(), true, true);
        benchmark::DoNotOptimize(step);
    }
}

BENCHMARK(BM_InGamePassIdle);
BENCHMARK(BM_InGamePassArrowHeld);
BENCHMARK(BM_ChooseKeyStep);

}  // namespace
