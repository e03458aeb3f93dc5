// The NPC box's layout of hostile talk: one 64 KiB line of bytes that the font draws as nothing,
// which never wraps. It must lay out in well under 50 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Interface/chat/NpcDialogBox.h"
#include "display/TextDevice.h"

namespace {

// Every character 7 pixels wide, but the bytes a font lacks, which are 0.
class ZeroWidthAwareDevice : public TextDevice {
public:
    long measures = 0;
    ZeroWidthAwareDevice() { SetActiveTextDevice(this); }
    ~ZeroWidthAwareDevice() override { SetActiveTextDevice(nullptr); }
    HGDIOBJ SelectObject(HDC, HGDIOBJ) override { return nullptr; }
    COLORREF SetTextColor(HDC, COLORREF) override { return 0; }
    COLORREF SetBkColor(HDC, COLORREF) override { return 0; }
    int SetBkMode(HDC, int) override { return 0; }
    BOOL TextOut(HDC, int32_t, int32_t, const char*, int32_t) override { return 1; }
    BOOL GetTextExtentPoint32(HDC, const char* text, int32_t count, SIZE* size) override {
        ++measures;
        int32_t width = 0;
        for (int32_t i = 0; i < count; ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            width += (c == 0 || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) ? 0 : 7;
        }
        size->cx = width;
        size->cy = 16;
        return 1;
    }
};

void BM_NpcLayout64KiBZeroWidthLine(benchmark::State& state) {
    ZeroWidthAwareDevice device;
    std::string text;
    const char zeroWidth[] = {'\x81', '\x8D', '\x8F', '\x90', '\x9D'};
    while (text.size() < 65535) text += zeroWidth[text.size() % sizeof zeroWidth];
    size_t lines = 0;
    for (auto _ : state) {
        std::vector<DialogKeywordLink> links;
        lines = LayoutDialogLines(text, nullptr, 350, 0xFFFFFF, true, 1, {}, links).size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["measures_per_layout"] = double(device.measures) / double(state.iterations());
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_NpcLayout64KiBZeroWidthLine)->Unit(benchmark::kMillisecond);

}  // namespace
