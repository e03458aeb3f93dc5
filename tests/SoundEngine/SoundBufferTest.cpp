#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "SoundEngine/Mixer.h"
#include "SoundEngine/SoundBuffer.h"
#include "SoundEngine/SoundManager.h"
#include "SoundEngine/SoundSources.h"
#include "tests/SoundEngine/SoundEnv.h"

namespace {

using soundtest::SoundEnv;

// A source over bytes in memory that records every read.
class MemorySource final : public R9Filter {
public:
    MemorySource(std::vector<uint8_t> bytes, int rate, int channels, int bits) : bytes_(std::move(bytes)) {
        format_.formatTag = 1;
        format_.channels = static_cast<uint16_t>(channels);
        format_.samplesPerSec = static_cast<uint32_t>(rate);
        format_.bitsPerSample = static_cast<uint16_t>(bits);
        format_.blockAlign = static_cast<uint16_t>(channels * bits / 8);
        format_.avgBytesPerSec = static_cast<uint32_t>(rate) * format_.blockAlign;
    }
    bool Read(uint32_t from, uint32_t to, void* buffer) override {
        reads.emplace_back(from, to);
        if (failReads || from >= to || to > bytes_.size()) return false;
        std::memcpy(buffer, bytes_.data() + from, to - from);
        return true;
    }
    uint32_t GetSize() override { return static_cast<uint32_t>(bytes_.size()); }
    const WaveFormat* GetFormat() override { return &format_; }

    WaveFormat format_;
    std::vector<std::pair<uint32_t, uint32_t>> reads;
    bool failReads = false;

private:
    std::vector<uint8_t> bytes_;
};

std::vector<float> BufferMix(int frames) {
    std::vector<float> out(2 * frames);
    MixerMix(out.data(), frames, 44100);
    return out;
}

TEST_F(SoundEnv, StreamedRingIsTwoStreamLengthsAndRefillsWhatWasPlayed) {
    StartAudio();
    MemorySource source(Ramp(500000), 44100, 1, 16);
    SoundBuffer buffer;
    buffer.Create(&source, SoundBuffer::kStreamed, 1000);
    ASSERT_NE(buffer.GetVoice(), nullptr);
    EXPECT_EQ(buffer.GetBufferSize(), 176400u);
    EXPECT_EQ(manager->GetRefillPeriod(), 500u);
    EXPECT_EQ(buffer.GetReadPosition(), 176400u);
    EXPECT_EQ(buffer.GetWritePosition(), 0u);

    // Not moved since the last fill: the whole ring is written again.
    buffer.Play(false);
    EXPECT_EQ(manager->GetStreamedCount(), 1u);
    EXPECT_TRUE(MixerIsBufferPlaying(buffer.GetVoice()));
    source.reads.clear();
    buffer.Refill();
    ASSERT_EQ(source.reads.size(), 1u);
    EXPECT_EQ(source.reads[0], std::make_pair(176400u, 352800u));
    EXPECT_EQ(buffer.GetWritePosition(), 0u);

    // 1000 frames played = 2000 bytes: exactly those are refilled.
    BufferMix(1000);
    source.reads.clear();
    buffer.Refill();
    ASSERT_EQ(source.reads.size(), 1u);
    EXPECT_EQ(source.reads[0], std::make_pair(352800u, 354800u));
    EXPECT_EQ(buffer.GetWritePosition(), 2000u);
    EXPECT_EQ(buffer.GetReadPosition(), 354800u);

    // Further on, the source runs out and goes round to its start.
    for (int i = 0; i < 80; ++i) BufferMix(1000);  // position 81000 frames = 162000 bytes
    source.reads.clear();
    buffer.Refill();
    ASSERT_EQ(source.reads.size(), 2u);
    EXPECT_EQ(source.reads[0], std::make_pair(354800u, 500000u));
    EXPECT_EQ(source.reads[1], std::make_pair(0u, 14800u));
    EXPECT_EQ(buffer.GetWritePosition(), 162000u);
    EXPECT_EQ(buffer.GetReadPosition(), 14800u);

    // The write position wraps round the ring.
    for (int i = 0; i < 20; ++i) BufferMix(1000);  // 101000 frames: 202000 bytes, 25600 into the next lap
    buffer.Refill();
    EXPECT_EQ(buffer.GetWritePosition(), 25600u);

    buffer.Stop();
    EXPECT_EQ(manager->GetStreamedCount(), 0u);
}

// The manager's refill pass reaches the streamed sounds that joined its list by playing, each
// refilled by its own buffer (the part played since the last fill), and no other.
TEST_F(SoundEnv, RefillPassRefillsThePlayingStreamedSounds) {
    StartAudio();
    MemorySource playing(Ramp(500000), 44100, 1, 16), idle(Ramp(500000), 44100, 1, 16);
    SoundBuffer played, notPlayed;
    played.Create(&playing, SoundBuffer::kStreamed, 1000);
    notPlayed.Create(&idle, SoundBuffer::kStreamed, 1000);
    ASSERT_NE(played.GetVoice(), nullptr);
    ASSERT_NE(notPlayed.GetVoice(), nullptr);
    played.Play(true);
    ASSERT_EQ(manager->GetStreamedCount(), 1u);

    playing.reads.clear();
    idle.reads.clear();
    BufferMix(1000);  // 2000 bytes played
    manager->RefillAll();
    EXPECT_EQ(playing.reads, (std::vector<std::pair<uint32_t, uint32_t>>{{176400u, 178400u}}));
    EXPECT_EQ(played.GetWritePosition(), 2000u);
    EXPECT_TRUE(idle.reads.empty());

    played.Stop();
    playing.reads.clear();
    manager->RefillAll();
    EXPECT_TRUE(playing.reads.empty()) << "a stopped sound left the list";
}

TEST_F(SoundEnv, StreamedSourceShorterThanItsRingLoops) {
    StartAudio();
    MemorySource source(Ramp(1000), 44100, 1, 16);
    SoundBuffer buffer;
    buffer.Create(&source, SoundBuffer::kStreamed, 100);  // ring of 17640 bytes
    ASSERT_NE(buffer.GetVoice(), nullptr);
    EXPECT_EQ(buffer.GetBufferSize(), 17640u);
    EXPECT_EQ(buffer.GetReadPosition(), 17640u % 1000u);
    buffer.Play(true);
    BufferMix(500);
    buffer.Refill();
    EXPECT_EQ(buffer.GetWritePosition(), 1000u);
    EXPECT_EQ(buffer.GetReadPosition(), (17640u + 1000u) % 1000u);
}

TEST_F(SoundEnv, WholeSoundPlayRules) {
    StartAudio();
    std::vector<int16_t> samples(100, 1000);
    std::vector<uint8_t> bytes(200);
    std::memcpy(bytes.data(), samples.data(), 200);
    MemorySource source(bytes, 44100, 1, 16);
    SoundBuffer buffer;
    buffer.Create(&source, SoundBuffer::kPlayInGame, 1000);
    ASSERT_NE(buffer.GetVoice(), nullptr);
    EXPECT_EQ(buffer.GetBufferSize(), 200u);
    MixBuffer* voice = buffer.GetVoice();

    buffer.Play(false);
    BufferMix(30);
    buffer.Play(false);  // still sounding: not restarted
    EXPECT_EQ(MixerGetBufferPosition(voice), 60u);
    buffer.Stop();
    buffer.Play(false);  // after a stop: resumes
    EXPECT_EQ(MixerGetBufferPosition(voice), 60u);
    BufferMix(100);  // runs to its end
    EXPECT_FALSE(MixerIsBufferPlaying(voice));
    EXPECT_TRUE(buffer.GetFlags() & SoundBuffer::kPlaying);  // kept when it ended by itself
    buffer.Play(false);                                      // from the beginning
    EXPECT_TRUE(MixerIsBufferPlaying(voice));
    EXPECT_EQ(MixerGetBufferPosition(voice), 0u);
    EXPECT_EQ(manager->GetStreamedCount(), 0u);
}

TEST_F(SoundEnv, BuffersDoNothingWithoutAudioOrUsableSource) {
    MemorySource source(Ramp(64), 22050, 1, 16);
    const size_t voices = MixerVoiceCount();
    {
        SoundBuffer noAudio;
        noAudio.Create(&source, 0, 1000);
        noAudio.Play(true);
        noAudio.SetVolume(-100);
        noAudio.Refill();
        noAudio.Stop();
        EXPECT_EQ(noAudio.GetVoice(), nullptr);
        EXPECT_EQ(MixerVoiceCount(), voices);
    }
    StartAudio();
    struct Case {
        const char* what;
        std::function<void(MemorySource&)> spoil;
        uint32_t flags;
    };
    const Case cases[] = {
        {"not PCM", [](MemorySource& s) { s.format_.formatTag = 3; }, 0},
        {"bits the mixer refuses", [](MemorySource& s) { s.format_.bitsPerSample = 24; }, 0},
        {"no byte rate, streamed", [](MemorySource& s) { s.format_.avgBytesPerSec = 0; }, SoundBuffer::kStreamed},
        {"first read fails", [](MemorySource& s) { s.failReads = true; }, 0},
    };
    for (const Case& c : cases) {
        MemorySource s(Ramp(64), 22050, 1, 16);
        c.spoil(s);
        SoundBuffer b;
        b.Create(&s, c.flags, 1000);
        EXPECT_EQ(b.GetVoice(), nullptr) << c.what;
        EXPECT_EQ(MixerVoiceCount(), voices) << c.what;
    }
    MemorySource empty({}, 22050, 1, 16);
    SoundBuffer b;
    b.Create(&empty, 0, 1000);
    EXPECT_EQ(b.GetVoice(), nullptr);
    b.Create(nullptr, 0, 1000);
    EXPECT_EQ(b.GetVoice(), nullptr);
}

TEST_F(SoundEnv, QuittingLeavesVoicesToTheTeardown) {
    StartAudio();
    MemorySource source(Ramp(64), 22050, 1, 16);
    const size_t voices = MixerVoiceCount();
    MixBuffer* kept = nullptr;
    {
        SoundBuffer b;
        b.Create(&source, 0, 1000);
        kept = b.GetVoice();
        ASSERT_NE(kept, nullptr);
        opts.quitting = true;
    }
    EXPECT_EQ(MixerVoiceCount(), voices + 1);
    MixerReleaseBuffer(kept);
}

TEST_F(SoundEnv, FadeInAndOutTakeFortyOneTicks) {
    StartAudio();
    MemorySource source(Ramp(64), 22050, 1, 16);
    SoundBuffer b;
    b.Create(&source, 0, 1000);
    ASSERT_NE(b.GetVoice(), nullptr);

    manager->FadeIn(&b, 0);
    EXPECT_EQ(b.GetVolume(), -2000);
    EXPECT_TRUE(MixerIsBufferPlaying(b.GetVoice()));
    std::vector<int> applied;
    while (manager->GetFadedSound() && applied.size() < 100) {
        manager->FadeStep();
        applied.push_back(b.GetVolume());
    }
    ASSERT_EQ(applied.size(), 41u);
    for (size_t i = 0; i < applied.size(); ++i) EXPECT_EQ(applied[i], -2000 + 50 * static_cast<int>(i));
    EXPECT_FLOAT_EQ(MixerGetBufferGain(b.GetVoice()), 1.0f);
    EXPECT_TRUE(MixerIsBufferPlaying(b.GetVoice()));  // plays on

    manager->FadeOut(&b, 0);
    applied.clear();
    while (manager->GetFadedSound() && applied.size() < 100) {
        manager->FadeStep();
        if (b.GetVoice()) applied.push_back(b.GetVolume());
    }
    EXPECT_EQ(applied.size(), 40u);  // the 41st tick applies -2000, then stops and releases
    EXPECT_EQ(b.GetVolume(), -2000);
    EXPECT_EQ(b.GetVoice(), nullptr);
}

TEST_F(SoundEnv, FadeForgetsASoundThatGoesAway) {
    StartAudio();
    MemorySource source(Ramp(64), 22050, 1, 16);
    {
        SoundBuffer b;
        b.Create(&source, 0, 1000);
        manager->FadeIn(&b, 0);
        EXPECT_EQ(manager->GetFadedSound(), &b);
    }
    EXPECT_EQ(manager->GetFadedSound(), nullptr);
    manager->FadeStep();
}

TEST_F(SoundEnv, StreamedListHoldsTen) {
    StartAudio();
    std::vector<std::unique_ptr<MemorySource>> sources;
    std::vector<std::unique_ptr<SoundBuffer>> buffers;
    for (int i = 0; i < 11; ++i) {
        sources.push_back(std::make_unique<MemorySource>(Ramp(8820), 44100, 1, 16));
        buffers.push_back(std::make_unique<SoundBuffer>());
        buffers.back()->Create(sources.back().get(), SoundBuffer::kStreamed, 50);
        buffers.back()->Play(true);
    }
    EXPECT_EQ(manager->GetStreamedCount(), 10u);
    EXPECT_FALSE(MixerIsBufferPlaying(buffers.back()->GetVoice()));
    manager->RefillAll();
    buffers.front().reset();  // a playing streamed sound going away leaves the list
    EXPECT_EQ(manager->GetStreamedCount(), 9u);
}

TEST_F(SoundEnv, ManagerWithoutDeviceReportsIt) {
    opts.audioStarts = false;
    SoundManager m;
    std::string error;
    EXPECT_FALSE(m.Create(nullptr, 44100, 16, 2, &error));
    EXPECT_EQ(error, "SDL3 audio: no output device");
    EXPECT_EQ(SoundManager::Instance(), &m);
    EXPECT_FALSE(SoundManager::IsAudioAvailable());
}

TEST_F(SoundEnv, ManagerThreadsRunAndEndWithTheManager) {
    std::vector<std::pair<int, bool>> marks;
    std::mutex marksLock;
    GetSoundServices().markThreadRunning = [&](int n) {
        std::lock_guard<std::mutex> g(marksLock);
        marks.emplace_back(n, false);
    };
    GetSoundServices().markThreadDone = [&](int n) {
        std::lock_guard<std::mutex> g(marksLock);
        marks.emplace_back(n, true);
    };
    {
        SoundManager m;
        std::string error;
        ASSERT_TRUE(m.Create(nullptr, 44100, 16, 2, &error));
        EXPECT_TRUE(SoundManager::IsAudioAvailable());
        // A loaded machine can take a while to start a thread.
        for (int i = 0; i < 10000 && (sound::IsSoundThreadDone(5) || sound::IsSoundThreadDone(6)); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(sound::IsSoundThreadDone(5));
        EXPECT_FALSE(sound::IsSoundThreadDone(6));
    }
    EXPECT_TRUE(sound::IsSoundThreadDone(5));
    EXPECT_TRUE(sound::IsSoundThreadDone(6));
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    std::lock_guard<std::mutex> g(marksLock);
    EXPECT_EQ(marks.size(), 4u);
}

}  // namespace

#include "SoundEngine/SoundSystem.h"

namespace {

TEST_F(SoundEnv, SoundSystemStartsRetriesAndStops) {
    opts.audioStarts = false;
    std::string error;
    EXPECT_FALSE(StartSoundSystem(nullptr, &error));
    EXPECT_EQ(error, SoundManager::kNoDeviceText);
    EXPECT_NE(SoundManager::Instance(), nullptr);
    EXPECT_FALSE(SoundManager::IsAudioAvailable());
    opts.audioStarts = true;  // the player chose Retry
    EXPECT_TRUE(StartSoundSystem(nullptr, &error));
    EXPECT_TRUE(SoundManager::IsAudioAvailable());
    StopSoundSystem();
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    EXPECT_TRUE(sound::IsSoundThreadDone(5));
    EXPECT_TRUE(sound::IsSoundThreadDone(6));
    StopSoundSystem();  // twice: nothing
}

}  // namespace

#include "core/CharacterOptions.h"

namespace {

TEST(SoundHooks, DefaultsReadThePerCharacterOptions) {
    SetSoundServices(SoundServices{});
    CharacterOptions& o = CharacterOptions::Instance();
    const uint8_t muted = o.Get(CharacterOptions::Id::oMuted);
    const uint8_t volume = o.GetSoundVolume();
    const uint8_t old = o.Get(CharacterOptions::Id::oOldMusic);
    o.SetMuted(1);
    o.SetSoundVolume(7);
    o.SetOldMusic(1);
    EXPECT_TRUE(sound::GetMuted());
    EXPECT_EQ(sound::GetSoundVolume(), 7);
    EXPECT_TRUE(sound::GetOldMusic());
    o.SetMuted(muted);
    o.SetSoundVolume(volume);
    o.SetOldMusic(old);
    EXPECT_FALSE(sound::IsInGame());
}

}  // namespace
