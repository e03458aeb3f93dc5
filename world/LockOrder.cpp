#include "world/LockOrder.h"

#include <atomic>

namespace {
std::atomic<WorldLockObserver> g_observer{nullptr};
}

void SetWorldLockObserver(WorldLockObserver observer) { g_observer.store(observer); }

void NotifyWorldLock(WorldLockId lock, bool taken) {
    if (WorldLockObserver o = g_observer.load(std::memory_order_relaxed)) o(lock, taken);
}
