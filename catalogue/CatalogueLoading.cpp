#include "catalogue/CatalogueLoading.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <string>

#include "core/DebugLog.h"
#include "platform/ThreadName.h"
#include "sprites/CV2Sprite.h"

namespace {

constexpr const char* kSource = "VisualObjectList";
// Log lines of the two forms: a standard exception, anything else.
constexpr int kGraphicsLine = 138, kGraphicsUnknownLine = 142;
constexpr int kIconLine = 179, kIconUnknownLine = 183;

void LogCaught(int line, int unknownLine) {
    try {
        throw;
    } catch (const std::exception& e) {
        DebugLog::Write(kSource, line, "Exception: %s", e.what());
    } catch (...) {
        DebugLog::Write(kSource, unknownLine, "Exception: Unknowed");
    }
}

// Starts one worker per chunk, running rowsOf(chunk), then joins them all in the order started.
// Workers started before a failure are joined before the failure is logged.
void RunChunks(uint32_t count, const CatalogueWorkerPlan& plan, int line, int unknownLine,
               const std::function<void(uint32_t start, uint32_t end)>& rowsOf) {
    std::vector<std::thread> workers;
    auto joinAll = [&] {
        for (std::thread& t : workers)
            if (t.joinable()) t.join();
    };
    try {
        const std::vector<CatalogueChunk> chunks = CatalogueChunks(count, CatalogueWorkerCount(plan.hardwareThreads));
        workers.reserve(chunks.size());
        for (unsigned i = 0; i < chunks.size(); ++i) {
            const CatalogueChunk c = chunks[i];
            std::function<void()> body = [&rowsOf, c, line, unknownLine] {
                qyx::platform::NameThisThread("catalogue-pool");
                try {
                    rowsOf(c.start, c.end);
                } catch (...) {
                    LogCaught(line, unknownLine);
                }
            };
            workers.push_back(plan.startWorker ? plan.startWorker(i, std::move(body)) : std::thread(std::move(body)));
        }
        joinAll();
    } catch (...) {
        joinAll();
        LogCaught(line, unknownLine);
    }
}

template <typename Row>
void LoadIcons(const Row* rows, uint32_t count, const IconAction& action, const CatalogueWorkerPlan& plan) {
    RunChunks(count, plan, kIconLine, kIconUnknownLine, [rows, &action](uint32_t start, uint32_t end) {
        for (uint32_t j = start; j < end; ++j) action(rows[j].spriteName, rows[j].id, rows[j].paletteVariant);
    });
}

std::mutex g_stepPlanMutex;
CatalogueWorkerPlan g_stepPlan;

}  // namespace

void SetCatalogueStepPlan(const CatalogueWorkerPlan& plan) {
    std::lock_guard<std::mutex> l(g_stepPlanMutex);
    g_stepPlan = plan;
}

CatalogueWorkerPlan CatalogueStepPlan() {
    std::lock_guard<std::mutex> l(g_stepPlanMutex);
    return g_stepPlan;
}

unsigned CatalogueWorkerCount(unsigned hardwareThreads) { return std::max(2u, hardwareThreads); }

std::vector<CatalogueChunk> CatalogueChunks(uint32_t count, unsigned workers) {
    std::vector<CatalogueChunk> chunks;
    if (workers == 0) return chunks;
    const uint64_t chunk = (uint64_t(count) + workers - 1) / workers;
    chunks.reserve(workers);
    for (uint64_t i = 0; i < workers; ++i) {
        const uint64_t start = std::min<uint64_t>(i * chunk, count);
        const uint64_t end = std::min<uint64_t>((i + 1) * chunk, count);
        chunks.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(end)});
    }
    return chunks;
}

void LoadCatalogueEntry(const CatalogueEntry* row, CV2Sprite* sprite) {
    if (!row || !sprite) return;
    sprite->LoadFromDatabase(row->spriteName ? row->spriteName : "", row->loadArgument, row->paletteVariant);
}

void LoadCatalogueParallel(const IconEntry* rows, uint32_t count, const IconAction& action,
                           const CatalogueWorkerPlan& plan) {
    LoadIcons(rows, count, action, plan);
}

void LoadCatalogueParallel(const InventoryIconEntry* rows, uint32_t count, const IconAction& action,
                           const CatalogueWorkerPlan& plan) {
    LoadIcons(rows, count, action, plan);
}

void LoadCatalogueParallel(const CatalogueEntry* rows, GraphicsMap& map, uint32_t count, GraphicsAction action,
                           const CatalogueWorkerPlan& plan) {
    std::mutex entries;  // one insertion into the map at a time; the loads run in parallel
    RunChunks(count, plan, kGraphicsLine, kGraphicsUnknownLine, [&](uint32_t start, uint32_t end) {
        for (uint32_t j = start; j < end; ++j) {
            const uint16_t key = static_cast<uint16_t>(rows[j].id & 0xFFFF);
            CV2Sprite* sprite;
            {
                std::lock_guard<std::mutex> l(entries);
                sprite = &map[key];
            }
            if (action) action(&rows[j], sprite);
        }
    });
}
