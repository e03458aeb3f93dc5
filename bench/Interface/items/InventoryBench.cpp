// The inventory's per-frame and per-use work: the inventory window drawn with 64 items and steady
// values (time per frame; the text pieces drawn after the first frame are counted: labels that
// re-render on an idle frame would show there), the item information texts of a record with 60
// bonuses (every frame while the window is open), the unpacking of one item picture, and a double
// click's reading of one picture from a 64 MiB picture file (bytes read from the file per click
// and the time; the whole-file read it replaced is measured beside it).
#include <benchmark/benchmark.h>

#include "bench/Interface/BenchScreen.h"
#include <zlib.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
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

class InventorySizedSprite : public CV2Sprite {
public:
    uint16_t GetWidth() const override { return 26; }
    uint16_t GetHeight() const override { return 26; }
};

void BM_InventoryFrameWith64Items(benchmark::State& state) {
    BenchScreen screen;
    CountingTextDevice& device = screen.device;
    InventorySizedSprite icon;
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

// Bytes this process has read through system calls so far ("rchar" of /proc/self/io).
uint64_t BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return 0;
}

// A 64 MiB stand-in picture file with one picture in its middle, made once.
struct PictureFile {
    std::string path;
    uint32_t offset = 32u << 20;
    PictureFile() {
        path = (std::filesystem::temp_directory_path() / ("useitem-bench-" + std::to_string(::getpid()) + ".dat"))
                   .string();
        std::vector<uint8_t> block(useitem::kPictureBlock);
        for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t((i * 7) ^ (i >> 9));
        uLongf size = compressBound(uLong(block.size()));
        std::vector<uint8_t> packed(size);
        compress(packed.data(), &size, block.data(), uLong(block.size()));
        std::vector<char> filler(1 << 20, 0x5A);
        std::ofstream out(path, std::ios::binary);
        for (uint32_t at = 0; at < offset; at += uint32_t(filler.size()))
            out.write(filler.data(), std::streamsize(filler.size()));
        for (int k = 0; k < 4; ++k) out.put(char(size >> (8 * k)));
        out.write(reinterpret_cast<const char*>(packed.data()), std::streamsize(size));
        const std::streamoff rest = std::streamoff(64u << 20) - out.tellp();
        for (std::streamoff left = rest; left > 0; left -= std::streamoff(filler.size()))
            out.write(filler.data(), std::min<std::streamoff>(left, std::streamoff(filler.size())));
    }
    ~PictureFile() { std::remove(path.c_str()); }
};

const PictureFile& StandIn() {
    static const PictureFile file;
    return file;
}

template <typename Read>
void DoubleClick(benchmark::State& state, Read read) {
    const PictureFile& file = StandIn();
    std::vector<uint8_t> pixels(useitem::kPixelBytes), palette(useitem::kPaletteBytes);
    const uint64_t before = BytesReadSoFar();
    for (auto _ : state) {
        if (!read(file, pixels.data(), palette.data())) state.SkipWithError("the picture was not read");
    }
    state.counters["file_bytes_read_per_click"] =
        benchmark::Counter(double(BytesReadSoFar() - before) / double(std::max<int64_t>(state.iterations(), 1)));
}

void BM_DoubleClickReadsOnlyThePicture(benchmark::State& state) {
    DoubleClick(state, [](const PictureFile& file, uint8_t* pixels, uint8_t* palette) {
        return ReadFirstUseItemImage({file.path}, file.offset, pixels, palette);
    });
}
BENCHMARK(BM_DoubleClickReadsOnlyThePicture)->Unit(benchmark::kMicrosecond);

// For comparison: the whole file read on each click, then the picture taken from it.
void BM_DoubleClickReadingTheWholeFile(benchmark::State& state) {
    DoubleClick(state, [](const PictureFile& file, uint8_t* pixels, uint8_t* palette) {
        return ParseUseItemImage(ReadFirstUseItemFile({file.path}), file.offset, pixels, palette);
    });
}
BENCHMARK(BM_DoubleClickReadingTheWholeFile)->Unit(benchmark::kMillisecond);

}  // namespace
