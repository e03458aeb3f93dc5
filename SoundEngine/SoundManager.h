// The process-wide sound service: starts platform audio, tells whether audio is available, keeps
// the streamed sounds and runs the refill thread (thread-done flag 5) and the fade thread (6).
// The sounds it keeps and fades are sound buffers, seen through what its threads do to them
// (ManagedSound.h).
// The threads end on the quit flag or when the manager is destroyed; the destructor joins them.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/Locks.h"
#include "SoundEngine/ManagedSound.h"

class SoundManager {
public:
    static constexpr size_t kMaxStreamed = 10;
    static constexpr const char* kNoDeviceText = "SDL3 audio: no output device";

    SoundManager();
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Starts platform audio (window, rate, bits and channels are accepted and not used: the
    // output is float stereo 44100 Hz). True when audio started; else audio stays unavailable
    // and `error` holds the reason. Starts both threads unless `startThreads` is false (tests).
    bool Create(void* window, int rate, int bits, int channels, std::string* error, bool startThreads = true);

    // Fades the sound down from v, then stops and releases it.
    void FadeOut(ManagedSound* sound, int v);
    // Starts the sound looping at -2000 and fades it up to the target.
    void FadeIn(ManagedSound* sound, int target);
    // One tick of the fade thread (every 100 ms).
    void FadeStep();
    // One pass of the refill thread over the streamed sounds.
    void RefillAll();
    // Wakes the refill thread (a streamed sound started, or shutdown).
    void Signal();

    // Streamed list, used by sound buffers. Add is false when the list is full.
    bool AddStreamed(ManagedSound* sound);
    void RemoveStreamed(ManagedSound* sound);
    // Waits until no refill pass is using a buffer that just left the list.
    void WaitForRefillPass();
    size_t GetStreamedCount();

    uint32_t GetRefillPeriod() const { return refillPeriod_.load(); }
    void SetRefillPeriod(uint32_t ms) { refillPeriod_.store(ms); }
    bool IsAvailable() const { return (flags_.load() & 1) != 0; }
    // Drops a sound that is going away from the fade.
    void ForgetFaded(ManagedSound* sound);
    ManagedSound* GetFadedSound();

    // The process-wide manager (null before start-up creates one).
    static SoundManager* Instance();
    static void SetInstance(SoundManager* manager);
    // Audio is available: a manager exists and its audio started.
    static bool IsAudioAvailable();

private:
    void RefillThread();
    void FadeThread();
    bool ShouldStop() const;
    // Waits up to ms for the stop flag (and for the event, when `event` is set).
    void Wait(uint32_t ms, bool event);

    CriticalSectionWrapper lock_;  // the fade state
    ManagedSound* faded_ = nullptr;
    int fadeVolume_ = 0;
    int fadeStep_ = 0;
    int fadeTarget_ = 0;
    std::atomic<uint32_t> flags_{0};
    std::atomic<uint32_t> refillPeriod_{0};

    std::mutex listLock_;
    std::vector<ManagedSound*> streamed_;
    std::mutex refillPass_;  // held by the refill thread while it walks its copy of the list

    mutable std::mutex eventLock_;
    std::condition_variable event_;
    bool signalled_ = false;
    bool stopping_ = false;
    std::thread refill_;
    std::thread fade_;
};
