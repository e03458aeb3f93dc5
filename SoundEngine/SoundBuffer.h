// A sound source joined to a mixer voice: either the whole sound, read once at creation, or a
// streamed ring of two stream lengths that the sound manager's refill thread keeps filling.
#pragma once
#include <cstdint>
#include <memory>

#include "core/Locks.h"
#include "SoundEngine/ManagedSound.h"

struct MixBuffer;
class R9Filter;

class SoundBuffer : public ManagedSound {
public:
    enum Flags : uint32_t {
        kStreamed = 1,    // a ring refilled from the source
        kPlayInGame = 2,  // may play while in game
        kPlaying = 4,     // set by Play, cleared by Stop (kept when a voice ends by itself)
    };

    SoundBuffer();
    virtual ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // Makes and fills the voice from the source (nothing while audio is unavailable).
    void Create(R9Filter* source, uint32_t flags, uint32_t streamMs);
    // Starts or resumes the voice; a streamed sound always loops and joins the refill list.
    void Play(bool loop);
    // Stops the voice (its position stays); a streamed sound leaves the refill list.
    void Stop();
    // Streams the next part of the source into the played part of the ring.
    void Refill();
    // Attenuation in hundredths of a decibel.
    void SetVolume(int hundredthsOfDb);
    // Frees the voice (not once the program is quitting) and the staging memory.
    void Release();

    MixBuffer* GetVoice() const { return voice_; }
    uint32_t GetFlags() const { return flags_; }
    uint32_t GetBufferSize() const { return bufferSize_; }
    uint32_t GetReadPosition() const { return readPos_; }
    uint32_t GetWritePosition() const { return writePos_; }
    // The last attenuation applied with SetVolume (0 before any).
    int GetVolume() const { return volume_; }

    // What the sound manager's threads do to it (ManagedSound.h): this class's own calls, never
    // those a derived class hides them with.
    void RefillRing() final { SoundBuffer::Refill(); }
    void SetFadeVolume(int hundredthsOfDb) final { SoundBuffer::SetVolume(hundredthsOfDb); }
    void StartLooping() final { SoundBuffer::Play(true); }
    void StopFaded() final { SoundBuffer::Stop(); }
    void ReleaseFaded() final { SoundBuffer::Release(); }

protected:
    CriticalSectionWrapper& Lock() { return lock_; }
    void SetVoice(MixBuffer* voice) { voice_ = voice; }
    void SetFlags(uint32_t flags) { flags_ = flags; }

private:
    // Reads n bytes of the source from the read position into the staging buffer, going round
    // to the source's start as often as needed; advances the read position.
    bool ReadWrapped(uint32_t n);
    void ReleaseLocked();

    MixBuffer* voice_ = nullptr;
    uint32_t readPos_ = 0;
    uint32_t bufferSize_ = 0;
    uint32_t writePos_ = 0;
    uint32_t sourceSize_ = 0;
    std::unique_ptr<uint8_t[]> staging_;
    uint32_t flags_ = 0;
    int volume_ = 0;
    R9Filter* source_ = nullptr;
    CriticalSectionWrapper lock_;
};
