// The auction house's list work: a full rebuild of the list (sort, filter, every cell made again)
// for 2,000 and 10,000 auctions under each of the six sort orders and for a name search (time per
// rebuild; the cells made per rebuild are counted), and a steady frame of the window with a full
// list (time per frame; the gold text is made again only when the gold changes, which the count of
// gold text updates after the first frame shows), and a frame of the sell form.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Interface/items/V3_AHDlg.h"
#include "Interface/items/V3_AHVendreDlg.h"
#include "bench/display/CountingTextDevice.h"
#include "core/Global.h"
#include "display/IDirectXDraw.h"
#include "tools/GeneratedSprites.h"
#include "world/VRKPlayer.h"

namespace {

std::vector<AuctionEntry> Auctions(int count) {
    static const char* const kWords[] = {"Iron", "Sword", "Ring", "Potion", "Mace", "Shield", "Bow", "Cape"};
    std::vector<AuctionEntry> list;
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int i = 0; i < count; ++i) {
        AuctionEntry e;
        e.sellerId = int32_t(next() % 50);
        e.name = std::string(kWords[next() % 8]) + " " + kWords[next() % 8] + " " + std::to_string(next() % 1000);
        e.auctionId = i + 1;
        e.quantity = int64_t(next() % 100);
        e.secondsLeft = next() % 1296000;
        e.buyNowPrice = int64_t(next() % 1000000);
        e.startingPrice = int64_t(next() % 100000);
        e.highestBid = int64_t(next() % 100000);
        e.highestBidderId = int32_t(next() % 50);
        e.category = int32_t(V3_AHDlg::kTabCodes[next() % 15]);
        e.reference = i;
        list.push_back(std::move(e));
    }
    return list;
}

spritewriter::GeneratedSpriteDatabase& AuctionSprites() {
    static auto* database = [] {
        std::vector<spritewriter::SpriteSpec> sprites;
        sprites.push_back(spritewriter::FigureFrame("V3_AH4Back", 780, 450));
        sprites.push_back(spritewriter::FigureFrame("V3_AH4Select", 687, 29));
        return new spritewriter::GeneratedSpriteDatabase({spritewriter::VariedPalette("Bright1")}, sprites);
    }();
    return *database;
}

struct AuctionScene {
    CountingTextDevice device;
    AuctionScene() {
        SetDirectXDraw(&AuctionSprites().display);
        Global::GetInstance().SetViewSize(1024, 768);
        VRKPlayer::Set(VRKPlayer::Instance().m_gold, int64_t(123456789));
        V3_AHDlg& window = V3_AHDlg::GetInstance();
        if (!window.IsVisible()) window.Toggle();
    }
    ~AuctionScene() {
        V3_AHDlg& window = V3_AHDlg::GetInstance();
        window.SetEntries(0, {});
        if (window.IsVisible()) window.Hide();
        SetDirectXDraw(nullptr);
    }
};

// range(0): the number of auctions; range(1): the sort order 0 to 5, or 6 for a name search.
void BM_AuctionRebuildList(benchmark::State& state) {
    AuctionScene scene;
    V3_AHDlg& window = V3_AHDlg::GetInstance();
    const int order = int(state.range(1));
    window.ClickSort(order < V3_AHDlg::kSortCount ? V3_AHDlg::Sort(order) : V3_AHDlg::Sort::kNameUp);
    window.SetEntries(3, Auctions(int(state.range(0))));
    window.ClickTab(0);
    double cells = 0;
    for (auto _ : state) {
        if (order < V3_AHDlg::kSortCount)
            window.RebuildList(0, false, "");
        else
            window.RebuildList(V3_AHDlg::kSearchCode, true, "ring");
        cells = double(window.List().RowCount()) * V3_AHDlg::kColumns;
    }
    state.counters["cells_made"] = cells;
}
BENCHMARK(BM_AuctionRebuildList)
    ->ArgsProduct({{2000, 10000}, {0, 1, 2, 3, 4, 5, 6}})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void BM_AuctionSteadyFrame(benchmark::State& state) {
    AuctionScene scene;
    V3_AHDlg& window = V3_AHDlg::GetInstance();
    window.SetEntries(3, Auctions(2000));
    window.ClickTab(0);
    window.Draw(nullptr);
    const uint64_t goldAfterFirst = window.GoldTextUpdates();
    for (auto _ : state) window.Draw(nullptr);
    state.counters["gold_text_updates_after_first_frame"] = double(window.GoldTextUpdates() - goldAfterFirst);
}
BENCHMARK(BM_AuctionSteadyFrame)->Iterations(500)->Unit(benchmark::kMicrosecond);

// The sell form's frame with the pointer away from the grid (the form, its fields and the borrowed
// controls), time per frame.
void BM_AuctionSellFormFrame(benchmark::State& state) {
    AuctionScene scene;
    V3_AHVendreDlg& form = V3_AHVendreDlg::GetInstance();
    if (!form.IsVisible()) form.Toggle();
    form.Draw(nullptr);
    const long firstTextOuts = scene.device.textOuts;
    for (auto _ : state) form.Draw(nullptr);
    state.counters["text_pieces_per_frame"] =
        double(scene.device.textOuts - firstTextOuts) / double(state.iterations());
    form.Hide();
}
BENCHMARK(BM_AuctionSellFormFrame)->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace
