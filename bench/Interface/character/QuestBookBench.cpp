// The quest book's per-message and per-frame work: the rebuild at the draw after a 182 of 5,900
// quests (ms per message and rebuild), a steady detail page draw (µs per frame, with the text
// measures per frame), and the crafting window's draw with ten ingredient lines.
#include <benchmark/benchmark.h>

#include "bench/Interface/BenchScreen.h"

#include <string>

#include "Interface/character/CraftingMessages.h"
#include "Interface/character/QuestBookMessages.h"
#include "Interface/character/QuestBookPages.h"
#include "Interface/character/V3_ProfessionDlg.h"
#include "bench/display/CountingTextDevice.h"
#include "display/TextFont.h"

namespace {

std::vector<uint8_t> QuestBookListBytes(int count) {
    VRKPacket p;
    p.Put32(uint32_t(count));
    for (int i = 0; i < count; ++i) {
        const std::string name = "Quest of the " + std::to_string((i * 7919) % 10007) + " stones";
        p.Put16(uint32_t(i + 1))
            .Put32(0)
            .Put16(uint32_t((i * 31) % 90))
            .Put8(0)
            .Put16(uint32_t(name.size()))
            .PutBytes(name);
    }
    std::vector<uint8_t> bytes(p.GetRemaining());
    p.GetBytes(bytes.data(), bytes.size());
    return bytes;
}

void BM_QuestListRebuildAfter5900(benchmark::State& state) {
    BenchScreen screen;
    TextFont font;
    QuestBookPage::SetRowFont(&font);
    const std::vector<uint8_t> bytes = QuestBookListBytes(5900);
    V3_QuestBookP1& page = V3_QuestBookP1::GetInstance();
    for (auto _ : state) {
        VRKPacket p(bytes.data(), bytes.size());
        HandleQuestListMessage(p);
        page.Draw(nullptr);
    }
    page.Hide();
    QuestBookPage::SetRowFont(nullptr);
}
BENCHMARK(BM_QuestListRebuildAfter5900)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_QuestDetailSteadyFrame(benchmark::State& state) {
    BenchScreen screen;
    CountingTextDevice& device = screen.device;
    TextFont font;
    QuestBookPage::SetRowFont(&font);
    VRKPacket p;
    p.Put32(40);
    for (int i = 0; i < 40; ++i) {
        const std::string name = "Quest " + std::to_string(i);
        p.Put16(uint32_t(i + 1))
            .Put32(0)
            .Put16(uint32_t(i))
            .Put8(2)
            .Put16(uint32_t(name.size()))
            .PutBytes(name)
            .Put8(4);
        for (int s = 0; s < 4; ++s) {
            const std::string step = "Step " + std::to_string(s) + " of the quest, with a few words to wrap";
            p.Put16(uint32_t(step.size())).PutBytes(step);
        }
    }
    HandleQuestDetailsMessage(p);
    V3_QuestBookP2& page = V3_QuestBookP2::GetInstance();
    page.Draw(nullptr);
    page.QuestList().SelectRow(3);
    page.QuestClicked();
    page.Draw(nullptr);
    const long firstMeasures = device.measures;
    for (auto _ : state) page.Draw(nullptr);
    // The eleven rows measure their two texts each frame; a label rendered again would add more.
    state.counters["measures_per_frame"] = double(device.measures - firstMeasures) / double(state.iterations());
    page.Hide();
    QuestBookPage::SetRowFont(nullptr);
}
BENCHMARK(BM_QuestDetailSteadyFrame)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_CraftingWindowSteadyFrame(benchmark::State& state) {
    BenchScreen screen;
    TextFont font;
    V3_ProfessionDlg::SetRowFont(&font);
    VRKPacket p;
    p.Put32(1).Put32(1).Put16(5).Put8(0).Put16(7).Put16(0).Put16(1).Put16(5).PutBytes("Sword").Put32(10);
    for (int k = 0; k < 10; ++k) p.Put16(3).PutBytes("Ore").Put32(2).Put32(uint32_t(k));
    V3_ProfessionDlg& w = V3_ProfessionDlg::GetInstance();
    w.Toggle();
    HandleCraftingDataMessage(p);
    w.ProfessionList().SelectRow(0);
    w.ProfessionClicked();
    w.RecipeList().SelectRow(0);
    w.FillFormulaDetails();
    w.Draw(nullptr);
    for (auto _ : state) w.Draw(nullptr);
    w.Hide();
    V3_ProfessionDlg::SetRowFont(nullptr);
}
BENCHMARK(BM_CraftingWindowSteadyFrame)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
