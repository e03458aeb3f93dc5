#include "catalogue/WorldGraphicLoaders.h"

#include <array>
#include <atomic>
#include <utility>

#include "sprites/CV2Sprite.h"

namespace {

constexpr int32_t kFenceFirstId = 3184;
constexpr int32_t kFenceVariants = 3;
constexpr int32_t kFenceExceptions = 2;

template <size_t Index>
void TableLoader() {
    RunWorldGraphicLoader(static_cast<int>(Index));
}

template <size_t... Indexes>
constexpr std::array<Tileset::WorldGraphicLoader, sizeof...(Indexes)> MakeLoaders(std::index_sequence<Indexes...>) {
    return {&TableLoader<Indexes>...};
}

// One distinct function per table loader, so that ids of one loader share one entry.
constexpr auto kLoaders = MakeLoaders(std::make_index_sequence<kWorldGraphicLoaderCount>{});

std::atomic<WorldGraphicSprites*> g_activeSprites{nullptr};

WorldGraphicSprites& ProcessSprites() {
    static WorldGraphicSprites* sprites = new WorldGraphicSprites;  // loaders may run until the end
    return *sprites;
}

}  // namespace

std::string FirstSpriteName(const WorldGraphicLoaderSpec& spec) {
    if (!spec.firstName) return {};
    if (spec.kind == LoaderKind::Grid) return std::string(spec.firstName) + " (1, 1)";
    return spec.firstName;
}

Tileset::WorldGraphicLoader WorldGraphicLoaderAt(int index) {
    return index >= 0 && index < kWorldGraphicLoaderCount ? kLoaders[static_cast<size_t>(index)] : nullptr;
}

int WorldGraphicLoaderIndex(Tileset::WorldGraphicLoader loader) {
    for (int i = 0; i < kWorldGraphicLoaderCount; ++i)
        if (kLoaders[static_cast<size_t>(i)] == loader) return i;
    return -1;
}

int BoundLoaderIndex(int32_t id) {
    for (const WorldGraphicBinding& b : kWorldGraphicBindings)
        if (id >= b.first && id <= b.last) return b.loader;
    return -1;
}

void RunWorldGraphicLoader(int index) {
    if (index < 0 || index >= kWorldGraphicLoaderCount) return;
    const WorldGraphicLoaderSpec& spec = kWorldGraphicLoaderSpecs[index];
    for (int16_t other : spec.runs)
        if (other >= 0 && other != index) RunWorldGraphicLoader(other);
    if (spec.kind == LoaderKind::Nothing || spec.kind == LoaderKind::RunsTwo) return;
    if (CV2Sprite* s = ActiveWorldGraphicSprites().Member(spec.member)) s->Load(FirstSpriteName(spec), 0, spec.paletteVariant);
}

WorldGraphicSprites::WorldGraphicSprites()
    : members_(std::make_unique<CV2Sprite[]>(static_cast<size_t>(kWorldGraphicMemberCount))) {}

WorldGraphicSprites::~WorldGraphicSprites() = default;

CV2Sprite* WorldGraphicSprites::Member(int index) {
    return index >= 0 && index < kWorldGraphicMemberCount ? &members_[static_cast<size_t>(index)] : nullptr;
}

CV2Sprite* WorldGraphicSprites::FirstSpriteOf(int loaderIndex) {
    if (loaderIndex < 0 || loaderIndex >= kWorldGraphicLoaderCount) return nullptr;
    return Member(kWorldGraphicLoaderSpecs[loaderIndex].member);
}

WorldGraphicSprites& ActiveWorldGraphicSprites() {
    WorldGraphicSprites* s = g_activeSprites.load(std::memory_order_acquire);
    return s ? *s : ProcessSprites();
}

WorldGraphicSprites* SetActiveWorldGraphicSprites(WorldGraphicSprites* store) {
    return g_activeSprites.exchange(store, std::memory_order_acq_rel);
}

void RegisterWorldGraphics(Tileset& tiles) {
    tiles.ClearGraphicLoaders();
    // "Black Tile" is loaded before any other world graphic; ids 0 and 20 stay unmarked.
    RunWorldGraphicLoader(BoundLoaderIndex(0));
    for (const WorldGraphicBinding& b : kWorldGraphicBindings)
        for (int32_t id = b.first; id <= b.last; ++id) tiles.SetGraphicLoader(id, kLoaders[b.loader]);
    tiles.RegisterWallSet(kFenceFirstId, "Fence", kFenceVariants, kFenceExceptions);
}
