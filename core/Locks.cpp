#include "core/Locks.h"

void CriticalSectionWrapper::Enter() {
    mutex_.lock();
    owner_.store(std::this_thread::get_id(), std::memory_order_release);
    depth_.fetch_add(1, std::memory_order_acq_rel);
}

bool CriticalSectionWrapper::TryEnter() {
    if (!mutex_.try_lock()) return false;
    owner_.store(std::this_thread::get_id(), std::memory_order_release);
    depth_.fetch_add(1, std::memory_order_acq_rel);
    return true;
}

void CriticalSectionWrapper::Leave() {
    if (depth_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        owner_.store(std::thread::id{}, std::memory_order_release);
    }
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
void LockDispatch() { GetDispatchLock().Enter(); }
void UnlockDispatch() { GetDispatchLock().Leave(); }
