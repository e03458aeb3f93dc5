// Events of the World and Objects locks, for checks of the lock order. Without an observer the
// locks pay one relaxed load each.
#pragma once
#include <cstdint>

enum class WorldLockId : uint8_t { World, Objects };
// Called on the locking thread right after a lock is taken and right before it is left.
using WorldLockObserver = void (*)(WorldLockId lock, bool taken);
void SetWorldLockObserver(WorldLockObserver observer);
void NotifyWorldLock(WorldLockId lock, bool taken);
