#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/PathResolve.h"

namespace {

// A data folder of `files` files, and lookups of names it lacks under another spelling: the
// misses a set of sprites probes when most of its members are absent.
void BM_ResolveMissInAFolder(benchmark::State& state) {
    namespace fs = std::filesystem;
    char folder[] = "/tmp/morvane-bench-paths-XXXXXX";
    if (!::mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path root = fs::path(folder) / "Game Files" / "Sprites";
    fs::create_directories(root);
    const int files = static_cast<int>(state.range(0));
    for (int i = 0; i < files; ++i)
        std::fclose(std::fopen((root / ("Sprite" + std::to_string(i) + ".spr")).c_str(), "w"));
    const std::string asked = (root / "MISSING.SPR").string();
    for (auto _ : state) benchmark::DoNotOptimize(qyx::platform::ResolvePathIgnoringCase(asked));
    fs::remove_all(folder);
}
BENCHMARK(BM_ResolveMissInAFolder)->Arg(16)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
