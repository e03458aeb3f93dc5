// The game-master panel: a reply of 30,000 names as the dispatcher stores it (time per reply and
// the longest wait another thread saw for the panel's list lock meanwhile), the name rows rebuilt
// with a search text over 30,000 names, and the per-frame draw of the draw page with every cell
// marked and of the map page with 500 player labels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "Interface/gm/GmPanelMessages.h"
#include "Interface/gm/V3_GMDlg.h"
#include "Network/VRKPacket.h"
#include "bench/display/CountingTextDevice.h"
#include "core/Global.h"
#include "display/IDirectXDraw.h"
#include "display/TextFont.h"

namespace {

std::string NameOf(int i) {
    static const char* const kinds[] = {"orc", "wolf", "Bear", "goblin", "_spirit", "Troll", "bat"};
    const int64_t n = i;
    return std::string(kinds[(n * 7919) % 7]) + " " + std::to_string((n * 104729) % 30011);
}

std::vector<uint8_t> NameReply(int count) {
    std::vector<uint8_t> b;
    auto u16 = [&](uint32_t v) {
        b.push_back(uint8_t(v >> 8));
        b.push_back(uint8_t(v));
    };
    auto u32 = [&](uint32_t v) {
        u16(v >> 16);
        u16(v);
    };
    u16(195);
    u32(0);
    u32(1);
    u32(uint32_t(count));
    u32(uint32_t(count));
    for (int i = 0; i < count; ++i) {
        const std::string name = NameOf(i);
        u16(uint32_t(i));
        u16(uint32_t(name.size()));
        b.insert(b.end(), name.begin(), name.end());
    }
    return b;
}

void BM_ThirtyThousandNameReply(benchmark::State& state) {
    const std::vector<uint8_t> reply = NameReply(30000);
    V3_GMDlg& panel = V3_GMDlg::GetInstance();
    std::atomic<bool> stop{false};
    std::atomic<int64_t> longestWaitNs{0};
    std::thread probe([&] {
        while (!stop) {
            const auto start = std::chrono::steady_clock::now();
            (void)panel.Events();
            const int64_t ns =
                std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
            int64_t seen = longestWaitNs.load();
            while (ns > seen && !longestWaitNs.compare_exchange_weak(seen, ns)) {
            }
        }
    });
    for (auto _ : state) {
        VRKPacket packet(reply.data(), reply.size());
        packet.Get16();
        HandleGmNamesMessage(packet);
    }
    stop = true;
    probe.join();
    state.counters["longest_list_lock_wait_us"] = double(longestWaitNs.load()) / 1000.0;
    panel.Hide();
}
BENCHMARK(BM_ThirtyThousandNameReply)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RebuildNameListWithSearchOver30000(benchmark::State& state) {
    const std::vector<uint8_t> reply = NameReply(30000);
    V3_GMDlg& panel = V3_GMDlg::GetInstance();
    VRKPacket packet(reply.data(), reply.size());
    packet.Get16();
    HandleGmNamesMessage(packet);
    panel.Draw(nullptr);  // takes the names into the snapshot
    for (auto _ : state) panel.RebuildNameList(false, "ORC");
    state.counters["rows"] = double(panel.NameList().RowCount());
    panel.Hide();
}
BENCHMARK(BM_RebuildNameListWithSearchOver30000)->Unit(benchmark::kMillisecond);

struct DrawSetup {
    IDirectXDraw display;
    CountingTextDevice device;
    TextFont small, medium;
    DrawSetup() {
        display.Init(nullptr, 1024, 768);
        SetDirectXDraw(&display);
        Global::GetInstance().SetViewSize(1024, 768);
        small.SetSize(5, 13, 400);
        small.CreateFontHandle();
        medium.SetSize(6, 15, 400);
        medium.CreateFontHandle();
        V3_GMDlg::SetFonts(&small, &medium);
    }
    ~DrawSetup() {
        V3_GMDlg::GetInstance().Hide();
        V3_GMDlg::SetFonts(nullptr, nullptr);
        SetDirectXDraw(nullptr);
    }
};

void BM_DrawPageWithEveryCellMarked(benchmark::State& state) {
    DrawSetup setup;
    V3_GMDlg& panel = V3_GMDlg::GetInstance();
    panel.ShowPage(true, V3_GMDlg::kDrawPage, 0);
    for (int r = 0; r < V3_GMDlg::kRows; ++r)
        for (int c = 0; c < V3_GMDlg::kColumns; ++c) panel.SetCell(r, c, true);
    for (auto _ : state) panel.Draw(nullptr);
    panel.ClearDrawCells();
}
BENCHMARK(BM_DrawPageWithEveryCellMarked)->Unit(benchmark::kMicrosecond);

void BM_MapPageWith500Labels(benchmark::State& state) {
    DrawSetup setup;
    V3_GMDlg& panel = V3_GMDlg::GetInstance();
    panel.ShowPage(true, V3_GMDlg::kMapPage, 0);
    std::vector<GmPlayerPosition> positions(500);
    for (int i = 0; i < 500; ++i) {
        CopyToField(positions[size_t(i)].name, sizeof positions[size_t(i)].name, "Player " + std::to_string(i));
        positions[size_t(i)].x = uint16_t((i * 37) % 3072);
        positions[size_t(i)].y = uint16_t((i * 91) % 3072);
    }
    panel.SetPlayerPositions(positions);
    const long before = setup.device.textOuts;
    for (auto _ : state) panel.Draw(nullptr);
    state.counters["text_pieces_per_frame"] =
        benchmark::Counter(double(setup.device.textOuts - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MapPageWith500Labels)->Unit(benchmark::kMicrosecond);

}  // namespace
