// The decoding of the equipment message (19): fourteen named records, each message.
#include <benchmark/benchmark.h>

#include "Interface/items/EquipmentMessages.h"

namespace {

void BM_DecodeEquipment(benchmark::State& state) {
    VRKPacket p;
    p.Put8(0);
    for (int i = 0; i < 14; ++i)
        p.Put32(i + 1).Put16(1).Put16(2).Put16(3).Put32(4).Put16(13).PutBytes("Iron Gauntlet").Put32(5);
    for (auto _ : state) {
        p.SetPosition(0);
        benchmark::DoNotOptimize(DecodeEquipment(p));
    }
}
BENCHMARK(BM_DecodeEquipment);

}  // namespace
