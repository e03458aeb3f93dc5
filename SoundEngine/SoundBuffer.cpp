#include "SoundEngine/SoundBuffer.h"

#include <algorithm>
#include <limits>

#include "core/DebugLog.h"
#include "SoundEngine/Mixer.h"
#include "SoundEngine/SoundManager.h"
#include "SoundEngine/SoundServices.h"
#include "SoundEngine/SoundSources.h"

SoundBuffer::SoundBuffer() = default;

SoundBuffer::~SoundBuffer() {
    if (SoundManager* m = SoundManager::Instance()) m->ForgetFaded(this);
    {
        CriticalSectionLock guard(lock_);
        if ((flags_ & kStreamed) && (flags_ & kPlaying)) {
            if (SoundManager* m = SoundManager::Instance()) m->RemoveStreamed(this);
        }
        if (!sound::IsQuitting()) ReleaseLocked();
        staging_.reset();
    }
    // A refill pass may still hold this buffer from before it left the list.
    if (flags_ & kStreamed) {
        if (SoundManager* m = SoundManager::Instance()) m->WaitForRefillPass();
    }
}

void SoundBuffer::Create(R9Filter* source, uint32_t flags, uint32_t streamMs) {
    if (!SoundManager::IsAudioAvailable() || !source) return;
    CriticalSectionLock guard(lock_);
    if (voice_) ReleaseLocked();
    source_ = source;
    flags_ = flags;
    sourceSize_ = source->GetSize();
    if (sourceSize_ == 0) return;
    const WaveFormat* format = source->GetFormat();
    if (!format) return;

    uint64_t size = sourceSize_;
    if (flags & kStreamed) {
        if (format->avgBytesPerSec == 0) return;
        // Two stream lengths, in whole frames.
        size = static_cast<uint64_t>(format->avgBytesPerSec) * streamMs * 2 / 1000;
        if (format->blockAlign > 1) size -= size % format->blockAlign;
        if (size > std::numeric_limits<uint32_t>::max()) return;
        if (SoundManager* m = SoundManager::Instance()) m->SetRefillPeriod(streamMs / 2);
    }
    bufferSize_ = static_cast<uint32_t>(size);
    if (bufferSize_ == 0) return;

    staging_.reset(new uint8_t[bufferSize_]);
    readPos_ = 0;
    writePos_ = 0;
    if (format->formatTag == 1) {
        voice_ = MixerCreateBuffer(static_cast<int>(format->samplesPerSec), format->channels, format->bitsPerSample,
                                   bufferSize_);
    }
    if (!voice_) {
        staging_.reset();
        return;
    }
    const bool read = (flags & kStreamed) ? ReadWrapped(bufferSize_) : source->Read(0, bufferSize_, staging_.get());
    if (!read) {
        staging_.reset();
        MixerReleaseBuffer(voice_);
        voice_ = nullptr;
        return;
    }
    MixerWriteBuffer(voice_, 0, staging_.get(), bufferSize_);
    if (!(flags & kStreamed)) {
        readPos_ += bufferSize_;
        staging_.reset();  // a whole sound is never read again
    }
}

bool SoundBuffer::ReadWrapped(uint32_t n) {
    if (!source_ || !staging_ || sourceSize_ == 0 || n > bufferSize_) return false;
    uint32_t done = 0;
    while (done < n) {
        if (readPos_ >= sourceSize_) readPos_ = 0;
        const uint32_t run = std::min(n - done, sourceSize_ - readPos_);
        if (!source_->Read(readPos_, readPos_ + run, staging_.get() + done)) return false;
        done += run;
        readPos_ += run;
        if (readPos_ >= sourceSize_) readPos_ = 0;  // the source loops
    }
    return true;
}

void SoundBuffer::Play(bool loop) {
    CriticalSectionLock guard(lock_);
    SoundManager* m = SoundManager::Instance();
    if ((flags_ & kStreamed) && !(flags_ & kPlaying) && voice_ && m) {
        if (!m->AddStreamed(this)) {
            DEBUG_LOG("sound: no room for another streamed sound (%zu playing)", SoundManager::kMaxStreamed);
            return;
        }
        m->Signal();
        loop = true;
    }
    if (!SoundManager::IsAudioAvailable() || !voice_) return;
    if (!(flags_ & kPlaying) || !loop) {
        flags_ |= kPlaying;
        MixerPlayBuffer(voice_, loop);
    }
}

void SoundBuffer::Stop() {
    CriticalSectionLock guard(lock_);
    if (!SoundManager::IsAudioAvailable() || !voice_ || !(flags_ & kPlaying)) return;
    if (flags_ & kStreamed) {
        if (SoundManager* m = SoundManager::Instance()) m->RemoveStreamed(this);
    }
    flags_ &= ~kPlaying;
    MixerStopBuffer(voice_);
}

void SoundBuffer::Refill() {
    CriticalSectionLock guard(lock_);
    if (!SoundManager::IsAudioAvailable() || !(flags_ & kPlaying) || !voice_ || !staging_ || bufferSize_ == 0) return;
    const uint32_t p = MixerGetBufferPosition(voice_);
    const uint32_t n = writePos_ < p ? p - writePos_ : p + bufferSize_ - writePos_;
    if (!ReadWrapped(n)) return;
    MixerWriteBuffer(voice_, writePos_, staging_.get(), n);
    writePos_ = static_cast<uint32_t>((static_cast<uint64_t>(writePos_) + n) % bufferSize_);
}

void SoundBuffer::SetVolume(int v) {
    CriticalSectionLock guard(lock_);
    if (!SoundManager::IsAudioAvailable() || !voice_) return;
    volume_ = v;
    MixerSetBufferVolume(voice_, v);
}

void SoundBuffer::ReleaseLocked() {
    if (!sound::IsQuitting()) {
        MixerReleaseBuffer(voice_);
        voice_ = nullptr;
    }
    staging_.reset();
}

void SoundBuffer::Release() {
    CriticalSectionLock guard(lock_);
    if ((flags_ & kStreamed) && (flags_ & kPlaying)) {
        if (SoundManager* m = SoundManager::Instance()) m->RemoveStreamed(this);
        flags_ &= ~kPlaying;
    }
    ReleaseLocked();
}
