// The equipment message (19) through its handler: fourteen named records applied to the equipped
// slots, each message.
#include <benchmark/benchmark.h>

#include "Interface/items/EquipmentMessages.h"
#include "Interface/items/V3_InvDlg.h"
#include "sprites/CV2Sprite.h"

namespace {

void BM_HandleEquipment(benchmark::State& state) {
    static CV2Sprite icon;
    V3_InvDlg& inventory = V3_InvDlg::GetInstance();
    inventory.SetIconSource([](uint16_t) { return &icon; });
    VRKPacket p;
    p.Put8(0);
    for (int i = 0; i < 14; ++i)
        p.Put32(i + 1).Put16(1).Put16(2).Put16(3).Put32(4).Put16(13).PutBytes("Iron Gauntlet").Put32(5);
    for (auto _ : state) {
        p.SetPosition(0);
        HandleEquipment(p);
    }
    benchmark::DoNotOptimize(EquippedItems::Instance().Slots()[0].get());
    inventory.SetIconSource({});
}
BENCHMARK(BM_HandleEquipment);

}  // namespace
