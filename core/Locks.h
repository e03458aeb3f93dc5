// The program's lock: a re-entrant critical section with a recursion count, its scoped form,
// and the three process-wide thread locks (game logic, dispatch, frame).
#pragma once
#include <atomic>
#include <mutex>
#include <thread>

class CriticalSectionWrapper {
public:
    CriticalSectionWrapper() = default;
    CriticalSectionWrapper(const CriticalSectionWrapper&) = delete;
    CriticalSectionWrapper& operator=(const CriticalSectionWrapper&) = delete;

    // Re-entry by the owning thread only counts; the mutex is taken once per outermost Enter.
    void Enter();
    // Leaves once; the last Leave of the owner releases the lock. A Leave by a thread that does not
    // hold the lock is ignored.
    void Leave();
    bool TryEnter();
    // True while some thread holds the lock.
    bool IsLocked() const { return depth_.load(std::memory_order_acquire) > 0; }
    // How many times the owning thread has entered without leaving.
    int RecursionCount() const { return depth_.load(std::memory_order_acquire); }
    bool IsHeldByCurrentThread() const { return owner_.load(std::memory_order_relaxed) == ThreadToken(); }

private:
    // A per-thread address, cheaper to get than the thread id.
    static const void* ThreadToken() {
        static thread_local const char token = 0;
        return &token;
    }
    // owner_ holds a thread's token only while that thread holds mutex_, so a thread that reads its
    // own token there owns the lock. depth_ is written by the owner only.
    std::mutex mutex_;
    std::atomic<int> depth_{0};
    std::atomic<const void*> owner_{nullptr};
};

// Enters in the constructor (nothing for null) and leaves in the destructor.
class CriticalSectionLock {
public:
    explicit CriticalSectionLock(CriticalSectionWrapper* lock) : lock_(lock) {
        if (lock_) lock_->Enter();
    }
    explicit CriticalSectionLock(CriticalSectionWrapper& lock) : CriticalSectionLock(&lock) {}
    ~CriticalSectionLock() { Release(); }
    // Leaves early; the destructor then does nothing.
    void Release() {
        if (lock_) lock_->Leave();
        lock_ = nullptr;
    }
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

private:
    CriticalSectionWrapper* lock_;
};

// Game-logic lock: the game thread per loop pass, the login, launcher and character screens.
void LockGameLogic();
void UnlockGameLogic();
// The render thread's frame lock; nothing else takes it.
CriticalSectionWrapper& GetFrameLock();
CriticalSectionWrapper& GetGameLogicLock();
// Dispatch lock: held around one in-game server message.
CriticalSectionWrapper& GetDispatchLock();
