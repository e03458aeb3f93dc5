#include "core/Locks.h"

void CriticalSectionWrapper::Enter() {
    if (IsHeldByCurrentThread()) {
        depth_.store(depth_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        return;
    }
    mutex_.lock();
    owner_.store(ThreadToken(), std::memory_order_relaxed);
    depth_.store(1, std::memory_order_release);
}

bool CriticalSectionWrapper::TryEnter() {
    if (IsHeldByCurrentThread()) {
        depth_.store(depth_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        return true;
    }
    if (!mutex_.try_lock()) return false;
    owner_.store(ThreadToken(), std::memory_order_relaxed);
    depth_.store(1, std::memory_order_release);
    return true;
}

void CriticalSectionWrapper::Leave() {
    if (!IsHeldByCurrentThread()) return;
    const int depth = depth_.load(std::memory_order_relaxed);
    if (depth > 1) {
        depth_.store(depth - 1, std::memory_order_relaxed);
        return;
    }
    depth_.store(0, std::memory_order_release);
    owner_.store(nullptr, std::memory_order_relaxed);
    mutex_.unlock();
}

CriticalSectionWrapper& GetGameLogicLock() {
    static CriticalSectionWrapper lock;
    return lock;
}
CriticalSectionWrapper& GetDispatchLock() {
    static CriticalSectionWrapper lock;
    return lock;
}
CriticalSectionWrapper& GetFrameLock() {
    static CriticalSectionWrapper lock;
    return lock;
}
void LockGameLogic() { GetGameLogicLock().Enter(); }
void UnlockGameLogic() { GetGameLogicLock().Leave(); }
