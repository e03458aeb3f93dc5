// The inventory's per-frame and per-use work: the inventory window drawn with 64 items and steady
// values (time per frame; the text pieces drawn after the first frame are counted: labels that
// re-render on an idle frame would show there), the item information texts of a record with 60
// bonuses (every frame while the window is open), and the unpacking of one item picture.
#include <benchmark/benchmark.h>

#include "bench/Interface/BenchScreen.h"
#include <zlib.h>

#include <algorithm>
#include <vector>

#include "Interface/items/UseItemImages.h"
#include "Interface/items/V3_InvDlg.h"
#include "Interface/items/V3_ItemInfoDlg.h"
#include "bench/display/CountingTextDevice.h"
#include "core/Global.h"
#include "display/IDirectXDraw.h"
#include "sprites/CV2Sprite.h"
#include "world/VRKPlayer.h"

namespace {

class SizedSprite : public CV2Sprite {
public:
    uint16_t GetWidth() const override { return 26; }
    uint16_t GetHeight() const override { return 26; }
};

void BM_InventoryFrameWith64Items(benchmark::State& state) {
    BenchScreen screen;
    CountingTextDevice& device = screen.device;
    SizedSprite icon;
    V3_InvDlg& window = V3_InvDlg::GetInstance();
    window.SetIconSource([&](uint16_t) -> CV2Sprite* { return &icon; });
    std::vector<ArrivingItem> items;
    for (uint32_t i = 0; i < 64; ++i) {
        ArrivingItem a;
        a.id = 100 + i;
        a.layoutKey = uint16_t(i);
        a.type = 120;
        a.quantity = 1 + i % 3;
        items.push_back(a);
    }
    window.ApplyItemList(items);
    for (uint32_t i = 0; i < 64; ++i) window.SetItemName(100 + i, "Item", 0xFFFFFF);
    VRKPlayer::Set(VRKPlayer::Instance().m_gold, int64_t(98765));
    window.Refresh();
    window.Show(false, false);
    window.Draw(nullptr);
    const long firstTextOuts = device.textOuts;
    for (auto _ : state) window.Draw(nullptr);
    state.counters["text_after_first_frame"] = double(device.textOuts - firstTextOuts);
    window.Hide();
    window.ClearAll();
    window.SetIconSource({});
}
BENCHMARK(BM_InventoryFrameWith64Items)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_ItemInformationWith60Bonuses(benchmark::State& state) {
    ItemInfoData d;
    d.valid = true;
    d.name = "Blade";
    d.requirement1 = 10;
    d.damageMin = 4;
    d.damageMax = 9;
    d.attackDelay = 1100;
    d.bonusBaseA = 3;
    for (int i = 0; i < 60; ++i) d.InsertBonus({int8_t(i % 50), 0, i - 10});
    const ItemInfoPlayerValues player;
    auto width = [](const std::string& s) { return int32_t(s.size()) * 7; };
    for (auto _ : state) benchmark::DoNotOptimize(V3_ItemInfoDlg::Layout(d, player, width));
}
BENCHMARK(BM_ItemInformationWith60Bonuses)->Unit(benchmark::kMicrosecond);

void BM_ReadUseItemImage(benchmark::State& state) {
    std::vector<uint8_t> block(useitem::kPictureBlock);
    for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t((i * 7) ^ (i >> 9));
    uLongf size = compressBound(uLong(block.size()));
    std::vector<uint8_t> packed(size);
    compress(packed.data(), &size, block.data(), uLong(block.size()));
    std::vector<uint8_t> file(4 + size);
    for (int k = 0; k < 4; ++k) file[size_t(k)] = uint8_t(size >> (8 * k));
    std::copy(packed.begin(), packed.begin() + long(size), file.begin() + 4);
    std::vector<uint8_t> pixels(useitem::kPixelBytes), palette(useitem::kPaletteBytes);
    for (auto _ : state) benchmark::DoNotOptimize(ParseUseItemImage(file, 0, pixels.data(), palette.data()));
}
BENCHMARK(BM_ReadUseItemImage)->Unit(benchmark::kMicrosecond);

}  // namespace
