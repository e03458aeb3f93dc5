#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SoundEngine/Mixer.h"
#include "tests/SoundEngine/Mp3Fixtures.h"

namespace {

struct StreamDeleter {
    void operator()(MusicStream* s) const { MixerCloseStream(s); }
};
using Stream = std::unique_ptr<MusicStream, StreamDeleter>;

std::vector<float> Mix(int frames) {
    std::vector<float> out(2 * frames);
    MixerMix(out.data(), frames, 44100);
    return out;
}

double Peak(const std::vector<float>& v) {
    double peak = 0;
    for (float s : v) peak = std::max(peak, static_cast<double>(std::fabs(s)));
    return peak;
}

TEST(MixerStreams, OpenFailsCleanly) {
    EXPECT_EQ(MixerOpenStream(soundtest::TempDir().string() + "/missing.mp3"), nullptr);
    EXPECT_EQ(MixerOpenStream(""), nullptr);
    const std::string junk = soundtest::WriteFile("junk.mp3", std::vector<uint8_t>(3000, 0x11));
    EXPECT_EQ(MixerOpenStream(junk), nullptr);
    EXPECT_EQ(MixerStreamCount(), 0u);
}

TEST(MixerStreams, OpensStoppedAndPlaysAtItsGain) {
    const std::string path = soundtest::MakeMp3("three", 3.0);
    ASSERT_FALSE(path.empty());
    Stream s(MixerOpenStream(path));
    ASSERT_TRUE(s);
    EXPECT_FALSE(MixerIsStreamPlaying(s.get()));
    EXPECT_NEAR(MixerStreamLength(s.get()), 3.0, 0.1);
    EXPECT_EQ(MixerStreamPosition(s.get()), 0.0);
    EXPECT_EQ(Peak(Mix(512)), 0.0);  // stopped: nothing
    MixerPlayStream(s.get());
    Mix(4096);  // past the encoder's start-up
    EXPECT_NEAR(Peak(Mix(512)), 0.5, 0.05);
    MixerSetStreamVolume(s.get(), -10000);
    EXPECT_EQ(Peak(Mix(512)), 0.0);
    MixerSetStreamVolume(s.get(), -2000);
    EXPECT_NEAR(Peak(Mix(512)), 0.05, 0.01);
    MixerPauseStream(s.get());
    const double at = MixerStreamPosition(s.get());
    EXPECT_EQ(Peak(Mix(512)), 0.0);
    EXPECT_EQ(MixerStreamPosition(s.get()), at);
}

TEST(MixerStreams, DecodedWindowStaysBounded) {
    const std::string path = soundtest::MakeMp3("four", 4.0);
    ASSERT_FALSE(path.empty());
    Stream s(MixerOpenStream(path));
    ASSERT_TRUE(s);
    MixerPlayStream(s.get());
    uint64_t maxPairs = 0;
    bool trimmed = false;
    for (int i = 0; i < 300; ++i) {  // about 3.5 s
        Mix(512);
        const MixerStreamWindow w = MixerGetStreamWindow(s.get());
        maxPairs = std::max(maxPairs, w.pairs);
        const uint64_t p = static_cast<uint64_t>(w.position);
        if (w.base > 0) {
            trimmed = true;
            EXPECT_GE(p - w.base, 1024u);  // at least 1024 frames behind the play position stay
        }
        EXPECT_LE(p - w.base, 16384u + 512u);
        EXPECT_GT(w.base + w.pairs, p);  // the frame being played is held
    }
    EXPECT_TRUE(trimmed);
    EXPECT_LE(maxPairs, 16384u + 4096u + 1024u);
}

TEST(MixerStreams, SeekMovesAndClampsAndDropsTheWindow) {
    const std::string path = soundtest::MakeMp3("seek", 3.0);
    ASSERT_FALSE(path.empty());
    Stream s(MixerOpenStream(path));
    ASSERT_TRUE(s);
    MixerPlayStream(s.get());
    Mix(2048);
    MixerSeekStream(s.get(), 1.0);
    MixerStreamWindow w = MixerGetStreamWindow(s.get());
    EXPECT_EQ(w.base, 44100u);
    EXPECT_EQ(w.pairs, 0u);
    EXPECT_DOUBLE_EQ(MixerStreamPosition(s.get()), 1.0);
    EXPECT_NEAR(Peak(Mix(512)), 0.5, 0.05);
    w = MixerGetStreamWindow(s.get());
    EXPECT_EQ(w.base, 44100u);
    EXPECT_EQ(w.pairs, 4096u);  // one decoder chunk

    MixerSeekStream(s.get(), -5.0);
    EXPECT_EQ(MixerStreamPosition(s.get()), 0.0);

    MixerSeekStream(s.get(), 1000.0);  // past the end: at the end, silent, still playing
    EXPECT_DOUBLE_EQ(MixerStreamPosition(s.get()), MixerStreamLength(s.get()));
    EXPECT_EQ(Peak(Mix(512)), 0.0);
    EXPECT_TRUE(MixerIsStreamPlaying(s.get()));
    EXPECT_DOUBLE_EQ(MixerStreamPosition(s.get()), MixerStreamLength(s.get()));

    MixerSeekStream(s.get(), 0.5);  // back inside: sound again
    Mix(1024);
    EXPECT_NEAR(Peak(Mix(512)), 0.5, 0.05);
}

TEST(MixerStreams, PlaysToItsEndAndStopsThere) {
    const std::string path = soundtest::MakeMp3("short", 0.5, 22050, 1);
    ASSERT_FALSE(path.empty());
    Stream s(MixerOpenStream(path));
    ASSERT_TRUE(s);
    MixerPlayStream(s.get());
    std::vector<float> out = Mix(4096);
    for (size_t i = 0; i < out.size(); i += 2) ASSERT_EQ(out[i], out[i + 1]);  // mono on both sides
    for (int i = 0; i < 20; ++i) Mix(4096);                                    // well past half a second
    EXPECT_DOUBLE_EQ(MixerStreamPosition(s.get()), MixerStreamLength(s.get()));
    EXPECT_EQ(Peak(Mix(512)), 0.0);
}

TEST(MixerStreams, BrokenDataEndsEarlyWithoutNoise) {
    const std::string path = soundtest::MakeMp3("broken-src", 2.0);
    ASSERT_FALSE(path.empty());
    std::vector<uint8_t> bytes = soundtest::ReadAll(path);
    ASSERT_GT(bytes.size(), 8000u);
    // Garbage over the middle, then the tail cut off mid-frame.
    for (size_t i = bytes.size() / 3; i < bytes.size() / 3 + 1500; ++i) bytes[i] = static_cast<uint8_t>(i * 37);
    bytes.resize(bytes.size() * 2 / 3 + 77);
    Stream s(MixerOpenStreamFromMemory(bytes.data(), bytes.size()));
    ASSERT_TRUE(s);
    const double announced = MixerStreamLength(s.get());
    MixerPlayStream(s.get());
    for (int i = 0; i < 400; ++i) {
        for (float v : Mix(512)) {
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_LE(std::fabs(v), 1.0f);
        }
    }
    EXPECT_LE(MixerStreamLength(s.get()), announced);
    EXPECT_LT(MixerStreamLength(s.get()), 1.6);
    EXPECT_DOUBLE_EQ(MixerStreamPosition(s.get()), MixerStreamLength(s.get()));
}

}  // namespace
