// The grid chest's per-message and per-frame work: a contents message of 300 items merged into a
// chest holding 300 (half of them stay), 500 new two-by-two items added to a full 12 x 7 grid
// (rows grow below), and the chest window drawn with 84 named items (time per frame; the text
// pieces drawn after the first frame are counted: labels that re-render on an idle frame would
// show there).
#include <benchmark/benchmark.h>

#include <vector>

#include "Interface/chests/V3_ChestDlg.h"
#include "Interface/items/V3_InvDlg.h"
#include "bench/display/CountingTextDevice.h"
#include "core/Global.h"
#include "display/IDirectXDraw.h"
#include "sprites/CV2Sprite.h"
#include "ui/UiState.h"

namespace {

class GridChestSizedSprite : public CV2Sprite {
public:
    explicit GridChestSizedSprite(uint16_t side) : side_(side) {}
    uint16_t GetWidth() const override { return side_; }
    uint16_t GetHeight() const override { return side_; }

private:
    uint16_t side_;
};

std::vector<ArrivingItem> Items(uint32_t firstId, uint32_t count, uint16_t type) {
    std::vector<ArrivingItem> items;
    for (uint32_t i = 0; i < count; ++i) {
        ArrivingItem a;
        a.id = firstId + i;
        a.layoutKey = uint16_t(firstId + i);
        a.type = type;
        a.quantity = 1 + i % 4;
        items.push_back(a);
    }
    return items;
}

struct IconScope {
    GridChestSizedSprite small{26}, big{55};
    IconScope() {
        V3_InvDlg::GetInstance().SetIconSource([this](uint16_t t) -> CV2Sprite* { return t == 2 ? &big : &small; });
    }
    ~IconScope() { V3_InvDlg::GetInstance().SetIconSource({}); }
};

void BM_ChestMerge300Into300(benchmark::State& state) {
    IconScope icons;
    GridChestDlg& chest = V3_ChestDlg::GetInstance();
    const std::vector<ArrivingItem> before = Items(1, 300, 1), after = Items(151, 300, 1);
    for (auto _ : state) {
        state.PauseTiming();
        chest.ClearItems();
        chest.SetItems(before, 0, 0);
        state.ResumeTiming();
        chest.SetItems(after, 0, 0);
    }
    chest.ClearItems();
}
BENCHMARK(BM_ChestMerge300Into300)->Unit(benchmark::kMillisecond);

void BM_Chest500BigItemsIntoFullGrid(benchmark::State& state) {
    IconScope icons;
    GridChestDlg& chest = V3_ChestDlg::GetInstance();
    std::vector<ArrivingItem> full = Items(1, 84, 1);
    std::vector<ArrivingItem> more = full;
    const std::vector<ArrivingItem> big = Items(1000, 500, 2);
    more.insert(more.end(), big.begin(), big.end());
    for (auto _ : state) {
        state.PauseTiming();
        chest.ClearItems();
        chest.SetItems(full, 0, 0);
        state.ResumeTiming();
        chest.SetItems(more, 0, 0);
    }
    chest.ClearItems();
}
BENCHMARK(BM_Chest500BigItemsIntoFullGrid)->Unit(benchmark::kMillisecond);

void BM_ChestFrameWith84Items(benchmark::State& state) {
    IDirectXDraw display;
    display.Init(nullptr, 1024, 768);
    SetDirectXDraw(&display);
    CountingTextDevice device;
    Global::GetInstance().SetViewSize(1024, 768);
    IconScope icons;
    GridChestDlg& chest = V3_ChestDlg::GetInstance();
    chest.SetItems(Items(1, 84, 1), 84, 100);
    for (uint32_t i = 1; i <= 84; ++i) chest.SetItemName(i, "Item", 0xFFFFFF);
    chest.Show(false, false);
    chest.Draw(nullptr);
    const long firstTextOuts = device.textOuts;
    for (auto _ : state) chest.Draw(nullptr);
    state.counters["text_after_first_frame"] = double(device.textOuts - firstTextOuts);
    chest.Hide();
    chest.ClearItems();
    SetDirectXDraw(nullptr);
}
BENCHMARK(BM_ChestFrameWith84Items)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
