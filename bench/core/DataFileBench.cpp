#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/DataFile.h"

namespace {

// A 4 MiB data file in /tmp, made once per process.
const std::string& BenchFile(bool scrambled) {
    static std::string paths[2];
    std::string& path = paths[scrambled ? 1 : 0];
    if (path.empty()) {
        path = "/tmp/morvane-bench-datafile-" + std::to_string(getpid()) + (scrambled ? "-s" : "-p");
        std::vector<uint8_t> bytes(4u << 20);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 31u);
        if (scrambled) DataFile::Scramble(bytes.data(), bytes.size(), 0);
        if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        std::atexit([] {
            for (auto& p : paths)
                if (!p.empty()) std::remove(p.c_str());
        });
    }
    return path;
}

// Sequential small reads, the way an index is walked field by field.
void BM_DataFileSequentialSmallReads(benchmark::State& state) {
    const bool scrambled = state.range(0) != 0;
    DataFile f;
    f.Open(BenchFile(scrambled), scrambled);
    uint8_t buf[16];
    uint64_t off = 0;
    for (auto _ : state) {
        if (off + 16 > (4u << 20) - 4) off = 0;
        f.Read(buf, 13, off);
        off += 13;
        benchmark::DoNotOptimize(buf);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 13);
}
BENCHMARK(BM_DataFileSequentialSmallReads)->Arg(0)->Arg(1);

// Scattered sprite-sized reads (a header and body somewhere in the file).
void BM_DataFileRandomReads(benchmark::State& state) {
    const bool scrambled = state.range(0) != 0;
    const uint32_t len = static_cast<uint32_t>(state.range(1));
    DataFile f;
    f.Open(BenchFile(scrambled), scrambled);
    std::vector<uint8_t> buf(len);
    uint64_t x = 12345;
    for (auto _ : state) {
        x = x * 6364136223846793005ull + 1442695040888963407ull;
        const uint64_t off = (x >> 33) % ((4u << 20) - 4 - len);
        f.Read(buf.data(), len, off);
        benchmark::DoNotOptimize(buf.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * len);
}
BENCHMARK(BM_DataFileRandomReads)->Args({0, 4096})->Args({1, 4096})->Args({1, 65536});

void BM_DataFileScramble(benchmark::State& state) {
    std::vector<uint8_t> buf(static_cast<size_t>(state.range(0)), 0xA5);
    for (auto _ : state) {
        DataFile::Scramble(buf.data(), buf.size(), 3);
        benchmark::DoNotOptimize(buf.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_DataFileScramble)->Arg(64)->Arg(65536);

}  // namespace
