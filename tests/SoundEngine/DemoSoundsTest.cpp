// The synthesised stand-in sounds as the sound area reads them: the MPEG audio writer's frames
// decode to the tone that went in (pitch and loudness, every MPEG-1 rate, band centres and band
// edges), the effect bank holds a playable effect under every name the client creates sounds
// under, the tunes carry the names the area music asks for and play through it, and files that
// exist already (whatever their letter case) are kept.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "SoundEngine/FxBank.h"
#include "SoundEngine/GameMusic.h"
#include "SoundEngine/Mp3Decoder.h"
#include "tests/SoundEngine/SoundEnv.h"
#include "tools/demodata/DemoData.h"
#include "tools/soundgen/MpegAudioWriter.h"
#include "ui/UiState.h"

namespace {

namespace fs = std::filesystem;

std::vector<float> Sine(int rate, double hz, double seconds, double amplitude) {
    std::vector<float> s(size_t(rate * seconds));
    for (size_t i = 0; i < s.size(); ++i) s[i] = float(amplitude * std::sin(2 * M_PI * hz * double(i) / rate));
    return s;
}

struct Decoded {
    uint32_t channels = 0, rate = 0;
    std::vector<float> samples;
};

Decoded Decode(Mp3Decoder* d) {
    Decoded out;
    if (!d) return out;
    out.channels = Mp3DecoderChannels(d);
    out.rate = Mp3DecoderSampleRate(d);
    std::vector<float> block(4096 * std::max<uint32_t>(1, out.channels));
    while (uint64_t n = Mp3DecoderRead(d, 4096, block.data()))
        out.samples.insert(out.samples.end(), block.begin(), block.begin() + std::ptrdiff_t(n * out.channels));
    Mp3DecoderClose(d);
    return out;
}

double Rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(to - from));
}

double ZeroCrossingHz(const std::vector<float>& s, size_t from, size_t to, int rate) {
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
    return crossings / 2.0 / (double(to - from) / rate);
}

struct ToneCase {
    int rate, kbps;
    double hz;
    const char* what;
};

TEST(MpegAudioWriter, TonesDecodeAtTheirPitchAndLoudness) {
    const ToneCase cases[] = {
        {32000, 128, 1234, "the middle of a band"},
        {32000, 128, 1000, "the edge between two bands"},
        {32000, 128, 440, "near a band edge"},
        {32000, 64, 100, "a low tone at a low bit rate"},
        {44100, 128, 3000, "44.1 kHz: frames of two lengths"},
        {48000, 192, 7000, "48 kHz, a high tone"},
    };
    for (const ToneCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<float> in = Sine(c.rate, c.hz, 1.0, 0.5);
        const std::vector<uint8_t> bytes = soundgen::EncodeLayerOne(in, c.rate, c.kbps);
        ASSERT_FALSE(bytes.empty());
        const Decoded out = Decode(Mp3DecoderOpenMemory(bytes.data(), bytes.size()));
        ASSERT_EQ(out.channels, 1u);
        ASSERT_EQ(out.rate, uint32_t(c.rate));
        // Whole frames, the input and the filter bank's delay.
        ASSERT_GE(out.samples.size(), in.size());
        EXPECT_EQ(out.samples.size() % soundgen::kLayerOneFrameSamples, 0u);
        const size_t from = size_t(c.rate) / 8, to = size_t(c.rate) * 7 / 8;
        EXPECT_NEAR(ZeroCrossingHz(out.samples, from, to, c.rate), c.hz, c.hz * 0.01);
        const double db = 20 * std::log10(Rms(out.samples, from, to) / Rms(in, from, to));
        EXPECT_NEAR(db, 0.0, 0.5);
    }
}

TEST(MpegAudioWriter, SilenceStaysSilentAndClippedInputStaysInRange) {
    const std::vector<uint8_t> quiet = soundgen::EncodeLayerOne(std::vector<float>(32000, 0.0f), 32000, 128);
    const Decoded silent = Decode(Mp3DecoderOpenMemory(quiet.data(), quiet.size()));
    ASSERT_FALSE(silent.samples.empty());
    for (float s : silent.samples) ASSERT_EQ(s, 0.0f);

    const std::vector<float> loud = Sine(32000, 1234, 0.5, 3.0);  // clipped to a square-ish wave
    const std::vector<uint8_t> bytes = soundgen::EncodeLayerOne(loud, 32000, 128);
    const Decoded out = Decode(Mp3DecoderOpenMemory(bytes.data(), bytes.size()));
    ASSERT_FALSE(out.samples.empty());
    for (float s : out.samples) ASSERT_LE(std::fabs(s), 1.3f);
    EXPECT_GT(Rms(out.samples, 4000, 12000), 0.7);
}

TEST(MpegAudioWriter, RefusesRatesAndBitRatesOfOtherLayersOrVersions) {
    const std::vector<float> tone = Sine(22050, 440, 0.1, 0.5);
    const std::pair<int, int> refused[] = {{22050, 128}, {16000, 64}, {32000, 100}, {32000, 0}, {48000, 480}};
    for (const auto& [rate, kbps] : refused)
        EXPECT_TRUE(soundgen::EncodeLayerOne(tone, rate, kbps).empty()) << rate << " " << kbps;
}

// One install folder written once for the tests below.
const std::string& DemoInstall() {
    static const std::string* folder = [] {
        auto* path = new std::string((soundtest::TempDir() / "demo-install").string());
        fs::create_directories(*path);
        demodata::WriteDemoSounds(*path);
        return path;
    }();
    return *folder;
}

class DemoSounds : public soundtest::SoundEnv {};

TEST_F(DemoSounds, TheBankHoldsAPlayableEffectForEveryNameTheClientAsksFor) {
    const fs::path bank = fs::path(DemoInstall()) / "Sounds" / "Fx" / FxBank::kFileName;
    ASSERT_TRUE(fs::exists(bank));
    FxBank::Instance().SetPath(bank.string());
    FxBank& b = FxBank::Instance();
    const std::vector<std::string> names = demodata::DemoSoundNames();
    // Widgets, windows, the bank's fall-back, doors, item and creature sounds, and a name written
    // in another case than the bank's.
    const char* asked[] = {kPressSoundName,     kReleaseSoundName,     kBoxSoundName, FxBank::kErrorSoundName,
                           "General NA sound",  "Quantity Buttons",    "Equip",       "Open Wooden Door",
                           "Close Wooden Door", "Generic Pickup Item", "Cloth",       "Wolf Dying",
                           "Whooshh 1",         "generic drop item"};
    for (const char* name : asked) {
        SCOPED_TRACE(name);
        const FxFormat* format = nullptr;
        const int index = b.Lookup(name, &format);
        ASSERT_GE(index, 0);
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->rate, demodata::kDemoEffectRate);
        EXPECT_EQ(format->bits, 16);
        ASSERT_GE(format->size, 1000u);
        EXPECT_EQ(format->size % 2, 0u);
        std::vector<int16_t> pcm(format->size / 2);
        ASSERT_EQ(b.Read(index, 0, int(format->size), pcm.data()), 1);
        int peak = 0;
        for (int16_t v : pcm) peak = std::max(peak, std::abs(int(v)));
        EXPECT_GT(peak, 3000) << "audible";
        EXPECT_LT(std::abs(int(pcm.back())), 200) << "ends without a step";
        b.Release(index);
    }
    EXPECT_EQ(b.GetEntryCount(), names.size());
    for (const std::string& n : names) {
        const FxFormat* format = nullptr;
        EXPECT_GE(b.Lookup(n.c_str(), &format), 0) << n;
    }
}

TEST_F(DemoSounds, TheTunesAreTheAreaMusicsFilesAndPlayThroughIt) {
    const fs::path music = fs::path(DemoInstall()) / "Sounds" / "Music";
    const std::pair<int, bool> asked[] = {{5, false}, {5, true}, {1, false}, {1, true}};
    for (const auto& [code, oldMusic] : asked) {  // the title screens, the map's music layer
        const std::string name = GameMusic::MusicFileName(code, oldMusic);
        SCOPED_TRACE(name);
        const Decoded tune = Decode(Mp3DecoderOpenFile((music / name).string().c_str()));
        ASSERT_EQ(tune.channels, 1u);
        EXPECT_EQ(tune.rate, uint32_t(demodata::kDemoMusicRate));
        const double seconds = double(tune.samples.size()) / demodata::kDemoMusicRate;
        EXPECT_GT(seconds, 15.0);
        EXPECT_LT(seconds, 40.0);
        EXPECT_GT(Rms(tune.samples, 0, tune.samples.size()), 0.05);
        float peak = 0.0f;
        for (float s : tune.samples) peak = std::max(peak, std::fabs(s));
        EXPECT_LE(peak, 1.0f);
    }

    SoundServices s = GetSoundServices();
    s.musicPath = [music](const std::string& name) { return (music / name).string(); };
    SetSoundServices(s);
    StartAudio();
    opts.tileMusic = 1;
    GameMusic area;
    area.Update();
    CriticalSectionLock hold(area.Lock());
    ASSERT_NE(area.GetMusicPlayer(), nullptr);
    ASSERT_NE(area.GetMusicPlayer()->GetStream(), nullptr) << "the tune opened";
    EXPECT_EQ(area.GetMusicPlayer()->GetState(), CKWPlayVideo::kPlaying);
}

TEST(DemoSoundFiles, FilesThatExistAreKeptWhateverTheirCase) {
    const fs::path install = soundtest::TempDir() / "install-with-sounds";
    fs::create_directories(install / "SOUNDS" / "FX");
    {
        std::ofstream own(install / "SOUNDS" / "FX" / "FX.VSB");
        own << "own bank";
    }
    const demodata::Result r = demodata::WriteDemoSounds(install.string());
    EXPECT_TRUE(r.ok);
    ASSERT_EQ(r.kept.size(), 1u);
    EXPECT_EQ(r.kept[0], "Sounds/Fx/fx.vsb");
    std::ifstream in(install / "SOUNDS" / "FX" / "FX.VSB");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "own bank");
    size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(install / "SOUNDS"))
        if (e.is_regular_file()) ++files;
    EXPECT_EQ(files, 1 + demodata::DemoTuneFiles().size()) << "one bank, the tunes beside it";

    const demodata::Result again = demodata::WriteDemoSounds(install.string());
    EXPECT_TRUE(again.written.empty()) << "nothing written twice";
}

}  // namespace
