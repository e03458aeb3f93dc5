// A named sound effect of the bank on a mixer voice: shared through a reference count,
// duplicable into independent voices over the same sample data, played under the per-character
// sound options (mute and effect volume) and, outside the game, only as a front-end sound.
#pragma once
#include <cstdint>
#include <mutex>

#include "SoundEngine/SoundBuffer.h"
#include "SoundEngine/SoundSources.h"

class SoundObject : public SoundBuffer {
public:
    // Play context that also plays outside the game (login and character screens).
    static constexpr uint8_t kFrontEnd = 2;

    SoundObject();
    ~SoundObject() override;

    // Counts a reference; the first call loads the named sound (flags 2 in this program).
    void Create(const char* name, int flags);
    void Play(uint8_t context);
    // Percent of full volume; 0 also stops the sound.
    void SetVolume(uint32_t percent);
    void Stop();
    // Makes this object a further voice over the source's sample data (a voice it held before is
    // released first).
    void Duplicate(SoundObject& source);
    // Drops one reference, or all when forced; the last frees the voice and the bank entry.
    void Release(bool force);
    bool IsPlaying() const;

    bool IsLoaded() const;
    uint32_t GetRefCount() const;
    const R9VSBFilter& GetSource() const { return source_; }

    // Attenuation in hundredths of a decibel for a percentage (0 -> -10000, 100 or more -> 0).
    static int AttenuationFromPercent(uint32_t percent);

private:
    R9VSBFilter source_;
    mutable std::recursive_mutex refLock_;  // the count, the loaded and playing flags
    uint8_t loaded_ = 0;
    uint32_t refs_ = 0;
    uint8_t playing_ = 0;
};
