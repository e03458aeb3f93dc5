// Parallel loading of the catalogue's large tables: the rows are cut into contiguous chunks, one
// worker thread per chunk, and the call returns once every worker has been joined.
//
// Two forms: the icon form hands each row's name, id and palette variant to an action (an icon
// registry's add), and the graphics form finds or creates the row's sprite in an id-keyed graphics
// map (keyed by the id's low 16 bits; creation serialised, loads in parallel) and hands row and
// sprite to an action (LoadCatalogueEntry). A failure to start or join a worker is logged
// (source "VisualObjectList") and the call returns normally after joining every started worker.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <thread>
#include <vector>

class CV2Sprite;

// One row of a graphics table.
struct CatalogueEntry {
    int32_t id;  // only its low 16 bits key the map
    const char* spriteName;
    int32_t loadArgument;
    int32_t paletteVariant;
};

// One row of the item icon table (its palette variant is not read: its action passes 1).
struct IconEntry {
    const char* spriteName;
    int32_t id;
    int32_t paletteVariant;
};

// One row of the inventory icon table.
struct InventoryIconEntry {
    int32_t id;
    const char* spriteName;
    int32_t paletteVariant;
};

// A graphics map: sprites held by value, fixed in place while other entries are inserted.
using GraphicsMap = std::map<uint16_t, CV2Sprite>;

using IconAction = std::function<void(const char* spriteName, int32_t id, int32_t paletteVariant)>;
using GraphicsAction = void (*)(const CatalogueEntry* row, CV2Sprite* sprite);

// How the workers are counted and started (tests replace both).
struct CatalogueWorkerPlan {
    // The hardware thread count as the thread library reports it (0 when it cannot tell).
    unsigned hardwareThreads = std::thread::hardware_concurrency();
    // Starts worker `index` on `body`; empty: a plain std::thread. May throw.
    std::function<std::thread(unsigned index, std::function<void()> body)> startWorker;
};

// The plan the catalogue's steps load their tables with: by default the thread library's count
// (benchmarks and tests set another; an empty plan restores the default).
void SetCatalogueStepPlan(const CatalogueWorkerPlan& plan);
CatalogueWorkerPlan CatalogueStepPlan();

// One worker's rows [start, end); empty when start >= end.
struct CatalogueChunk {
    uint32_t start, end;
};

// max(2, hardware threads).
unsigned CatalogueWorkerCount(unsigned hardwareThreads);
// The ranges of `workers` workers over `count` rows: chunk = count / workers rounded up, worker i
// takes [i x chunk, min((i + 1) x chunk, count)).
std::vector<CatalogueChunk> CatalogueChunks(uint32_t count, unsigned workers);

// Loads the row's sprite from the database into `sprite` (nothing for a null sprite).
void LoadCatalogueEntry(const CatalogueEntry* row, CV2Sprite* sprite);

// Icon form.
void LoadCatalogueParallel(const IconEntry* rows, uint32_t count, const IconAction& action,
                           const CatalogueWorkerPlan& plan = {});
void LoadCatalogueParallel(const InventoryIconEntry* rows, uint32_t count, const IconAction& action,
                           const CatalogueWorkerPlan& plan = {});
// Graphics form.
void LoadCatalogueParallel(const CatalogueEntry* rows, GraphicsMap& map, uint32_t count, GraphicsAction action,
                           const CatalogueWorkerPlan& plan = {});
