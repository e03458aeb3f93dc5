#include <gtest/gtest.h>

#include "SoundEngine/Mixer.h"
#include "SoundEngine/MusicPlayer.h"
#include "SoundEngine/SoundObject.h"
#include "tests/SoundEngine/SoundEnv.h"

namespace {

using soundtest::SoundEnv;

TEST(SoundVolume, PercentToAttenuationTable) {
    const std::pair<uint32_t, int> table[] = {{0, -10000}, {1, -9625},  {5, -8386},  {10, -7212},
                                              {25, -4881}, {50, -2596}, {75, -1106}, {90, -409},
                                              {99, -39},   {100, 0},    {250, 0}};
    for (const auto& [percent, attenuation] : table) {
        EXPECT_EQ(SoundObject::AttenuationFromPercent(percent), attenuation) << percent;
        EXPECT_EQ(CKWPlayVideo::AttenuationFromPercent(static_cast<int>(percent)), attenuation) << percent;
    }
    EXPECT_EQ(CKWPlayVideo::AttenuationFromPercent(-5), -10000);
}

class SoundObjects : public SoundEnv {
public:
    void SetUp() override {
        SoundEnv::SetUp();
        WriteBank({Entry("Click", std::vector<uint8_t>(200, 0x40), 22050, 16),
                   Entry("General error sound", std::vector<uint8_t>(100, 0x20), 11025, 8)});
        StartAudio();
    }
    static std::vector<float> Mix(int frames) {
        std::vector<float> out(2 * frames);
        MixerMix(out.data(), frames, 44100);
        return out;
    }
};

TEST_F(SoundObjects, SharedCreationCountsReferences) {
    SoundObject s;
    s.Create("Click", 2);
    s.Create("Something else", 2);  // shared: the name is not looked at
    EXPECT_EQ(s.GetRefCount(), 2u);
    EXPECT_EQ(s.GetSource().GetIndex(), 0);
    EXPECT_EQ(FxBank::Instance().GetRefCount(0), 1u);
    s.Release(false);
    EXPECT_TRUE(s.IsLoaded());
    ASSERT_NE(s.GetVoice(), nullptr);
    s.Play(1);
    EXPECT_TRUE(MixerIsBufferPlaying(s.GetVoice()));
    s.Release(false);
    EXPECT_FALSE(s.IsLoaded());
    EXPECT_EQ(s.GetVoice(), nullptr);
    EXPECT_EQ(FxBank::Instance().GetRefCount(0), 0u);

    SoundObject forced;
    forced.Create("Click", 2);
    forced.Create("Click", 2);
    forced.Release(true);
    EXPECT_FALSE(forced.IsLoaded());
    EXPECT_EQ(forced.GetRefCount(), 0u);
}

TEST_F(SoundObjects, MissingNamePlaysTheErrorSound) {
    SoundObject s;
    s.Create("Not in the bank", 2);
    EXPECT_EQ(s.GetSource().GetIndex(), 1);
    ASSERT_NE(s.GetVoice(), nullptr);
    EXPECT_EQ(MixerGetBufferSize(s.GetVoice()), 100u);
}

TEST_F(SoundObjects, EffectVolumeSetsTheAttenuation) {
    SoundObject s;
    s.Create("Click", 2);
    opts.soundVolume = 10;
    s.Play(1);
    EXPECT_EQ(s.GetVolume(), -2596);
    EXPECT_NEAR(MixerGetBufferGain(s.GetVoice()), 0.05, 0.001);
    opts.soundVolume = 20;
    s.Play(1);
    EXPECT_EQ(s.GetVolume(), 0);
    s.SetVolume(0);  // also stops
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_FALSE(MixerIsBufferPlaying(s.GetVoice()));
    EXPECT_EQ(s.GetVolume(), -10000);
}

TEST_F(SoundObjects, PlayingRulesInAndOutOfTheGame) {
    struct Case {
        bool inGame;
        bool muted;
        int volume;
        uint8_t context;
        bool heard;
    };
    const Case cases[] = {
        {false, false, 18, 1, false}, {false, false, 18, 0, false}, {false, false, 18, 2, true},
        {true, false, 18, 1, true},   {true, false, 18, 2, true},   {true, true, 18, 1, false},
        {false, true, 18, 2, false},  {true, false, 0, 1, false},
    };
    for (const Case& c : cases) {
        opts.inGame = c.inGame;
        opts.muted = c.muted;
        opts.soundVolume = c.volume;
        SoundObject s;
        s.Create("Click", 2);
        s.Play(c.context);
        EXPECT_EQ(MixerIsBufferPlaying(s.GetVoice()), c.heard) << c.inGame << c.muted << c.volume << int(c.context);
        EXPECT_EQ(s.IsPlaying(), c.heard);
    }
    // Muted: the playing flag keeps whatever it was.
    opts.inGame = true;
    opts.muted = false;
    SoundObject s;
    s.Create("Click", 2);
    s.Play(1);
    opts.muted = true;
    s.Stop();
    s.Play(1);
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(SoundObjects, PlayingFlagOutlivesTheSound) {
    SoundObject s;
    s.Create("Click", 2);
    s.Play(1);
    Mix(1000);  // 100 frames at half rate: over
    EXPECT_FALSE(MixerIsBufferPlaying(s.GetVoice()));
    EXPECT_TRUE(s.IsPlaying());
    s.Stop();
    EXPECT_FALSE(s.IsPlaying());
}

// The bank's rate and bits are taken from the file as they are: a hostile bank may carry any
// 16-bit rate, odd sizes or widths the mixer cannot play. Such an entry is refused (no voice, the
// object stays silent) or plays inside its own data and ends when its data does.
TEST_F(SoundObjects, HostileRatesAndSizesAreRefusedOrPlayInsideTheirData) {
    struct Case {
        const char* name;
        uint16_t rate;
        uint8_t bits;
        size_t bytes;
        bool voice;
        int framesHeard;  // output frames at 44,100 Hz before the sound ends; -1: still playing
    };
    const Case cases[] = {
        {"Rate zero", 0, 16, 26, false, 0},
        {"Twelve bits", 22050, 12, 26, false, 0},
        {"No whole frame", 22050, 16, 1, false, 0},
        {"One hertz", 1, 16, 26, true, -1},
        {"Fastest", 65535, 16, 26, true, 9},  // 13 frames at 1.486 a step
        {"Fastest eight bits", 65535, 8, 13, true, 9},
        {"Odd size", 48000, 16, 27, true, 12},  // 13 whole frames at 1.088 a step
        {"One frame", 65535, 16, 2, true, 1},
    };
    std::vector<soundgen::FxEntry> entries;
    for (const Case& c : cases) entries.push_back(Entry(c.name, std::vector<uint8_t>(c.bytes, 0x40), c.rate, c.bits));
    WriteBank(entries);
    FxBank::Instance().Reset();
    for (const Case& c : cases) {
        SoundObject s;
        s.Create(c.name, 2);
        ASSERT_EQ(s.GetVoice() != nullptr, c.voice) << c.name;
        s.Play(1);
        if (!c.voice) {
            for (float v : Mix(64)) EXPECT_EQ(v, 0.0f) << c.name;
            continue;
        }
        const std::vector<float> out = Mix(4096);
        int heard = 0;
        while (heard < 4096 && out[2 * heard] != 0.0f) ++heard;
        if (c.framesHeard < 0) {
            EXPECT_EQ(heard, 4096) << c.name;
            EXPECT_TRUE(MixerIsBufferPlaying(s.GetVoice())) << c.name;
        } else {
            EXPECT_EQ(heard, c.framesHeard) << c.name;
            EXPECT_FALSE(MixerIsBufferPlaying(s.GetVoice())) << c.name;
        }
        s.Release(true);
    }
}

TEST_F(SoundObjects, DuplicatesAreIndependentVoices) {
    SoundObject source;
    source.Create("Click", 2);
    SoundObject copy;
    copy.Duplicate(source);
    ASSERT_NE(copy.GetVoice(), nullptr);
    EXPECT_NE(copy.GetVoice(), source.GetVoice());
    EXPECT_TRUE(copy.IsLoaded());
    EXPECT_EQ(copy.GetRefCount(), 1u);
    EXPECT_EQ(copy.GetSource().GetIndex(), -1);  // holds no bank entry

    copy.Play(1);
    EXPECT_TRUE(MixerIsBufferPlaying(copy.GetVoice()));
    EXPECT_FALSE(MixerIsBufferPlaying(source.GetVoice()));
    opts.soundVolume = 4;
    source.Play(1);
    EXPECT_NE(MixerGetBufferGain(source.GetVoice()), MixerGetBufferGain(copy.GetVoice()));
    copy.Stop();
    EXPECT_TRUE(MixerIsBufferPlaying(source.GetVoice()));

    // Duplicating again into the same object replaces its voice and frees the old one.
    const size_t voices = MixerVoiceCount();
    copy.Duplicate(source);
    EXPECT_EQ(MixerVoiceCount(), voices);
    EXPECT_EQ(copy.GetRefCount(), 2u);

    // The sample data lives while either voice does.
    source.Release(true);
    copy.Play(1);
    const std::vector<float> out = Mix(4);
    EXPECT_NE(out[0], 0.0f);
}

TEST_F(SoundObjects, NothingWithoutAudio) {
    manager.reset();
    SoundObject s;
    s.Create("Click", 2);
    EXPECT_TRUE(s.IsLoaded());
    EXPECT_EQ(s.GetVoice(), nullptr);
    opts.inGame = false;
    s.Play(2);
    EXPECT_TRUE(s.IsPlaying());  // the flag is set even though nothing sounds
    SoundObject d;
    d.Duplicate(s);
    EXPECT_FALSE(d.IsLoaded());
}

}  // namespace
