#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/Global.h"
#include "core/MapImageFile.h"
#include "core/WorldMapCache.h"

namespace {

// A world picture with some structure (stripes of palette indexes), so the stream is not trivial.
std::vector<uint8_t> Picture(size_t pixels, size_t tail) {
    std::vector<uint8_t> v(pixels + tail);
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>((i / 97) ^ (i / 6144 * 3));
    return v;
}

std::string WriteTemp(const char* tag, const std::vector<uint8_t>& bytes) {
    const std::string path = std::string("/tmp/morvane-bench-") + tag + "-" + std::to_string(getpid());
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

// One world of RT_Map.dat: 6144 x 3072 indexes and the palette, from disk.
void BM_RtMapWorldDecode(benchmark::State& state) {
    const size_t need = WorldMapPicture::kPixelCount + WorldMapPicture::kPaletteSize;
    std::vector<std::vector<uint8_t>> worlds(8);
    worlds[0] = Picture(WorldMapPicture::kPixelCount, WorldMapPicture::kPaletteSize);
    const std::string path = WriteTemp("rtmap", MapImageFile::Build(worlds));
    std::vector<uint8_t> out;
    for (auto _ : state) {
        MapImageFile::LoadWorld(path, 0, need, out);
        benchmark::DoNotOptimize(out.data());
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(need));
}
BENCHMARK(BM_RtMapWorldDecode)->Unit(benchmark::kMillisecond);

// One world of Zone_Map.dat (3072 x 3072 zone indexes) through Global, as a world change does it.
void BM_ZoneMapWorldLoad(benchmark::State& state) {
    std::vector<std::vector<uint8_t>> worlds(8);
    worlds[0] = Picture(Global::kZoneMapSize, 0);
    worlds[1] = worlds[0];
    const std::string path = WriteTemp("zonemap", MapImageFile::Build(worlds));
    Global g;
    g.SetDataPathResolver([path](const std::string&) { return std::vector<std::string>{path}; });
    int world = 0;
    for (auto _ : state) {
        g.LoadZoneMap(world);  // alternate so that every call loads
        world ^= 1;
        benchmark::DoNotOptimize(g.GetZoneAt(5, 5));
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Global::kZoneMapSize));
}
BENCHMARK(BM_ZoneMapWorldLoad)->Unit(benchmark::kMillisecond);

// The per-step zone check.
void BM_TrackZone(benchmark::State& state) {
    std::vector<std::vector<uint8_t>> worlds(8);
    worlds[0] = Picture(Global::kZoneMapSize, 0);
    const std::string path = WriteTemp("zonetrack", MapImageFile::Build(worlds));
    Global g;
    g.SetDataPathResolver([path](const std::string&) { return std::vector<std::string>{path}; });
    g.LoadZoneMap(0);
    int x = 0;
    for (auto _ : state) {
        g.TrackZone(x, 1000);
        x = (x + 1) % 3072;
        benchmark::DoNotOptimize(g.TakeZoneChange());
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_TrackZone);

}  // namespace
