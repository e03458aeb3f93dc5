#include <benchmark/benchmark.h>

#include "game/Walking.h"
#include "game/WorldMessages.h"

namespace {

class BenchWorld : public WalkWorld {
public:
    int32_t PlayerX() const override { return x; }
    int32_t PlayerY() const override { return y; }
    int32_t x = 100, y = 100;
};

void BM_PointerDirection(benchmark::State& state) {
    int32_t px = 0, py = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PointerDirection(px, py, 1024, 768));
        px = (px + 37) % 1024;
        py = (py + 23) % 768;
    }
}
BENCHMARK(BM_PointerDirection);

void BM_NextWalkDirection(benchmark::State& state) {
    BenchWorld world;
    SetWalkWorld(&world);
    ResetWalking();
    StartWalkTo(100000, 100050, true);
    for (auto _ : state) {
        int16_t d = NextWalkDirection();
        walk::Step s = walk::StepOf(d);
        world.x += s.dx;  // the step arrives at once
        world.y += s.dy;
        benchmark::DoNotOptimize(d);
        if (d == 0) StartWalkTo(world.x + 1000, world.y + 50, true);
    }
    SetWalkWorld(nullptr);
    ResetWalking();
}
BENCHMARK(BM_NextWalkDirection);

void BM_DecodeStatusAndMissile(benchmark::State& state) {
    VRKPacket s;
    s.Put32(4).Put16(1).Put16(0).Put32(42).Put8(0).Put8(7).Put8(3).Put8(1).Put8(2).Put8(3);
    VRKPacket m;
    m.Put32(9).Put32(8).Put8(50);
    for (auto _ : state) {
        s.SetPosition(0);
        m.SetPosition(0);
        benchmark::DoNotOptimize(DecodeObjectStatus(s));
        benchmark::DoNotOptimize(DecodeMissileToObject(m));
    }
}
BENCHMARK(BM_DecodeStatusAndMissile);

}  // namespace
