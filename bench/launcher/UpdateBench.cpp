// A whole update over our HTTP server on 127.0.0.1: 2,000 small files and one of 64 MiB published
// with the publishing tool, fetched with the web client into an empty game folder per iteration.
// Reports the throughput over the uncompressed bytes and the longest hold of the status lock
// (which the launcher's frame and the first-start window take 20 to 40 times a second).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/launcher/WholeUpdateRun.h"
#include "launcher/Updater.h"
#include "launcher/WebClient.h"
#include "tools/loopbackhttp/LoopbackHttpServer.h"

namespace {

void UpdateWriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Bytes that compress somewhat, as game data does.
std::string Data(size_t size, uint32_t seed) {
    std::string out(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        seed = seed * 1664525u + 1013904223u;
        out[i] = static_cast<char>((seed >> 24) & 0x3F);
    }
    return out;
}

struct Release : launcher_bench::PublishedRelease {
    uint64_t totalBytes = 0;

    Release() : PublishedRelease("updatebench") {
        for (int i = 0; i < 2000; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "Game Files/set%02d/file%04d.bin", i % 20, i);
            const std::string body = Data(512 + static_cast<size_t>(i % 7) * 700, static_cast<uint32_t>(i));
            UpdateWriteFile(source + "/" + name, body);
            totalBytes += body.size();
        }
        const std::string big = Data(64u << 20, 7);
        UpdateWriteFile(source + "/Game Files/v2data00.dda", big);
        totalBytes += big.size();
        Publish({});
    }
};

void BM_UpdateOverLoopback(benchmark::State& state) {
    static Release release;
    loopback_http::Server server;
    if (!server.Start()) {
        state.SkipWithError("no loopback socket");
        return;
    }
    server.ServeFolder("/live/", release.release);
    uint64_t longestHoldNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string game = launcher_bench::MakeScratch("updatebench-game");
        const std::string stateFolder = launcher_bench::MakeScratch("updatebench-state");
        std::filesystem::create_directories(game + "/Game Files");
        UpdaterOverrides o;
        o.hasPublicKey = true;
        o.publicKeyHex = release.keyPublic;
        o.patchBase = server.Base() + "live/";
        o.gameFolder = game;
        o.stateFolder = stateFolder;
        SetUpdaterOverridesForTesting(o);
        ResetStatusLockHold();
        state.ResumeTiming();

        bool replaced = false;
        if (RunUpdate("", false, replaced) != kUpdateUpToDate) state.SkipWithError("the update failed");

        state.PauseTiming();
        longestHoldNs = std::max(longestHoldNs, LongestStatusLockHoldNs());
        std::error_code ec;
        std::filesystem::remove_all(game, ec);
        std::filesystem::remove_all(stateFolder, ec);
        state.ResumeTiming();
    }
    SetUpdaterOverridesForTesting({});
    server.Stop();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * release.totalBytes));
    state.counters["longest_status_lock_us"] = static_cast<double>(longestHoldNs) / 1000.0;
}
BENCHMARK(BM_UpdateOverLoopback)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

namespace {

// The web client alone: small files one after the other from the same thread.
void BM_SmallDownloadsOverLoopback(benchmark::State& state) {
    const std::string folder = launcher_bench::MakeScratch("updatebench-small");
    UpdateWriteFile(folder + "/small.bin", Data(2048, 3));
    loopback_http::Server server;
    if (!server.Start()) {
        state.SkipWithError("no loopback socket");
        return;
    }
    server.ServeFolder("/files/", folder);
    const std::string url = server.Base() + "files/small.bin";
    size_t total = 0;
    for (auto _ : state) {
        const bool ok = HttpGet(
            url,
            [&](const char*, size_t n) {
                total += n;
                return true;
            },
            5000);
        if (!ok) state.SkipWithError("download failed");
    }
    server.Stop();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    state.SetBytesProcessed(static_cast<int64_t>(total));
}
BENCHMARK(BM_SmallDownloadsOverLoopback)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
