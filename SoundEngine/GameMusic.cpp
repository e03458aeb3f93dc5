#include "SoundEngine/GameMusic.h"

#include <chrono>
#include <exception>

#include "core/DebugLog.h"
#include "SoundEngine/SoundServices.h"
#include "platform/ThreadName.h"

namespace {
struct MusicKind {
    const char* stem;
    bool getsNew;
};
constexpr MusicKind kKinds[] = {
    {"boss", false},   {"outdoors", true}, {"forest", true},       {"dungeons", false},    {"caverns", true},
    {"sadness", true}, {"noises", false},  {"halloween01", false}, {"noelmusic01", false},
};
}  // namespace

GameMusic& GameMusic::Instance() {
    static GameMusic music;
    return music;
}

GameMusic::GameMusic() = default;

GameMusic::~GameMusic() {
    StopAll();
    Shutdown();
    CriticalSectionLock guard(lock_);
    music_.reset();
    ambience_.reset();
}

void GameMusic::Start() {
    std::lock_guard<std::mutex> guard(wakeLock_);
    if (thread_.joinable()) return;
    running_ = true;
    thread_ = std::thread([this] { ThreadProc(); });
}

void GameMusic::Shutdown() {
    {
        std::lock_guard<std::mutex> guard(wakeLock_);
        running_ = false;
    }
    wake_.notify_all();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

std::string GameMusic::MusicFileName(int code, bool oldMusic) {
    if (code < 0 || code > 8) return "";
    const MusicKind& k = kKinds[code];
    return std::string(k.stem) + (k.getsNew && !oldMusic ? "_new" : "") + ".mp3";
}

const char* GameMusic::AmbienceFileName(int code) {
    if (code == 1) return "cavern01.mp3";
    if (code == 2) return "crypt01.mp3";
    return nullptr;
}

void GameMusic::Update() {
    if (sound::GetMuted()) {
        StopAll();
        return;
    }
    int x = 0, y = 0;
    sound::PlayerTile(x, y);
    const int music = sound::MusicArea(x, y);
    musicRead_.store(music);
    if (music != musicCode_.load()) {
        musicCode_.store(music);
        CriticalSectionLock guard(lock_);
        if (music == kNoMusic)
            music_.reset();
        else
            PlayAreaMusic(music);
    }
    const int ambience = sound::AmbienceArea(x, y);
    ambienceRead_.store(ambience);
    if (ambience != ambienceCode_.load()) {
        ambienceCode_.store(ambience);
        CriticalSectionLock guard(lock_);
        if (ambience == 0)
            ambience_.reset();
        else
            PlayAmbience(ambience);
    }
}

void GameMusic::PlayAreaMusic(int code) {
    CriticalSectionLock guard(lock_);
    PlayMusic(code, sound::GetMusicVolume());
}

void GameMusic::PlayMusic(int code, int step) {
    CriticalSectionLock guard(lock_);
    music_.reset();
    if (sound::GetMuted()) return;
    auto player = std::make_unique<CKWPlayVideo>();
    player->SetVolume(step * 5, true);
    music_ = std::move(player);
    const std::string name = MusicFileName(code, sound::GetOldMusic());
    if (name.empty()) return;  // a player without a file: silence
    const std::string path = sound::MusicPath(name);
    if (sound::FileExists(path) && music_->Open(path) != 0) music_.reset();
}

void GameMusic::PlayAmbience(int code) {
    CriticalSectionLock guard(lock_);
    ambience_.reset();
    if (sound::GetMuted()) return;
    auto player = std::make_unique<CKWPlayVideo>();
    player->SetVolume(sound::GetAmbiantFxVolume() * 5, true);
    const char* name = AmbienceFileName(code);
    if (!name || player->Open(sound::SoundFxPath(name)) != 0) return;
    ambience_ = std::move(player);
}

void GameMusic::PlayTitleMusic() {
    CriticalSectionLock guard(lock_);
    music_.reset();
    ambience_.reset();
    if (!sound::GetMuted()) PlayMusic(5, 20);
}

void GameMusic::ApplyVolumes() {
    CriticalSectionLock guard(lock_);
    if (music_) music_->SetVolume(sound::GetMusicVolume() * 5, true);
    if (ambience_) ambience_->SetVolume(sound::GetAmbiantFxVolume() * 5, true);
}

void GameMusic::StopAll() {
    {
        CriticalSectionLock guard(lock_);
        if (music_) music_->Stop();
        if (ambience_) ambience_->Stop();
    }
    musicCode_.store(-1);
    ambienceCode_.store(-1);
}

void GameMusic::PauseAll() {
    CriticalSectionLock guard(lock_);
    if (music_) music_->Pause();
    if (ambience_) ambience_->Pause();
}

void GameMusic::ResumeAll() {
    if (sound::GetMuted()) return;
    CriticalSectionLock guard(lock_);
    if (music_) music_->Play();
    if (ambience_) ambience_->Play();
}

void GameMusic::LoopFinished() {
    CriticalSectionLock guard(lock_);
    for (CKWPlayVideo* p : {music_.get(), ambience_.get()}) {
        if (p && p->GetPosition() >= p->GetDuration()) p->Rewind();
    }
}

void GameMusic::ThreadProc() {
    qyx::platform::NameThisThread("music");
    try {
        std::unique_lock<std::mutex> guard(wakeLock_);
        while (running_) {
            guard.unlock();
            const bool muted = sound::GetMuted();
            if (!muted) LoopFinished();
            guard.lock();
            wake_.wait_for(guard, std::chrono::milliseconds(muted ? 1000 : 250), [this] { return !running_; });
        }
    } catch (const std::exception& e) {
        DEBUG_LOG("Exception: %s", e.what());
    } catch (...) {
        DEBUG_LOG("Exception: Unknowed");
    }
}
