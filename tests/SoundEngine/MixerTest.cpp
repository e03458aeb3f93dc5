#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SoundEngine/Mixer.h"

namespace {

struct VoiceDeleter {
    void operator()(MixBuffer* v) const { MixerReleaseBuffer(v); }
};
using Voice = std::unique_ptr<MixBuffer, VoiceDeleter>;

Voice MakeVoice16(int rate, int channels, const std::vector<int16_t>& samples) {
    Voice v(MixerCreateBuffer(rate, channels, 16, static_cast<unsigned>(samples.size() * 2)));
    if (v) MixerWriteBuffer(v.get(), 0, samples.data(), static_cast<uint32_t>(samples.size() * 2));
    return v;
}

std::vector<float> MixerOutput(int frames, int rate = 44100) {
    std::vector<float> out(2 * frames, 123.0f);
    MixerMix(out.data(), frames, rate);
    return out;
}

TEST(MixerGain, AttenuationTable) {
    struct Case {
        int v;
        double gain;
    };
    const Case cases[] = {{-10000, 0.0},  {-20000, 0.0}, {-9999, std::pow(10.0, -4.9995)},
                          {-6000, 0.001}, {-2000, 0.1},  {-1, std::pow(10.0, -0.0005)},
                          {0, 1.0},       {500, 1.0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(MixerGainFromAttenuation(c.v), c.gain, 1e-7) << c.v;
    }
}

TEST(MixerVoices, CreateRejectsBadArguments) {
    EXPECT_EQ(MixerCreateBuffer(22050, 2, 16, 3), nullptr);  // less than one frame
    EXPECT_EQ(MixerCreateBuffer(22050, 3, 16, 64), nullptr);
    EXPECT_EQ(MixerCreateBuffer(22050, 1, 12, 64), nullptr);
    EXPECT_EQ(MixerCreateBuffer(0, 1, 16, 64), nullptr);
    EXPECT_EQ(MixerCreateBuffer(-5, 1, 8, 64), nullptr);
    Voice v(MixerCreateBuffer(22050, 2, 16, 7));  // one whole frame, the tail dropped
    ASSERT_TRUE(v);
    EXPECT_EQ(MixerGetBufferSize(v.get()), 4u);
}

TEST(MixerVoices, NullHandlesDoNothing) {
    MixerPlayBuffer(nullptr, true);
    MixerStopBuffer(nullptr);
    MixerWriteBuffer(nullptr, 0, "x", 1);
    MixerSetBufferVolume(nullptr, 0);
    MixerReleaseBuffer(nullptr);
    EXPECT_EQ(MixerGetBufferPosition(nullptr), 0u);
    EXPECT_EQ(MixerDuplicateBuffer(nullptr), nullptr);
    MixerPlayStream(nullptr);
    MixerSeekStream(nullptr, 1.0);
    EXPECT_EQ(MixerStreamPosition(nullptr), 0.0);
    EXPECT_EQ(MixerStreamLength(nullptr), 0.0);
    MixerCloseStream(nullptr);
}

TEST(MixerMix, SilenceWithoutVoicesOrWithBadRate) {
    for (float v : MixerOutput(64)) EXPECT_EQ(v, 0.0f);
    Voice v = MakeVoice16(44100, 1, {16384, 16384});
    MixerPlayBuffer(v.get(), true);
    for (float s : MixerOutput(16, 0)) EXPECT_EQ(s, 0.0f);
    for (float s : MixerOutput(16, -1)) EXPECT_EQ(s, 0.0f);
}

TEST(MixerMix, MonoVoiceAtHalfRateInterpolatesAndWritesBothSides) {
    Voice v = MakeVoice16(22050, 1, {0, 8192, 16384, -16384});
    MixerPlayBuffer(v.get(), false);
    const std::vector<float> out = MixerOutput(10);
    const float expect[] = {0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.0f, -0.5f, -0.5f, 0.0f, 0.0f};
    for (int j = 0; j < 10; ++j) {
        EXPECT_FLOAT_EQ(out[2 * j], expect[j]) << j;
        EXPECT_FLOAT_EQ(out[2 * j + 1], expect[j]) << j;
    }
    // It ended: stopped, rewound, contributing nothing further in that call.
    EXPECT_FALSE(MixerIsBufferPlaying(v.get()));
    EXPECT_EQ(MixerGetBufferPosition(v.get()), 0u);
    // The next play starts from the beginning.
    MixerPlayBuffer(v.get(), false);
    const std::vector<float> again = MixerOutput(2);
    EXPECT_FLOAT_EQ(again[0], 0.0f);
    EXPECT_FLOAT_EQ(again[2], 0.125f);
}

TEST(MixerMix, LoopingVoiceInterpolatesTowardFrameZeroAndWraps) {
    Voice v = MakeVoice16(22050, 2, {8192, -8192, 16384, -16384});  // two stereo frames
    MixerPlayBuffer(v.get(), true);
    const std::vector<float> out = MixerOutput(6);
    const float left[] = {0.25f, 0.375f, 0.5f, 0.375f, 0.25f, 0.375f};
    for (int j = 0; j < 6; ++j) {
        EXPECT_FLOAT_EQ(out[2 * j], left[j]) << j;
        EXPECT_FLOAT_EQ(out[2 * j + 1], -left[j]) << j;
    }
    EXPECT_TRUE(MixerIsBufferPlaying(v.get()));
    EXPECT_EQ(MixerGetBufferPosition(v.get()), 4u);  // frame 1 (position 1.0), 4 bytes a frame
}

TEST(MixerMix, EightBitSamplesAndGain) {
    Voice v(MixerCreateBuffer(44100, 1, 8, 2));
    const uint8_t bytes[] = {192, 64};
    MixerWriteBuffer(v.get(), 0, bytes, 2);
    MixerSetBufferVolume(v.get(), -2000);
    MixerPlayBuffer(v.get(), true);
    const std::vector<float> out = MixerOutput(2);
    EXPECT_NEAR(out[0], 0.05f, 1e-6);
    EXPECT_NEAR(out[2], -0.05f, 1e-6);
}

TEST(MixerMix, InPhaseVoicesAreClamped) {
    Voice a = MakeVoice16(44100, 1, {32767, -32768});
    Voice b(MixerDuplicateBuffer(a.get()));
    ASSERT_TRUE(b);
    MixerPlayBuffer(a.get(), true);
    MixerPlayBuffer(b.get(), true);
    const std::vector<float> out = MixerOutput(2);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], 1.0f);
    EXPECT_EQ(out[2], -1.0f);
    EXPECT_EQ(out[3], -1.0f);
}

TEST(MixerVoices, StopKeepsPositionAndDuplicateIsIndependent) {
    Voice a = MakeVoice16(44100, 1, {100, 200, 300, 400, 500, 600, 700, 800});
    MixerSetBufferVolume(a.get(), -2000);
    MixerPlayBuffer(a.get(), false);
    MixerOutput(3);
    MixerStopBuffer(a.get());
    EXPECT_EQ(MixerGetBufferPosition(a.get()), 6u);
    Voice b(MixerDuplicateBuffer(a.get()));
    EXPECT_FLOAT_EQ(MixerGetBufferGain(b.get()), MixerGetBufferGain(a.get()));
    EXPECT_FALSE(MixerIsBufferPlaying(b.get()));
    EXPECT_EQ(MixerGetBufferPosition(b.get()), 0u);
    // The sample data outlives the voice it was made for.
    a.reset();
    MixerSetBufferVolume(b.get(), 0);
    MixerPlayBuffer(b.get(), false);
    EXPECT_NEAR(MixerOutput(1)[0], 100.0f / 32768.0f, 1e-7);
}

TEST(MixerVoices, WriteIsBoundedAndWraps) {
    Voice v(MixerCreateBuffer(44100, 1, 8, 4));
    const uint8_t big[] = {1, 2, 3, 4, 5, 6, 7, 8};
    MixerWriteBuffer(v.get(), 0, big, 8);  // only the data size is written
    const uint8_t two[] = {9, 10};
    MixerWriteBuffer(v.get(), 7, two, 2);  // 7 mod 4 = 3, then wraps to 0
    MixerPlayBuffer(v.get(), true);
    const std::vector<float> out = MixerOutput(4);
    const int expect[] = {10, 2, 3, 9};
    for (int j = 0; j < 4; ++j) EXPECT_FLOAT_EQ(out[2 * j], (expect[j] - 128) / 128.0f) << j;
    MixerWriteBuffer(v.get(), 0, nullptr, 4);  // nothing for a null source
}

// Voices of every rate the effect bank can carry, and faster, end where their data ends: each
// output frame reads only frames of the sound, a voice played once sounds for exactly the output
// frames whose position lies inside it (however the output is cut into calls) and then stops,
// and a looping voice goes on for ever. The data is a constant half-scale level, so every frame
// that sounds reads 0.5 on both sides and a frame read from outside the data would show.
TEST(MixerMix, VoicesOfAnyRateAndLengthStayInsideTheirData) {
    const int rates[] = {8000, 22050, 44100, 48000, 65535, 96000};
    const uint32_t lengths[] = {1, 2, 3, 13, 64};
    const int blocks[] = {1, 5, 512};
    for (int rate : rates) {
        for (uint32_t frames : lengths) {
            for (int channels : {1, 2}) {
                for (int bits : {8, 16}) {
                    for (bool loop : {false, true}) {
                        for (int block : blocks) {
                            const std::string what = "rate " + std::to_string(rate) + ", " + std::to_string(frames) +
                                                     " frames, " + std::to_string(channels) + " channels, " +
                                                     std::to_string(bits) + " bits, " + (loop ? "looping" : "once") +
                                                     ", calls of " + std::to_string(block);
                            const unsigned size = frames * static_cast<unsigned>(channels * bits / 8);
                            Voice v(MixerCreateBuffer(rate, channels, bits, size));
                            ASSERT_TRUE(v) << what;
                            std::vector<uint8_t> data(size);
                            for (uint32_t i = 0; i < size; ++i) {
                                // 16-bit 0x4000 little-endian, 8-bit 0xC0: both 0.5.
                                data[i] = bits == 16 ? (i % 2 ? 0x40 : 0x00) : 0xC0;
                            }
                            MixerWriteBuffer(v.get(), 0, data.data(), size);
                            MixerPlayBuffer(v.get(), loop);

                            // The output frames whose position (0, step, 2 step, ...) is still inside the data.
                            const double step = static_cast<double>(rate) / 44100.0;
                            int sounding = 0;
                            for (double pos = 0; pos < static_cast<double>(frames); pos += step) ++sounding;
                            const int total = 3 * sounding + 2 * block;

                            std::vector<float> out;
                            while (static_cast<int>(out.size()) < 2 * total) {
                                const std::vector<float> part = MixerOutput(block);
                                out.insert(out.end(), part.begin(), part.end());
                            }
                            int heard = 0;
                            for (size_t k = 0; k < out.size(); ++k) {
                                if (out[k] == 0.0f) continue;
                                EXPECT_FLOAT_EQ(out[k], 0.5f) << what << ", value " << k;
                                if (k % 2 == 0) ++heard;
                            }
                            if (loop) {
                                EXPECT_EQ(heard, static_cast<int>(out.size() / 2)) << what;
                                EXPECT_TRUE(MixerIsBufferPlaying(v.get())) << what;
                                EXPECT_LT(MixerGetBufferPosition(v.get()), size) << what;
                            } else {
                                EXPECT_EQ(heard, sounding) << what;
                                for (int j = 0; j < sounding; ++j)
                                    ASSERT_NE(out[2 * j], 0.0f) << what << ", frame " << j;
                                EXPECT_FALSE(MixerIsBufferPlaying(v.get())) << what;
                                EXPECT_EQ(MixerGetBufferPosition(v.get()), 0u) << what;
                            }
                        }
                    }
                }
            }
        }
    }
    // A sound of no whole frame makes no voice at any rate.
    for (int rate : rates) EXPECT_EQ(MixerCreateBuffer(rate, 2, 16, 0), nullptr) << rate;
}

}  // namespace
