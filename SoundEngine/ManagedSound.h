// A sound as the sound manager's two threads handle it (SoundManager.h): the refill thread
// refills the streamed ones, the fade thread steps the volume of the faded one, starts it and
// ends it. A sound buffer (SoundBuffer.h) is one; each call takes the sound's own lock.
#pragma once

class ManagedSound {
public:
    // The refill thread: streams the next part of the source into the played part of the ring.
    virtual void RefillRing() = 0;
    // The fade thread: the attenuation of a fade step, in hundredths of a decibel.
    virtual void SetFadeVolume(int hundredthsOfDb) = 0;
    // A fade in starts the sound looping.
    virtual void StartLooping() = 0;
    // A fade replaced by another, or a fade out at its end, stops the sound...
    virtual void StopFaded() = 0;
    // ... and the end of a fade out then frees its voice.
    virtual void ReleaseFaded() = 0;

protected:
    ~ManagedSound() = default;
};
