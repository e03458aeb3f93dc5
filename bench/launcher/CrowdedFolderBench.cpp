// A whole update run (as `--qyx-apply-patch` makes one: the list fetched from a server on
// 127.0.0.1, the plan, the downloads and installs) of a release that adds small files to a server
// folder someone filled with names of 255 bytes, beside the same run over the folder without them.
// Each run goes in a child process of its own; the benchmark reports the runs' wall times
// (`run_s`, `empty_run_s`) and peak resident sets (`peak_kB`, `empty_peak_kB`, `over_empty_kB`).
// Every file the release adds is missing as written, so each is looked for in another letter case.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "launcher/PatchCrypto.h"
#include "launcher/PatchList.h"
#include "launcher/Updater.h"
#include "tools/loopbackhttp/LoopbackHttpServer.h"
#include "tools/patchpublish/Publisher.h"

namespace {

std::string CrowdedScratch(const char* stem) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(stem) + ".XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
}

std::string CrowdedAddedName(long index) { return "added-" + std::to_string(index) + ".dat"; }

// A release of the game data and `added` small files in "Server Files/main", served on 127.0.0.1.
struct CrowdedRelease {
    std::string source, release, keyPublic;
    loopback_http::Server server;
    bool serving = false;

    explicit CrowdedRelease(long added) {
        source = CrowdedScratch("crowdrun-src");
        release = CrowdedScratch("crowdrun-rel");
        std::filesystem::create_directories(source + "/Game Files");
        std::filesystem::create_directories(source + "/Server Files/main");
        std::ofstream(source + "/Game Files/v2data00.dda", std::ios::binary) << "data";
        for (long i = 0; i < added; ++i)
            std::ofstream(source + "/Server Files/main/" + CrowdedAddedName(i), std::ios::binary) << "file " << i;
        std::string keyPrivate;
        if (!patch::GenerateKeys(keyPrivate, keyPublic)) std::abort();
        patch_publish::ReleaseOptions options;
        options.privateKeyHex = keyPrivate;
        options.version = 1;
        patch::List list;
        std::string error;
        if (!patch_publish::PublishRelease(source, release, options, list, error)) std::abort();
        serving = server.Start();
        if (serving) server.ServeFolder("/live/", release);
    }
    ~CrowdedRelease() {
        if (serving) server.Stop();
        std::error_code ec;
        std::filesystem::remove_all(source, ec);
        std::filesystem::remove_all(release, ec);
    }
};

// A game folder holding the release's game data, and `planted` names of 255 bytes in
// "Server Files/main".
struct CrowdedGameFolder {
    std::string scratch, game;

    explicit CrowdedGameFolder(long planted) {
        scratch = CrowdedScratch("crowdrun-game");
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

struct CrowdedRun {
    long peakKiB = -1;
    double seconds = 0;
};

// One whole run installing the release into `game` in a child process (its state in a scratch
// folder); the files it added are removed again afterwards.
CrowdedRun CrowdedWholeRun(const CrowdedRelease& release, const std::string& game, long added) {
    const std::string stateFolder = CrowdedScratch("crowdrun-state");
    CrowdedRun measure;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        UpdaterOverrides o;
        o.hasPublicKey = true;
        o.publicKeyHex = release.keyPublic;
        o.patchBase = release.server.Base() + "live/";
        o.gameFolder = game;
        o.stateFolder = stateFolder;
        SetUpdaterOverridesForTesting(o);
        bool replaced = false;
        ::_exit(RunUpdate("main", false, replaced) == kUpdateUpToDate ? 0 : 1);
    }
    int status = 0;
    struct rusage usage {};
    const bool ran =
        child > 0 && ::wait4(child, &status, 0, &usage) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    measure.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (ran) measure.peakKiB = usage.ru_maxrss;
    std::error_code ec;
    std::filesystem::remove_all(stateFolder, ec);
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
    CrowdedRun emptyRun, fullRun;
    for (auto _ : st) {
        emptyRun = CrowdedWholeRun(release, empty.game, added);
        fullRun = CrowdedWholeRun(release, full.game, added);
        if (emptyRun.peakKiB < 0 || fullRun.peakKiB < 0) st.SkipWithError("a run failed");
    }
    st.counters["empty_peak_kB"] = static_cast<double>(emptyRun.peakKiB);
    st.counters["peak_kB"] = static_cast<double>(fullRun.peakKiB);
    st.counters["over_empty_kB"] = static_cast<double>(fullRun.peakKiB - emptyRun.peakKiB);
    st.counters["empty_run_s"] = emptyRun.seconds;
    st.counters["run_s"] = fullRun.seconds;
}
BENCHMARK(BM_UpdateAddingFilesToACrowdedFolder)
    ->ArgNames({"planted", "added"})
    ->Args({30000, 20})
    ->Args({30000, 200})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
