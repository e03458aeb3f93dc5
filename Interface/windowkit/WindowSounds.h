// The windows' sound effects by name, made through the widgets' sound hooks (ui/UiState.h): made
// once on first need, and again when the hooks have changed since; silent without hooks. Every
// sound made lives until the shutdown, so a window keeps its sounds instead of making one a play.
#pragma once
#include <cstdint>
#include <mutex>

#include "ui/UiState.h"

// The "can't do that" sound of every window that refuses an action.
inline constexpr const char* kRefusalSoundName = "General NA sound";

class WindowSound {
public:
    explicit constexpr WindowSound(const char* name) : name_(name) {}
    WindowSound(const WindowSound&) = delete;
    WindowSound& operator=(const WindowSound&) = delete;

    // Makes the sound now unless it is made (a window's set-up, before its first play).
    void Load() { (void)Handle(); }
    void Play(uint8_t context = 1) { PlayUiSound(Handle(), context); }

private:
    UiSoundHandle Handle();

    const char* name_;
    std::mutex lock_;
    UiSoundHandle handle_ = nullptr;
    uint32_t hooksSerial_ = 0;
};

// The one refusal sound of the windows, in play context 1.
void LoadRefusalSound();
void PlayRefusalSound();
