// Mixer cost per audio callback (512 frames at 44100 Hz) with 32 voices and one MP3 stream, and
// MP3 decoding speed as a multiple of real time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "bench/CountingAllocations.h"
#include "SoundEngine/Mixer.h"
#include "SoundEngine/Mp3Decoder.h"

namespace {

constexpr int kCallbackFrames = 512;
constexpr int kOutputRate = 44100;

// A stereo MP3 of the given length made with sox and lame, kept for the whole run.
std::string Mp3(double seconds) {
    static std::string dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "morvane-bench-XXXXXX").string();
        const char* made = mkdtemp(tmpl.data());
        return std::string(made ? made : "/tmp");
    }();
    const std::string base = dir + "/tone" + std::to_string(static_cast<int>(seconds));
    const std::string mp3 = base + ".mp3";
    if (std::filesystem::exists(mp3)) return mp3;
    const std::string sox =
        "sox -q -n -r 44100 -c 2 -b 16 '" + base + ".wav' synth " + std::to_string(seconds) + " sine 300-900 vol 0.4";
    const std::string lame = "lame --quiet -b 160 '" + base + ".wav' '" + mp3 + "'";
    if (std::system(sox.c_str()) != 0 || std::system(lame.c_str()) != 0) return "";
    std::filesystem::remove(base + ".wav");
    return mp3;
}

std::vector<MixBuffer*> MakeVoices(int count) {
    std::vector<MixBuffer*> voices;
    for (int i = 0; i < count; ++i) {
        const int rate = (i % 3 == 0) ? 44100 : (i % 3 == 1 ? 22050 : 11025);
        const int channels = (i % 2) ? 2 : 1;
        const int bits = (i % 4 == 3) ? 8 : 16;
        const uint32_t frames = static_cast<uint32_t>(rate / 2 + i * 37);
        const uint32_t bytes = frames * static_cast<uint32_t>(channels * bits / 8);
        MixBuffer* v = MixerCreateBuffer(rate, channels, bits, bytes);
        std::vector<uint8_t> data(bytes);
        for (uint32_t b = 0; b < bytes; ++b) data[b] = static_cast<uint8_t>((b * 2654435761u) >> 24);
        MixerWriteBuffer(v, 0, data.data(), bytes);
        MixerSetBufferVolume(v, -1500 - 50 * i);
        MixerPlayBuffer(v, true);
        voices.push_back(v);
    }
    return voices;
}

// One iteration is one second of output: 87 callbacks of 512 frames.
void BM_Mix32VoicesAndStreamPerSecond(benchmark::State& state) {
    const std::string path = Mp3(30.0);
    if (path.empty()) {
        state.SkipWithError("sox or lame missing");
        return;
    }
    std::vector<MixBuffer*> voices = MakeVoices(32);
    MusicStream* stream = MixerOpenStream(path);
    MixerSetStreamVolume(stream, -600);
    MixerPlayStream(stream);
    std::vector<float> out(2 * kCallbackFrames);
    const int callbacks = (kOutputRate + kCallbackFrames - 1) / kCallbackFrames;
    MixerMix(out.data(), kCallbackFrames, kOutputRate);  // the first callback may allocate
    const uint64_t before = g_allocations.load();
    uint64_t done = 0;
    for (auto _ : state) {
        if (MixerStreamPosition(stream) > 25.0) MixerSeekStream(stream, 0.0);
        for (int c = 0; c < callbacks; ++c) {
            MixerMix(out.data(), kCallbackFrames, kOutputRate);
            benchmark::DoNotOptimize(out.data());
        }
        done += static_cast<uint64_t>(callbacks);
    }
    const uint64_t allocations = g_allocations.load() - before;
    state.counters["allocations_after_first"] = static_cast<double>(allocations);
    state.counters["callbacks"] =
        benchmark::Counter(static_cast<double>(done), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    MixerCloseStream(stream);
    for (MixBuffer* v : voices) MixerReleaseBuffer(v);
}
BENCHMARK(BM_Mix32VoicesAndStreamPerSecond)->Unit(benchmark::kMillisecond);

// One 512-frame callback with the same load.
void BM_MixCallback512(benchmark::State& state) {
    const std::string path = Mp3(30.0);
    if (path.empty()) {
        state.SkipWithError("sox or lame missing");
        return;
    }
    std::vector<MixBuffer*> voices = MakeVoices(static_cast<int>(state.range(0)));
    MusicStream* stream = state.range(1) ? MixerOpenStream(path) : nullptr;
    MixerPlayStream(stream);
    std::vector<float> out(2 * kCallbackFrames);
    MixerMix(out.data(), kCallbackFrames, kOutputRate);
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        if (stream && MixerStreamPosition(stream) > 25.0) MixerSeekStream(stream, 0.0);
        MixerMix(out.data(), kCallbackFrames, kOutputRate);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["allocations_after_first"] = static_cast<double>(g_allocations.load() - before);
    MixerCloseStream(stream);
    for (MixBuffer* v : voices) MixerReleaseBuffer(v);
}
BENCHMARK(BM_MixCallback512)->Args({32, 1})->Args({32, 0})->Args({1, 0})->Args({0, 1})->Unit(benchmark::kMicrosecond);

// Decoding a 10-second file in 4096-frame reads; "realtime_multiple" is seconds of audio
// decoded per second of wall time.
void BM_Mp3DecodeSpeed(benchmark::State& state) {
    const std::string path = Mp3(10.0);
    if (path.empty()) {
        state.SkipWithError("sox or lame missing");
        return;
    }
    std::vector<float> pcm(4096 * 2);
    double audioSeconds = 0;
    for (auto _ : state) {
        Mp3Decoder* d = Mp3DecoderOpenFile(path.c_str());
        uint64_t frames = 0;
        while (uint64_t got = Mp3DecoderRead(d, 4096, pcm.data())) frames += got;
        audioSeconds += static_cast<double>(frames) / Mp3DecoderSampleRate(d);
        Mp3DecoderClose(d);
    }
    state.counters["realtime_multiple"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mp3DecodeSpeed)->Unit(benchmark::kMillisecond);

}  // namespace
