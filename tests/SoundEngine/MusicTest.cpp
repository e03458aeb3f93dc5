#include <gtest/gtest.h>

#include <filesystem>

#include "SoundEngine/GameMusic.h"
#include "SoundEngine/Mixer.h"
#include "SoundEngine/MusicPlayer.h"
#include "tests/SoundEngine/SoundEnv.h"

namespace {

using soundtest::SoundEnv;
namespace fs = std::filesystem;

TEST(MusicFiles, KindTableWithAndWithoutOldMusic) {
    const char* fresh[] = {"boss.mp3",     "outdoors_new.mp3", "forest_new.mp3",
                           "dungeons.mp3", "caverns_new.mp3",  "sadness_new.mp3",
                           "noises.mp3",   "halloween01.mp3",  "noelmusic01.mp3"};
    const char* old[] = {"boss.mp3",    "outdoors.mp3", "forest.mp3",      "dungeons.mp3",   "caverns.mp3",
                         "sadness.mp3", "noises.mp3",   "halloween01.mp3", "noelmusic01.mp3"};
    for (int code = 0; code <= 8; ++code) {
        EXPECT_EQ(GameMusic::MusicFileName(code, false), fresh[code]) << code;
        EXPECT_EQ(GameMusic::MusicFileName(code, true), old[code]) << code;
    }
    for (int code : {-1, 9, 10, 255}) EXPECT_EQ(GameMusic::MusicFileName(code, false), "") << code;
    EXPECT_STREQ(GameMusic::AmbienceFileName(1), "cavern01.mp3");
    EXPECT_STREQ(GameMusic::AmbienceFileName(2), "crypt01.mp3");
    EXPECT_EQ(GameMusic::AmbienceFileName(0), nullptr);
    EXPECT_EQ(GameMusic::AmbienceFileName(3), nullptr);
}

TEST(MusicPlayerTime, SplitsHoursMinutesSeconds) {
    int h, m, s, total;
    CKWPlayVideo::SplitHms(36610000000LL, &h, &m, &s, &total);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(total, 3661);
    CKWPlayVideo::SplitHms(9999999, &h, &m, &s, &total);
    EXPECT_EQ(total, 0);
}

TEST(MusicPlayerNames, FileNameOfPath) {
    char out[16];
    CKWPlayVideo::GetFileNameOfPath("C:\\Game\\Sounds\\Music\\boss.mp3", out, sizeof(out));
    EXPECT_STREQ(out, "boss.mp3");
    CKWPlayVideo::GetFileNameOfPath("a/b/forest_new.mp3", out, sizeof(out));
    EXPECT_STREQ(out, "forest_new.mp3");
    CKWPlayVideo::GetFileNameOfPath("plain.mp3", out, sizeof(out));
    EXPECT_STREQ(out, "plain.mp3");
    CKWPlayVideo::GetFileNameOfPath("x/a-very-long-file-name.mp3", out, 8);
    EXPECT_STREQ(out, "a-very-");
}

class Music : public SoundEnv {
public:
    void SetUp() override {
        SoundEnv::SetUp();
        const std::string tone = soundtest::MakeMp3("music-tone", 0.5);
        ASSERT_FALSE(tone.empty());
        const fs::path root = soundtest::TempDir() / "Sounds";
        fs::create_directories(root / "Music");
        fs::create_directories(root / "Fx");
        for (const char* name : {"outdoors.mp3", "sadness_new.mp3", "boss.mp3", "forest_new.mp3"}) {
            fs::copy_file(tone, root / "Music" / name, fs::copy_options::overwrite_existing);
        }
        fs::copy_file(tone, root / "Fx" / "Crypt01.MP3", fs::copy_options::overwrite_existing);
    }
    void TearDown() override {
        music.reset();
        SoundEnv::TearDown();
    }
    CKWPlayVideo* MusicPlayer() {
        CriticalSectionLock g(music->Lock());
        return music->GetMusicPlayer();
    }
    CKWPlayVideo* AmbiencePlayer() {
        CriticalSectionLock g(music->Lock());
        return music->GetAmbiencePlayer();
    }
    static void Mix(int frames) {
        std::vector<float> out(2 * frames);
        MixerMix(out.data(), frames, 44100);
    }

    std::unique_ptr<GameMusic> music = std::make_unique<GameMusic>();
};

TEST_F(Music, FollowsTheTileCodes) {
    opts.tileMusic = 2;     // forest_new.mp3
    opts.tileAmbience = 2;  // crypt01.mp3, found whatever its letter case
    music->Update();
    CKWPlayVideo* m = MusicPlayer();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->GetStream(), nullptr);
    EXPECT_EQ(m->GetState(), CKWPlayVideo::kPlaying);
    EXPECT_EQ(m->GetVolume(), 90);
    ASSERT_NE(AmbiencePlayer(), nullptr);
    EXPECT_NE(AmbiencePlayer()->GetStream(), nullptr);

    music->Update();  // same codes: nothing changes
    EXPECT_EQ(MusicPlayer(), m);

    opts.tileMusic = 9;  // no music; the ambience follows its own code
    music->Update();
    EXPECT_EQ(MusicPlayer(), nullptr);
    EXPECT_NE(AmbiencePlayer(), nullptr);

    opts.tileAmbience = 3;  // no such ambience
    music->Update();
    EXPECT_EQ(AmbiencePlayer(), nullptr);
    EXPECT_EQ(music->GetCurrentAmbience(), 3);
}

TEST_F(Music, OldMusicOptionChoosesTheFile) {
    opts.tileMusic = 1;  // only outdoors.mp3 exists
    music->Update();
    ASSERT_NE(MusicPlayer(), nullptr);
    EXPECT_EQ(MusicPlayer()->GetStream(), nullptr);  // outdoors_new.mp3 missing: silent, no trace
    EXPECT_TRUE(opts.traces.empty());
    opts.oldMusic = true;
    music->StopAll();
    music->Update();
    ASSERT_NE(MusicPlayer(), nullptr);
    EXPECT_NE(MusicPlayer()->GetStream(), nullptr);
}

TEST_F(Music, MuteStopsAndForgetsThenRestartsFromTheBeginning) {
    opts.tileMusic = 0;
    music->Update();
    Mix(4096);
    ASSERT_NE(MusicPlayer(), nullptr);
    EXPECT_GT(MusicPlayer()->GetPosition(), 0);
    opts.muted = true;
    music->Update();
    EXPECT_EQ(music->GetCurrentMusic(), -1);
    EXPECT_EQ(MusicPlayer()->GetState(), CKWPlayVideo::kStopped);
    EXPECT_EQ(MusicPlayer()->GetPosition(), 0);
    music->ResumeAll();  // muted: nothing
    EXPECT_FALSE(MixerIsStreamPlaying(MusicPlayer()->GetStream()));
    opts.muted = false;
    music->Update();
    EXPECT_EQ(music->GetCurrentMusic(), 0);
    EXPECT_EQ(MusicPlayer()->GetPosition(), 0);
    EXPECT_TRUE(MixerIsStreamPlaying(MusicPlayer()->GetStream()));
}

TEST_F(Music, FocusPausesAndResumes) {
    opts.tileMusic = 0;
    opts.tileAmbience = 2;
    music->Update();
    Mix(2048);
    music->PauseAll();
    const int64_t at = MusicPlayer()->GetPosition();
    Mix(2048);
    EXPECT_EQ(MusicPlayer()->GetPosition(), at);
    EXPECT_EQ(AmbiencePlayer()->GetState(), CKWPlayVideo::kPaused);
    music->ResumeAll();
    Mix(2048);
    EXPECT_GT(MusicPlayer()->GetPosition(), at);
    EXPECT_EQ(AmbiencePlayer()->GetState(), CKWPlayVideo::kPlaying);
}

TEST_F(Music, LoopFinishedRewindsAtTheEnd) {
    opts.tileMusic = 0;
    music->Update();
    CKWPlayVideo* m = MusicPlayer();
    m->SetPosition(m->GetDuration() + 10000000);  // beyond: to the end
    EXPECT_EQ(m->GetPosition(), m->GetDuration());
    music->LoopFinished();
    EXPECT_EQ(m->GetPosition(), 0);
    EXPECT_TRUE(MixerIsStreamPlaying(m->GetStream()));
    music->LoopFinished();  // not at its end: left alone
    EXPECT_EQ(m->GetPosition(), 0);
}

TEST_F(Music, TitleMusicAndVolumes) {
    opts.tileAmbience = 2;
    music->Update();
    music->PlayTitleMusic();
    EXPECT_EQ(AmbiencePlayer(), nullptr);
    ASSERT_NE(MusicPlayer(), nullptr);
    EXPECT_NE(MusicPlayer()->GetStream(), nullptr);  // sadness_new.mp3
    EXPECT_EQ(MusicPlayer()->GetVolume(), 100);
    opts.musicVolume = 4;
    music->ApplyVolumes();
    EXPECT_EQ(MusicPlayer()->GetVolume(), 20);
    opts.muted = true;
    music->PlayTitleMusic();
    EXPECT_EQ(MusicPlayer(), nullptr);
}

TEST_F(Music, PlayerStatesAndFailures) {
    CKWPlayVideo p;
    opts.audioStarts = false;  // no output device: nothing is opened
    EXPECT_EQ(p.Open((soundtest::TempDir() / "Sounds" / "Music" / "boss.mp3").string()), CKWPlayVideo::kEFail);
    EXPECT_EQ(p.GetStream(), nullptr);
    EXPECT_EQ(p.GetState(), CKWPlayVideo::kStopped);
    ASSERT_EQ(opts.traces.size(), 1u);
    EXPECT_EQ(opts.traces[0].rfind("music: no output device for '", 0), 0u);
    opts.audioStarts = true;
    opts.traces.clear();
    EXPECT_EQ(p.Open((soundtest::TempDir() / "Sounds" / "Music" / "none.mp3").string()), CKWPlayVideo::kEFail);
    ASSERT_EQ(opts.traces.size(), 1u);
    EXPECT_EQ(opts.traces[0].rfind("music: cannot open '", 0), 0u);
    EXPECT_EQ(p.GetPosition(), 0);
    p.Stop();
    p.Play();
    EXPECT_EQ(p.GetState(), CKWPlayVideo::kStopped);

    ASSERT_EQ(p.Open((soundtest::TempDir() / "Sounds" / "Music" / "boss.mp3").string()), 0);
    EXPECT_NEAR(static_cast<double>(p.GetDuration()) / 1e7, 0.5, 0.1);
    Mix(2048);
    p.TogglePause();
    EXPECT_EQ(p.GetState(), CKWPlayVideo::kPaused);
    p.TogglePause();
    EXPECT_EQ(p.GetState(), CKWPlayVideo::kPlaying);
    p.Stop();
    EXPECT_EQ(p.GetPosition(), 0);
    EXPECT_FALSE(MixerIsStreamPlaying(p.GetStream()));
    p.Stop();  // stopped: nothing
    EXPECT_EQ(p.GetState(), CKWPlayVideo::kStopped);
    p.Play();  // from the beginning
    EXPECT_EQ(p.GetState(), CKWPlayVideo::kPlaying);
    EXPECT_EQ(p.GetPosition(), 0);
    p.Close();
    EXPECT_EQ(p.GetDuration(), 0);
    EXPECT_EQ(p.GetStream(), nullptr);
}

TEST_F(Music, ThreadStartsOnRequestAndStops) {
    EXPECT_FALSE(music->IsThreadRunning());
    music->Start();
    EXPECT_TRUE(music->IsThreadRunning());
    music->Start();  // once
    music->Shutdown();
    EXPECT_FALSE(music->IsThreadRunning());
}

}  // namespace
