#include "SoundEngine/SoundManager.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <exception>

#include "core/Clock.h"
#include "core/DebugLog.h"
#include "SoundEngine/SoundServices.h"
#include "platform/ThreadName.h"

namespace {
std::atomic<SoundManager*> g_manager{nullptr};

// Best effort "above normal": ordinary users may not raise a thread's priority here.
void RaiseOwnPriority() { (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -2); }
}  // namespace

SoundManager* SoundManager::Instance() { return g_manager.load(); }
void SoundManager::SetInstance(SoundManager* manager) { g_manager.store(manager); }
bool SoundManager::IsAudioAvailable() {
    SoundManager* m = g_manager.load();
    return m && m->IsAvailable();
}

SoundManager::SoundManager() = default;

SoundManager::~SoundManager() {
    {
        std::lock_guard<std::mutex> guard(eventLock_);
        stopping_ = true;
        signalled_ = true;
    }
    event_.notify_all();
    if (refill_.joinable()) refill_.join();
    if (fade_.joinable()) fade_.join();
    SoundManager* self = this;
    g_manager.compare_exchange_strong(self, nullptr);
}

bool SoundManager::Create(void*, int, int, int, std::string* error, bool startThreads) {
    refillPeriod_.store(0);
    SetInstance(this);
    flags_.store(0);
    if (!sound::StartAudio()) {
        if (error) *error = kNoDeviceText;
        return false;
    }
    flags_.fetch_or(1);
    {
        std::lock_guard<std::mutex> guard(listLock_);
        streamed_.clear();
    }
    if (startThreads && !refill_.joinable()) {
        refill_ = std::thread([this] { RefillThread(); });
        fade_ = std::thread([this] { FadeThread(); });
    }
    return true;
}

bool SoundManager::ShouldStop() const {
    {
        std::lock_guard<std::mutex> guard(eventLock_);
        if (stopping_) return true;
    }
    return sound::IsQuitting();
}

void SoundManager::Wait(uint32_t ms, bool event) {
    std::unique_lock<std::mutex> guard(eventLock_);
    event_.wait_for(guard, std::chrono::milliseconds(ms), [&] { return stopping_ || (event && signalled_); });
    if (event) signalled_ = false;  // the event resets itself when a wait takes it
}

void SoundManager::Signal() {
    {
        std::lock_guard<std::mutex> guard(eventLock_);
        signalled_ = true;
    }
    event_.notify_all();
}

bool SoundManager::AddStreamed(ManagedSound* sound) {
    std::lock_guard<std::mutex> guard(listLock_);
    if (std::find(streamed_.begin(), streamed_.end(), sound) != streamed_.end()) return true;
    if (streamed_.size() >= kMaxStreamed) return false;
    streamed_.push_back(sound);
    return true;
}

void SoundManager::RemoveStreamed(ManagedSound* sound) {
    std::lock_guard<std::mutex> guard(listLock_);
    streamed_.erase(std::remove(streamed_.begin(), streamed_.end(), sound), streamed_.end());
}

void SoundManager::WaitForRefillPass() { std::lock_guard<std::mutex> pass(refillPass_); }

size_t SoundManager::GetStreamedCount() {
    std::lock_guard<std::mutex> guard(listLock_);
    return streamed_.size();
}

void SoundManager::RefillAll() {
    std::lock_guard<std::mutex> pass(refillPass_);
    ManagedSound* list[kMaxStreamed];
    size_t n = 0;
    {
        std::lock_guard<std::mutex> guard(listLock_);
        n = std::min(streamed_.size(), kMaxStreamed);
        std::copy_n(streamed_.begin(), n, list);
    }
    // The list's guard is not held here: a buffer's lock comes before it.
    for (size_t i = 0; i < n; ++i) list[i]->RefillRing();
}

void SoundManager::RefillThread() {
    qyx::platform::NameThisThread("sound-refill");
    try {
        sound::MarkThreadRunning(5);
        RaiseOwnPriority();
        uint32_t last = TimeGetTime();
        while (!ShouldStop()) {
            Wait(50, false);
            const uint32_t period = refillPeriod_.load();
            const uint32_t elapsed = std::min(TimeGetTime() - last, period);
            Wait(period - elapsed, true);
            if (ShouldStop()) break;
            last = TimeGetTime();
            RefillAll();
        }
        sound::MarkThreadDone(5);
    } catch (const std::exception& e) {
        DEBUG_LOG("Exception: %s", e.what());
    } catch (...) {
        DEBUG_LOG("Exception: Unknowed");
    }
}

void SoundManager::FadeThread() {
    qyx::platform::NameThisThread("sound-fade");
    try {
        sound::MarkThreadRunning(6);
        while (!ShouldStop()) {
            Wait(100, false);
            if (ShouldStop()) break;
            FadeStep();
        }
        sound::MarkThreadDone(6);
    } catch (const std::exception& e) {
        DEBUG_LOG("Exception: %s", e.what());
    } catch (...) {
        DEBUG_LOG("Exception: Unknowed");
    }
}

void SoundManager::FadeStep() {
    CriticalSectionLock guard(lock_);
    if (!faded_) return;
    faded_->SetFadeVolume(fadeVolume_);
    fadeVolume_ += fadeStep_;
    if (fadeStep_ < 0) {
        if (fadeVolume_ < -2000) {
            faded_->StopFaded();
            faded_->ReleaseFaded();
            faded_ = nullptr;
        }
    } else if (fadeTarget_ < fadeVolume_) {
        faded_ = nullptr;  // plays on at the last volume applied
    }
}

void SoundManager::FadeOut(ManagedSound* sound, int v) {
    CriticalSectionLock guard(lock_);
    fadeVolume_ = v;
    fadeStep_ = -50;
    if (faded_ && faded_ != sound) faded_->StopFaded();
    faded_ = sound;
}

void SoundManager::FadeIn(ManagedSound* sound, int target) {
    CriticalSectionLock guard(lock_);
    fadeVolume_ = -2000;
    fadeTarget_ = target;
    fadeStep_ = 50;
    if (faded_ && faded_ != sound) faded_->StopFaded();
    faded_ = sound;
    if (sound) {
        sound->SetFadeVolume(-2000);
        sound->StartLooping();
    }
}

void SoundManager::ForgetFaded(ManagedSound* sound) {
    CriticalSectionLock guard(lock_);
    if (faded_ == sound) faded_ = nullptr;
}

ManagedSound* SoundManager::GetFadedSound() {
    CriticalSectionLock guard(lock_);
    return faded_;
}
