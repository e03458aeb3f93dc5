#include "Interface/windowkit/WindowSounds.h"

namespace {
WindowSound g_refusalSound{kRefusalSoundName};
}  // namespace

UiSoundHandle WindowSound::Handle() {
    const uint32_t serial = UiSoundHooksSerial();
    std::lock_guard<std::mutex> hold(lock_);
    if (!handle_ || hooksSerial_ != serial) {
        handle_ = CreateUiSound(name_);
        hooksSerial_ = serial;
    }
    return handle_;
}

void LoadRefusalSound() { g_refusalSound.Load(); }
void PlayRefusalSound() { g_refusalSound.Play(1); }
