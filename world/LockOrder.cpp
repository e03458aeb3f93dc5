#include "world/LockOrder.h"

#include <atomic>

namespace {
std::atomic<WorldLockObserver> g_worldLockObserver{nullptr};
}

void SetWorldLockObserver(WorldLockObserver observer) { g_worldLockObserver.store(observer); }

void NotifyWorldLock(WorldLockId lock, bool taken) {
    if (WorldLockObserver o = g_worldLockObserver.load(std::memory_order_relaxed)) o(lock, taken);
}
