// Parallel loading of catalogue tables: worker count, chunks, both forms, failures.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "catalogue/CatalogueLoading.h"
#include "sprites/CV2Sprite.h"
#include "tests/catalogue/CatalogueTestSupport.h"

namespace {

TEST(CatalogueChunks, WorkerCountAndRanges) {
    EXPECT_EQ(CatalogueWorkerCount(0), 2u);
    EXPECT_EQ(CatalogueWorkerCount(1), 2u);
    EXPECT_EQ(CatalogueWorkerCount(8), 8u);
    EXPECT_EQ(CatalogueWorkerCount(64), 64u) << "no upper bound";

    struct Case {
        uint32_t count;
        unsigned workers;
        std::vector<std::pair<uint32_t, uint32_t>> ranges;  // non-empty ranges in order
        size_t emptyRanges;
    };
    const Case cases[] = {
        {5, 4, {{0, 2}, {2, 4}, {4, 5}}, 1},
        {3, 8, {{0, 1}, {1, 2}, {2, 3}}, 5},
        {0, 2, {}, 2},
        {8, 2, {{0, 4}, {4, 8}}, 0},
    };
    for (const Case& c : cases) {
        const std::vector<CatalogueChunk> chunks = CatalogueChunks(c.count, c.workers);
        ASSERT_EQ(chunks.size(), c.workers) << "one range per worker, empty ones too";
        std::vector<std::pair<uint32_t, uint32_t>> ranges;
        size_t empty = 0;
        for (const CatalogueChunk& k : chunks) {
            if (k.start < k.end)
                ranges.emplace_back(k.start, k.end);
            else
                ++empty;
        }
        EXPECT_EQ(ranges, c.ranges) << c.count << " rows on " << c.workers;
        EXPECT_EQ(empty, c.emptyRanges);
    }
    // 1,350 rows on 8 workers: chunks of 169, the last worker has rows 1,183 to 1,349.
    const std::vector<CatalogueChunk> big = CatalogueChunks(1350, 8);
    EXPECT_EQ(big[0].end, 169u);
    EXPECT_EQ(big[7].start, 1183u);
    EXPECT_EQ(big[7].end, 1350u);
    // A count near the top of the range does not wrap.
    const std::vector<CatalogueChunk> top = CatalogueChunks(0xFFFFFFFFu, 2);
    EXPECT_EQ(top[1].end, 0xFFFFFFFFu);
}

// Records which worker handled which rows, in which order.
struct WorkerLog {
    std::mutex mutex;
    std::vector<std::vector<int32_t>> rowsByWorker;
    unsigned started = 0;
    CatalogueWorkerPlan Plan(unsigned hardwareThreads, int failAt = -1) {
        CatalogueWorkerPlan plan;
        plan.hardwareThreads = hardwareThreads;
        plan.startWorker = [this, failAt](unsigned index, std::function<void()> body) {
            if (static_cast<int>(index) == failAt)
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "no thread");
            {
                std::lock_guard<std::mutex> l(mutex);
                ++started;
                if (rowsByWorker.size() <= index) rowsByWorker.resize(index + 1);
            }
            return std::thread(std::move(body));
        };
        return plan;
    }
};

TEST(CatalogueLoadingIcons, EveryRowReachesTheActionOnItsChunksWorker) {
    std::vector<InventoryIconEntry> rows;
    for (int32_t i = 0; i < 1350; ++i) rows.push_back({i, "Icon", i % 7});
    std::mutex m;
    std::vector<int32_t> seen;
    std::map<std::thread::id, std::vector<int32_t>> byThread;
    WorkerLog log;
    LoadCatalogueParallel(
        rows.data(), static_cast<uint32_t>(rows.size()),
        [&](const char* name, int32_t id, int32_t variant) {
            EXPECT_STREQ(name, "Icon");
            EXPECT_EQ(variant, id % 7);
            std::lock_guard<std::mutex> l(m);
            seen.push_back(id);
            byThread[std::this_thread::get_id()].push_back(id);
        },
        log.Plan(8));
    EXPECT_EQ(log.started, 8u);
    ASSERT_EQ(seen.size(), 1350u);
    EXPECT_EQ(std::set<int32_t>(seen.begin(), seen.end()).size(), 1350u);
    // Each worker walks one contiguous run in ascending order; the last one 1,183 to 1,349.
    bool lastRun = false;
    for (const auto& [thread, ids] : byThread) {
        for (size_t i = 1; i < ids.size(); ++i) EXPECT_EQ(ids[i], ids[i - 1] + 1);
        if (ids.front() == 1183) lastRun = ids.back() == 1349;
    }
    EXPECT_TRUE(lastRun);

    // No rows and one hardware thread: two workers start, and nothing is loaded.
    WorkerLog empty;
    LoadCatalogueParallel(
        rows.data(), 0, [&](const char*, int32_t, int32_t) { ADD_FAILURE(); }, empty.Plan(1));
    EXPECT_EQ(empty.started, 2u);

    std::vector<IconEntry> icons = {{"A", 1, 0}, {"B", 2, 0}, {"C", 3, 0}};
    std::atomic<int> calls{0};
    LoadCatalogueParallel(icons.data(), 3, [&](const char*, int32_t, int32_t) { ++calls; });
    EXPECT_EQ(calls.load(), 3) << "the default pool";
}

TEST(CatalogueLoadingIcons, AStartFailureJoinsTheStartedWorkersAndIsLogged) {
    LogCapture log;
    std::vector<InventoryIconEntry> rows;
    for (int32_t i = 0; i < 40; ++i) rows.push_back({i, "Icon", 1});
    std::atomic<int> loaded{0};
    std::atomic<bool> release{false};
    WorkerLog workers;
    // Workers 0 and 1 start and wait; worker 2 cannot be started. The call must still join 0 and 1
    // (they read the caller's rows) and return after logging.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release = true;
    });
    LoadCatalogueParallel(
        rows.data(), 40,
        [&](const char*, int32_t, int32_t) {
            while (!release.load()) std::this_thread::yield();
            ++loaded;
        },
        workers.Plan(4, 2));
    releaser.join();
    EXPECT_EQ(workers.started, 2u);
    EXPECT_EQ(loaded.load(), 20) << "the rows of the two started workers";
    EXPECT_TRUE(log.Contains("File: VisualObjectList Line: 179 Message: Exception: no thread"));

    // The graphics form logs at its own line; a non-standard exception is "Unknowed".
    GraphicsMap map;
    std::vector<CatalogueEntry> entries = {{1, "A", 0, 1}, {2, "B", 0, 1}};
    CatalogueWorkerPlan plan;
    plan.hardwareThreads = 2;
    plan.startWorker = [](unsigned index, std::function<void()> body) -> std::thread {
        if (index == 0) throw std::runtime_error("first worker");
        return std::thread(std::move(body));
    };
    LoadCatalogueParallel(entries.data(), map, 2, &LoadCatalogueEntry, plan);
    EXPECT_TRUE(log.Contains("File: VisualObjectList Line: 138 Message: Exception: first worker"));
    EXPECT_TRUE(map.empty()) << "no worker ran";
    plan.startWorker = [](unsigned, std::function<void()>) -> std::thread { throw 7; };
    LoadCatalogueParallel(entries.data(), map, 2, &LoadCatalogueEntry, plan);
    EXPECT_TRUE(log.Contains("File: VisualObjectList Line: 142 Message: Exception: Unknowed"));
    std::vector<IconEntry> icons = {{"A", 1, 0}};
    LoadCatalogueParallel(
        icons.data(), 1, [](const char*, int32_t, int32_t) {}, plan);
    EXPECT_TRUE(log.Contains("File: VisualObjectList Line: 183 Message: Exception: Unknowed"));
}

TEST(CatalogueLoadingGraphics, LowSixteenBitsKeyTheMapAndTheFirstRowWins) {
    LogCapture log;
    NamedSprites names({"Torch", "Camp Fire", "Portal"});
    GraphicsMap map;
    // 70,000 and 4,464 name one entry; a duplicate id keeps the first row (one chunk: one worker
    // takes all rows with 2 workers when the second has none left).
    std::vector<CatalogueEntry> rows = {
        {70000, "Torch", 0, 1}, {4464, "Camp Fire", 0, 1}, {9, "Portal", 0, 1}, {9, "Torch", 0, 1}};
    CatalogueWorkerPlan one;
    one.hardwareThreads = 1;  // 2 workers: rows 0-1 and 2-3, each pair within one chunk
    LoadCatalogueParallel(rows.data(), map, 4, &LoadCatalogueEntry, one);
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at(4464).GetName(), "Torch");
    EXPECT_EQ(map.at(9).GetName(), "Portal");
    const CV2Sprite* kept = &map.at(9);

    // A missing sprite loads "Black Tile" with one log line; the other rows load normally.
    std::vector<CatalogueEntry> more = {{11, "Nowhere", 0, 1}, {12, "Portal", 0, 1}};
    LoadCatalogueParallel(more.data(), map, 2, &LoadCatalogueEntry);
    EXPECT_EQ(map.at(11).GetName(), "Black Tile");
    EXPECT_EQ(map.at(12).GetName(), "Portal");
    EXPECT_TRUE(log.Contains("SPRITE ERROR1 [ Nowhere ]"));
    EXPECT_EQ(&map.at(9), kept) << "sprites stay in place while entries are added";

    // A null sprite is no load.
    LoadCatalogueEntry(&rows[0], nullptr);
    LoadCatalogueEntry(nullptr, &map.at(9));
}

TEST(ConcurrentTableLoading, ManyWorkersInsertIntoOneMap) {
    NamedSprites names({"Row"});
    std::vector<CatalogueEntry> rows;
    for (int32_t i = 0; i < 600; ++i) rows.push_back({i * 3, "Row", 0, 1});
    GraphicsMap map;
    CatalogueWorkerPlan plan;
    plan.hardwareThreads = 8;
    LoadCatalogueParallel(rows.data(), map, static_cast<uint32_t>(rows.size()), &LoadCatalogueEntry, plan);
    ASSERT_EQ(map.size(), 600u);
    for (const auto& [id, sprite] : map) EXPECT_EQ(sprite.GetName(), "Row") << id;
}

}  // namespace
