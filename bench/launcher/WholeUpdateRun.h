// What the launcher's benchmarks of updates share: a scratch folder, a release published with the
// publishing tool from a source folder (and served on 127.0.0.1), and one whole update run, as
// `--qyx-apply-patch` makes one, measured in a child process of its own (bench/BenchChild.h) and
// beside the same run over a folder without what was planted in it.
#pragma once
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "bench/BenchChild.h"
#include "launcher/PatchCrypto.h"
#include "launcher/PatchList.h"
#include "launcher/Updater.h"
#include "tools/loopbackhttp/LoopbackHttpServer.h"
#include "tools/patchpublish/Publisher.h"

namespace launcher_bench {

// A new folder "<stem>.XXXXXX" in the temporary folder; aborts when none can be made.
inline std::string MakeScratch(const std::string& stem) {
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + ".XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
}

// A release in scratch folders of its own ("<stem>-src", "<stem>-rel"), removed at the end: the
// owner fills `source`, then publishes it under a key pair made for it.
struct PublishedRelease {
    std::string stem, source, release, keyPublic;

    explicit PublishedRelease(const std::string& stemOfFolders)
        : stem(stemOfFolders), source(MakeScratch(stem + "-src")), release(MakeScratch(stem + "-rel")) {}
    ~PublishedRelease() {
        std::error_code ec;
        std::filesystem::remove_all(source, ec);
        std::filesystem::remove_all(release, ec);
    }
    PublishedRelease(const PublishedRelease&) = delete;
    PublishedRelease& operator=(const PublishedRelease&) = delete;

    // Publishes `source` into `release` as `options` say, signed with a new private key; aborts when
    // publishing fails.
    void Publish(patch_publish::ReleaseOptions options) {
        if (!patch::GenerateKeys(options.privateKeyHex, keyPublic)) std::abort();
        patch::List list;
        std::string error;
        if (!patch_publish::PublishRelease(source, release, options, list, error)) std::abort();
    }
};

// A published release served at "/live/" on 127.0.0.1 (`serving` false when no loopback socket
// could be had) until the end.
struct ServedRelease : PublishedRelease {
    loopback_http::Server server;
    bool serving = false;

    using PublishedRelease::PublishedRelease;
    ~ServedRelease() {
        if (serving) server.Stop();
    }

    void PublishAndServe(const patch_publish::ReleaseOptions& options) {
        Publish(options);
        serving = server.Start();
        if (serving) server.ServeFolder("/live/", release);
    }
};

using RunMeasure = bench_child::Measure;

// The child's side of MeasureWholeRun: one whole update run of "main". Its arguments: the public
// key, the release's address, the game folder, the state folder, then the results it accepts.
inline const bool kWholeRunRegistered =
    bench_child::Register("whole-update-run", [](const std::vector<std::string>& arguments) {
        if (arguments.size() < 5) return 2;
        UpdaterOverrides o;
        o.hasPublicKey = true;
        o.publicKeyHex = arguments[0];
        o.patchBase = arguments[1];
        o.gameFolder = arguments[2];
        o.stateFolder = arguments[3];
        SetUpdaterOverridesForTesting(o);
        bool replaced = false;
        const std::string result = std::to_string(RunUpdate("main", false, replaced));
        return std::find(arguments.begin() + 4, arguments.end(), result) != arguments.end() ? 0 : 1;
    });

// One whole update run of "main" from `release` into `game` in a child process of its own (its
// state in a scratch folder, removed afterwards): the child's peak resident set and the run's wall
// time. The run fails unless its result is one of `accepted`.
inline RunMeasure MeasureWholeRun(const ServedRelease& release, const std::string& game,
                                  std::initializer_list<int> accepted) {
    const std::string stateFolder = MakeScratch(release.stem + "-state");
    std::vector<std::string> arguments{release.keyPublic, release.server.Base() + "live/", game, stateFolder};
    for (const int result : accepted) arguments.push_back(std::to_string(result));
    const RunMeasure measure = bench_child::MeasureWork("whole-update-run", arguments);
    std::error_code ec;
    std::filesystem::remove_all(stateFolder, ec);
    return measure;
}

// Each iteration, `run(emptyGame)` then `run(fullGame)` (each a RunMeasure); the last pair is
// reported: peak resident sets `empty_peak_kB`, `peak_kB` and `over_empty_kB`, wall times
// `empty_run_s` and `run_s`.
template <class Run>
void MeasureBesideEmpty(benchmark::State& st, const std::string& emptyGame, const std::string& fullGame, Run&& run) {
    RunMeasure emptyRun, fullRun;
    for (auto _ : st) {
        emptyRun = run(emptyGame);
        fullRun = run(fullGame);
        if (emptyRun.peakKiB < 0 || fullRun.peakKiB < 0) st.SkipWithError("a run failed");
    }
    st.counters["empty_peak_kB"] = static_cast<double>(emptyRun.peakKiB);
    st.counters["peak_kB"] = static_cast<double>(fullRun.peakKiB);
    st.counters["over_empty_kB"] = static_cast<double>(fullRun.peakKiB - emptyRun.peakKiB);
    st.counters["empty_run_s"] = emptyRun.seconds;
    st.counters["run_s"] = fullRun.seconds;
}

}  // namespace launcher_bench
