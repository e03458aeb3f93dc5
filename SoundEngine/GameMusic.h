// The area music and ambience: two players chosen by the music-area and ambience codes of the
// player's tile, the title music of the front-end screens, the mute and volume options, focus
// pause and resume, and a thread that loops both players (every 250 ms, 1000 ms while muted).
// The thread is started by the start-up code (Start), never during static construction.
#pragma once
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/Locks.h"
#include "SoundEngine/MusicPlayer.h"

class GameMusic {
public:
    static constexpr int kNoMusic = 9;

    // The process-wide area music.
    static GameMusic& Instance();

    GameMusic();
    ~GameMusic();
    GameMusic(const GameMusic&) = delete;
    GameMusic& operator=(const GameMusic&) = delete;

    // Starts the area-music thread (once). Shutdown stops and joins it.
    void Start();
    void Shutdown();
    bool IsThreadRunning() const { return thread_.joinable(); }

    // Follows the codes of the player's tile.
    void Update();
    void PlayTitleMusic();
    void PlayAreaMusic(int code);
    void PlayMusic(int code, int step);
    void PlayAmbience(int code);
    void ApplyVolumes();
    void StopAll();
    void PauseAll();
    void ResumeAll();
    void LoopFinished();

    // The music file of a kind: the stem, "_new" for kinds 1, 2, 4 and 5 unless OLD_MUSIC, then
    // ".mp3"; "" for a code outside 0 to 8.
    static std::string MusicFileName(int code, bool oldMusic);
    // "cavern01.mp3" for 1, "crypt01.mp3" for 2, null otherwise.
    static const char* AmbienceFileName(int code);

    // Inspection (tests, diagnostics); the pointers are only valid under Lock().
    CriticalSectionWrapper& Lock() { return lock_; }
    CKWPlayVideo* GetMusicPlayer() { return music_.get(); }
    CKWPlayVideo* GetAmbiencePlayer() { return ambience_.get(); }
    int GetCurrentMusic() const { return musicCode_.load(); }
    int GetCurrentAmbience() const { return ambienceCode_.load(); }

private:
    void ThreadProc();

    CriticalSectionWrapper lock_;
    std::atomic<int> musicRead_{-1};
    std::atomic<int> musicCode_{-1};
    std::atomic<int> ambienceRead_{-1};
    std::atomic<int> ambienceCode_{-1};
    std::unique_ptr<CKWPlayVideo> music_;
    std::unique_ptr<CKWPlayVideo> ambience_;

    std::mutex wakeLock_;
    std::condition_variable wake_;
    bool running_ = false;
    std::thread thread_;
};
