// The memory of the sweep's plan over a game folder that someone filled with files: 300,000 files
// of 255-byte names at the bottom of 21 folders of 255-byte names under "Server Files", their
// paths about 5.4 KB each. Each plan runs in a child process of its own, and the benchmark
// reports the child's peak resident set over a plan of the same folder without them
// (`over_empty_kB`), for files the sweep keeps (server data) and for files it removes (libraries).
// Then the same for a whole update run, as `--qyx-apply-patch` makes one (the list fetched from a
// server on 127.0.0.1, the clean-ups, the plan and its deletions), with its time: over the 300,000
// files, and over 100,000 libraries in a folder 15 folders deep whose files' paths pass 4 KiB.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchChild.h"
#include "bench/launcher/WholeUpdateRun.h"
#include "core/FolderHandles.h"
#include "launcher/PatchList.h"
#include "launcher/PatchPlan.h"
#include "launcher/PatchState.h"

namespace {

// The folder `name` of the open folder `parent` removed whole, as the copy removes a leftover: while
// it is the folder found there now.
bool RemoveTreeFound(int parent, const std::string& name,
                     std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max()) {
    struct stat st;
    return ::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           RemoveFolderTreeAt(parent, name, st, deadline);
}

constexpr int kSweptFolderDepth = 21;
constexpr size_t kLongName = 255;

// A name of 255 bytes that begins with `index` and ends with `tail`.
std::string SweepLongName(long index, const std::string& tail) {
    std::string name = std::to_string(index) + "-";
    name.append(kLongName - name.size() - tail.size(), 'n');
    return name + tail;
}

// A game folder in a scratch folder of its own, removed with everything in it at the end (its
// paths are longer than a path may be: it is made and removed one open folder at a time).
class SweptGameFolder {
public:
    SweptGameFolder(long files, bool programs, int depth = kSweptFolderDepth) {
        scratch_ = launcher_bench::MakeScratch("sweepbench");
        game_ = scratch_ + "/game";
        std::filesystem::create_directories(game_ + "/Game Files");
        std::filesystem::create_directories(game_ + "/Server Files/main");
        if (files == 0) return;
        int folder = ::open((game_ + "/Server Files").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int level = 0; level < depth && folder >= 0; ++level) {
            const std::string name = SweepLongName(level, "");
            ::mkdirat(folder, name.c_str(), 0755);
            const int below = OpenFolderAt(folder, name);
            ::close(folder);
            folder = below;
        }
        if (folder < 0) std::abort();
        for (long i = 0; i < files; ++i) {
            const int fd = ::openat(folder, SweepLongName(i, programs ? ".dll" : ".dat").c_str(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0) std::abort();
            ::close(fd);
        }
        ::close(folder);
    }
    ~SweptGameFolder() {
        const int parent = ::open(std::filesystem::temp_directory_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        RemoveTreeFound(parent, std::filesystem::path(scratch_).filename().string());
        ::close(parent);
    }
    SweptGameFolder(const SweptGameFolder&) = delete;
    SweptGameFolder& operator=(const SweptGameFolder&) = delete;
    const std::string& Game() const { return game_; }

private:
    std::string scratch_, game_;
};

// The child's side of SweepPlanPeakKiB: a plan of a sweeping update of the game folder (its
// argument).
const bool kSweepPlanRegistered = bench_child::Register("sweep-plan", [](const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) return 2;
    patch::List list;
    list.version = 2;
    list.sweep = true;
    patch::PlanOptions options;
    options.sweepAllowed = true;
    patch::State state;
    const patch::Plan plan = patch::PlanUpdate(list, arguments[0], "main", state, options);
    return plan.stopped ? 1 : 0;
});

// The peak resident set (KiB) of a child process that plans a sweeping update of `game`; -1 when
// the child failed.
long SweepPlanPeakKiB(const std::string& game) { return bench_child::MeasureWork("sweep-plan", {game}).peakKiB; }

void BM_SweepPlanPeakResidentSet(benchmark::State& st) {
    const long files = st.range(0);
    const bool programs = st.range(1) != 0;
    const SweptGameFolder empty(0, programs);
    const SweptGameFolder full(files, programs);
    long emptyPeak = 0, fullPeak = 0;
    for (auto _ : st) {
        emptyPeak = SweepPlanPeakKiB(empty.Game());
        fullPeak = SweepPlanPeakKiB(full.Game());
        if (emptyPeak < 0 || fullPeak < 0) st.SkipWithError("a plan failed");
    }
    st.counters["empty_peak_kB"] = static_cast<double>(emptyPeak);
    st.counters["peak_kB"] = static_cast<double>(fullPeak);
    st.counters["over_empty_kB"] = static_cast<double>(fullPeak - emptyPeak);
}
BENCHMARK(BM_SweepPlanPeakResidentSet)
    ->ArgNames({"files", "programs"})
    ->Args({300000, 0})
    ->Args({300000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A release of one file, with the sweep, published with the publishing tool and served on
// 127.0.0.1 for the whole runs below; the game folders hold its file already, so a run only sweeps.
struct SweepRelease : launcher_bench::ServedRelease {
    SweepRelease() : ServedRelease("sweeprun") {
        std::filesystem::create_directories(source + "/Game Files");
        std::ofstream(source + "/Game Files/v2data00.dda", std::ios::binary) << "data";
        patch_publish::ReleaseOptions options;
        options.sweep = true;
        PublishAndServe(options);
    }
};

// One whole update run of `game`, which gets the release's file first; the run counts whether it
// ends up to date or failed.
launcher_bench::RunMeasure WholeRun(const SweepRelease& release, const std::string& game) {
    std::ofstream(game + "/Game Files/v2data00.dda", std::ios::binary) << "data";
    return launcher_bench::MeasureWholeRun(release, game, {kUpdateUpToDate, kUpdateFailed});
}

// A whole run over `files` planted libraries `depth` folders deep (21: 300,000 files of 5.4 KB
// paths; 15: paths just past 4 KiB), beside a run over the same game folder without them. The
// planted folder loses the files one run removes, so each case runs once.
void BM_UpdateRunPeakResidentSet(benchmark::State& st) {
    static SweepRelease release;
    if (!release.serving) {
        st.SkipWithError("no loopback socket");
        return;
    }
    const long files = st.range(0);
    const int depth = static_cast<int>(st.range(1));
    const SweptGameFolder empty(0, true, depth);
    const SweptGameFolder full(files, true, depth);
    launcher_bench::MeasureBesideEmpty(st, empty.Game(), full.Game(),
                                       [&](const std::string& game) { return WholeRun(release, game); });
}
BENCHMARK(BM_UpdateRunPeakResidentSet)
    ->ArgNames({"files", "depth"})
    ->Args({300000, 21})
    ->Args({100000, 15})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
