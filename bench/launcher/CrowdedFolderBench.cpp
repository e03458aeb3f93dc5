// A whole update run (as `--qyx-apply-patch` makes one: the list fetched from a server on
// 127.0.0.1, the plan, the downloads and installs) of a release that adds small files to a server
// folder someone filled with names of 255 bytes, beside the same run over the folder without them.
// Each run goes in a child process of its own; the benchmark reports the runs' wall times
// (`run_s`, `empty_run_s`) and peak resident sets (`peak_kB`, `empty_peak_kB`, `over_empty_kB`).
// Every file the release adds is missing as written, so each is looked for in another letter case.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/launcher/WholeUpdateRun.h"

namespace {

std::string CrowdedAddedName(long index) { return "added-" + std::to_string(index) + ".dat"; }

// A release of the game data and `added` small files in "Server Files/main", served on 127.0.0.1.
struct CrowdedRelease : launcher_bench::ServedRelease {
    explicit CrowdedRelease(long added) : ServedRelease("crowdrun") {
        std::filesystem::create_directories(source + "/Game Files");
        std::filesystem::create_directories(source + "/Server Files/main");
        std::ofstream(source + "/Game Files/v2data00.dda", std::ios::binary) << "data";
        for (long i = 0; i < added; ++i)
            std::ofstream(source + "/Server Files/main/" + CrowdedAddedName(i), std::ios::binary) << "file " << i;
        PublishAndServe({});
    }
};

// A game folder holding the release's game data, and `planted` names of 255 bytes in
// "Server Files/main".
struct CrowdedGameFolder {
    std::string scratch, game;

    explicit CrowdedGameFolder(long planted) {
        scratch = launcher_bench::MakeScratch("crowdrun-game");
        game = scratch + "/game";
        std::filesystem::create_directories(game + "/Game Files");
        std::filesystem::create_directories(game + "/Server Files/main");
        std::ofstream(game + "/Game Files/v2data00.dda", std::ios::binary) << "data";
        const int folder = ::open((game + "/Server Files/main").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) std::abort();
        for (long i = 0; i < planted; ++i) {
            std::string name = "planted-" + std::to_string(i) + "-";
            name.append(255 - name.size(), 'n');
            const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0) std::abort();
            ::close(fd);
        }
        ::close(folder);
    }
    ~CrowdedGameFolder() {
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
};

// One whole run installing the release into `game`; the files it added are removed again
// afterwards.
launcher_bench::RunMeasure CrowdedWholeRun(const CrowdedRelease& release, const std::string& game, long added) {
    const launcher_bench::RunMeasure measure = launcher_bench::MeasureWholeRun(release, game, {kUpdateUpToDate});
    std::error_code ec;
    for (long i = 0; i < added; ++i) std::filesystem::remove(game + "/Server Files/main/" + CrowdedAddedName(i), ec);
    std::filesystem::remove(game + "/qyx-installed-list.txt", ec);
    return measure;
}

void BM_UpdateAddingFilesToACrowdedFolder(benchmark::State& st) {
    const long planted = st.range(0);
    const long added = st.range(1);
    const CrowdedRelease release(added);
    if (!release.serving) {
        st.SkipWithError("no loopback socket");
        return;
    }
    const CrowdedGameFolder empty(0);
    const CrowdedGameFolder full(planted);
    launcher_bench::MeasureBesideEmpty(st, empty.game, full.game,
                                       [&](const std::string& game) { return CrowdedWholeRun(release, game, added); });
}
BENCHMARK(BM_UpdateAddingFilesToACrowdedFolder)
    ->ArgNames({"planted", "added"})
    ->Args({30000, 20})
    ->Args({30000, 200})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
