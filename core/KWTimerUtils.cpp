#include "core/KWTimerUtils.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "core/DebugLog.h"
#include "platform/ThreadName.h"

struct KWTimerUtils::Shared {
    struct Slot {
        bool armed = false;
        int count = 0;
        int period = 0;
        Callback callback;
        void* userData = nullptr;
    };

    CriticalSectionWrapper lock;         // the slots and the callbacks
    std::array<Slot, kSlots + 1> slots;  // index 0 unused: slots are numbered 1..20
    std::atomic<bool> running{true};

    std::mutex stopMutex;  // the stop flag, the thread's end and `anyArmed`
    std::condition_variable stopSignal;
    bool stop = false;
    bool finished = false;
    bool anyArmed = false;  // a slot is armed: the thread ticks; otherwise it sleeps until one is

    // Called with `lock` held after the slots changed: wakes the sleeping thread when a slot was
    // armed.
    void NoteArmed() {
        bool armed = false;
        for (int i = 1; i <= kSlots && !armed; ++i) armed = slots[static_cast<size_t>(i)].armed;
        {
            std::lock_guard<std::mutex> hold(stopMutex);
            if (anyArmed == armed) return;
            anyArmed = armed;
        }
        if (armed) stopSignal.notify_all();
    }
};

namespace {
bool ValidSlot(int slot) { return slot >= 1 && slot <= KWTimerUtils::kSlots; }
}  // namespace

KWTimerUtils::KWTimerUtils(TimerDrive drive) : shared_(std::make_shared<Shared>()) {
    if (drive == TimerDrive::OwnThread) thread_ = std::thread(&KWTimerUtils::ThreadMain, shared_);
}

KWTimerUtils::~KWTimerUtils() {
    shared_->running = false;
    {
        std::lock_guard<std::mutex> hold(shared_->stopMutex);
        shared_->stop = true;
    }
    shared_->stopSignal.notify_all();
    if (!thread_.joinable()) return;
    if (thread_.get_id() == std::this_thread::get_id()) {
        // Destroyed by one of its own callbacks: the thread ends when that callback returns.
        thread_.detach();
        return;
    }
    bool finished = false;
    {
        std::unique_lock<std::mutex> hold(shared_->stopMutex);
        finished = shared_->stopSignal.wait_for(hold, std::chrono::seconds(10), [&] { return shared_->finished; });
    }
    if (finished) {
        thread_.join();
    } else {
        DEBUG_LOG("KWTimerUtils::~KWTimerUtils --> timer thread still in a callback after 10 s, left to finish");
        thread_.detach();  // it holds its own reference to the shared state
    }
}

void KWTimerUtils::SetTimer(int slot, int periodMs, Callback callback, void* userData) {
    if (!ValidSlot(slot)) return;
    CriticalSectionLock hold(shared_->lock);
    Shared::Slot& s = shared_->slots[static_cast<size_t>(slot)];
    s.count = 0;
    s.period = periodMs < kTickMs ? 1 : periodMs / kTickMs;
    s.callback = std::move(callback);
    s.userData = userData;
    s.armed = true;
    shared_->NoteArmed();
}

void KWTimerUtils::KillTimer(int slot) {
    if (slot != kAllSlots && !ValidSlot(slot)) return;
    CriticalSectionLock hold(shared_->lock);
    for (int i = 1; i <= kSlots; ++i) {
        if (slot != kAllSlots && i != slot) continue;
        shared_->slots[static_cast<size_t>(i)] = Shared::Slot{};
    }
    shared_->NoteArmed();
}

bool KWTimerUtils::IsArmed(int slot) const {
    if (!ValidSlot(slot)) return false;
    CriticalSectionLock hold(shared_->lock);
    return shared_->slots[static_cast<size_t>(slot)].armed;
}

int KWTimerUtils::PeriodTicks(int slot) const {
    if (!ValidSlot(slot)) return 0;
    CriticalSectionLock hold(shared_->lock);
    const Shared::Slot& s = shared_->slots[static_cast<size_t>(slot)];
    return s.armed ? s.period : 0;
}

bool KWTimerUtils::IsRunning() const { return shared_->running.load(); }

bool KWTimerUtils::Tick() {
    if (!shared_->running.load()) return false;
    return Pass(*shared_);
}

bool KWTimerUtils::Pass(Shared& shared) {
    try {
        CriticalSectionLock hold(shared.lock);
        for (int i = 1; i <= kSlots; ++i) {
            Shared::Slot& s = shared.slots[static_cast<size_t>(i)];
            if (!s.armed || ++s.count < s.period) continue;
            s.count = 0;
            // A copy: the callback may set or kill this very slot.
            Callback callback = s.callback;
            if (callback) callback(s.userData, i);
            if (!shared.running.load()) break;
        }
        return true;
    } catch (...) {
        DEBUG_LOG_EXCEPTION();
        shared.running = false;
        return false;
    }
}

void KWTimerUtils::ThreadMain(std::shared_ptr<Shared> shared) {
    qyx::platform::NameThisThread("timer");
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(shared->stopMutex);
            // Nothing to count while no slot is armed: asleep until one is. The count of a slot
            // starts when it is armed, so its first tick comes a whole tick later.
            shared->stopSignal.wait(hold, [&] { return shared->stop || shared->anyArmed; });
            if (shared->stopSignal.wait_for(hold, std::chrono::milliseconds(kTickMs), [&] { return shared->stop; }))
                break;
        }
        if (!shared->running.load() || !Pass(*shared)) break;
    }
    {
        std::lock_guard<std::mutex> hold(shared->stopMutex);
        shared->finished = true;
    }
    shared->stopSignal.notify_all();
}
