#include "SoundEngine/SoundObject.h"

#include <cmath>
#include <shared_mutex>

#include "SoundEngine/Mixer.h"
#include "SoundEngine/SoundManager.h"
#include "SoundEngine/SoundServices.h"

namespace {
// Duplications never overlap.
std::shared_mutex& DuplicateLock() {
    static std::shared_mutex lock;
    return lock;
}
}  // namespace

int SoundObject::AttenuationFromPercent(uint32_t p) {
    if (p == 0) return -10000;
    if (p >= 100) return 0;
    return static_cast<int>((1.0 - std::log10(1.0 + static_cast<double>(p) / 100.0 * 9.0)) * -10000.0);
}

SoundObject::SoundObject() = default;

SoundObject::~SoundObject() { Release(true); }

void SoundObject::Create(const char* name, int flags) {
    std::lock_guard<std::recursive_mutex> guard(refLock_);
    ++refs_;
    if (loaded_) return;  // shared: this call's name and flags are not looked at
    loaded_ = 1;
    source_.Open(name, flags);
    SoundBuffer::Create(&source_, static_cast<uint32_t>(flags), 1000);
    SetVolume(100);
}

void SoundObject::Play(uint8_t context) {
    std::lock_guard<std::recursive_mutex> guard(refLock_);
    if (!loaded_) return;
    if (sound::GetMuted()) return;
    const int step = sound::GetSoundVolume();
    if (step <= 0) return;
    SetVolume(static_cast<uint32_t>(step) * 5);
    const uint32_t flags = GetFlags();
    if (sound::IsInGame()) {
        if (!(flags & kPlayInGame)) return;
        SoundBuffer::Play((flags & kStreamed) != 0);
        playing_ = 1;
    } else if (flags & kStreamed) {
        SoundBuffer::Play(true);
        playing_ = 1;
    } else if (context == kFrontEnd) {
        SoundBuffer::Play(false);
        playing_ = 1;
    }
}

void SoundObject::SetVolume(uint32_t percent) {
    std::lock_guard<std::recursive_mutex> guard(refLock_);
    if (!loaded_) return;
    if (percent == 0) Stop();
    SoundBuffer::SetVolume(AttenuationFromPercent(percent));
}

void SoundObject::Stop() {
    std::lock_guard<std::recursive_mutex> guard(refLock_);
    if (!loaded_) return;
    SoundBuffer::Stop();
    playing_ = 0;
}

void SoundObject::Duplicate(SoundObject& source) {
    std::unique_lock<std::shared_mutex> exclusive(DuplicateLock());
    if (!SoundManager::IsAudioAvailable()) return;
    MixBuffer* from = nullptr;
    {
        std::lock_guard<std::recursive_mutex> theirs(source.refLock_);
        CriticalSectionLock buffer(source.Lock());
        from = MixerDuplicateBuffer(source.GetVoice());
    }
    std::lock_guard<std::recursive_mutex> guard(refLock_);
    CriticalSectionLock buffer(Lock());
    if (MixBuffer* old = GetVoice()) {
        MixerReleaseBuffer(old);  // the voice being replaced would otherwise sound on unowned
        SetVoice(nullptr);
    }
    loaded_ = 1;
    ++refs_;
    SetVoice(from);
    SetFlags(kPlayInGame);
}

void SoundObject::Release(bool force) {
    std::lock_guard<std::recursive_mutex> guard(refLock_);
    if (!loaded_) {
        refs_ = 0;
        return;
    }
    const uint32_t before = refs_;
    if (refs_ > 0) --refs_;
    if (before == 1 || before == 0 || force) {
        refs_ = 0;
        SoundBuffer::Release();
        source_.Close();
        loaded_ = 0;
        playing_ = 0;
    }
}

bool SoundObject::IsPlaying() const {
    std::lock_guard<std::recursive_mutex> guard(refLock_);
    return playing_ != 0;
}

bool SoundObject::IsLoaded() const {
    std::lock_guard<std::recursive_mutex> guard(refLock_);
    return loaded_ != 0;
}

uint32_t SoundObject::GetRefCount() const {
    std::lock_guard<std::recursive_mutex> guard(refLock_);
    return refs_;
}
