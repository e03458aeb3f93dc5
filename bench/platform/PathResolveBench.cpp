#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchChild.h"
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

// The child's side of ResolvePeakKiB: look-ups of a name (its first argument), as many as its
// second says.
const bool kLookUpsRegistered =
    bench_child::Register("resolve-look-ups", [](const std::vector<std::string>& arguments) {
        if (arguments.size() != 2) return 2;
        const int lookups = std::atoi(arguments[1].c_str());
        for (int i = 0; i < lookups; ++i)
            benchmark::DoNotOptimize(qyx::platform::ResolvePathIgnoringCase(arguments[0]));
        return 0;
    });

// The peak resident set (KiB) of a child process that looks `asked` up `lookups` times (0: none).
long ResolvePeakKiB(const std::string& asked, int lookups) {
    return bench_child::MeasureWork("resolve-look-ups", {asked, std::to_string(lookups)}).peakKiB;
}

// A folder someone filled with `files` names of 255 bytes, changed before each look-up of a name it
// lacks under another spelling (a game reader's miss while something keeps writing there). The
// time is one look-up's; `over_none_kB` is what one look-up adds to a process's peak.
void BM_ResolveMissInACrowdedChangingFolder(benchmark::State& state) {
    namespace fs = std::filesystem;
    char folder[] = "/tmp/morvane-bench-crowded-XXXXXX";
    if (!::mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path root = fs::path(folder) / "Sounds";
    fs::create_directories(root);
    const int dir = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const long files = state.range(0);
    for (long i = 0; i < files && dir >= 0; ++i) {
        std::string name = "planted-" + std::to_string(i) + "-";
        name.append(255 - name.size(), 'n');
        const int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) ::close(fd);
    }
    const std::string asked = (root / "MISSING.WAV").string();
    const long none = ResolvePeakKiB(asked, 0);
    const long one = ResolvePeakKiB(asked, 1);
    for (auto _ : state) {
        state.PauseTiming();
        if (dir >= 0) {
            ::close(::openat(dir, "touch", O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
            ::unlinkat(dir, "touch", 0);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(qyx::platform::ResolvePathIgnoringCase(asked));
    }
    state.counters["peak_kB"] = static_cast<double>(one);
    state.counters["over_none_kB"] = static_cast<double>(one - none);
    if (dir >= 0) ::close(dir);
    fs::remove_all(folder);
}
BENCHMARK(BM_ResolveMissInACrowdedChangingFolder)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
