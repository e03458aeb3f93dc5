// The hotkey registry: key combinations bound to game functions (Ctrl and a letter opens a
// window). Consulted first for every key pressed in game. One process-wide instance.
#pragma once
#include <atomic>
#include <vector>

#include "core/Locks.h"
#include "input/HotKey.h"

using HotKeyCallback = void (*)(void* user);

class HotKeyList {
public:
    static HotKeyList& Instance();

    // Replaces the entry of `key` if any; the new entry goes to the end.
    void Register(HotKey key, HotKeyCallback fn, void* user);
    void Unregister(HotKey key);
    bool IsRegistered(HotKey key);
    // Runs the first entry of `key` on the calling thread, under the registry's lock; true when
    // one ran. Nothing runs while the registry is disabled or while the blocking check (the
    // dispatcher's teleport-pending flag) answers true.
    bool Dispatch(HotKey key);
    void Disable() { enabled_.store(false); }
    void Enable() { enabled_.store(true); }
    bool IsEnabled() const { return enabled_.load(); }
    // The dispatcher registers its teleport-pending test here.
    void SetBlockedCheck(bool (*blocked)()) { blocked_.store(blocked); }
    size_t Count();
    void Clear();

private:
    struct Entry {
        HotKey key;
        HotKeyCallback fn;
        void* user;
    };
    CriticalSectionWrapper lock_;
    std::vector<Entry> entries_;
    std::atomic<bool> enabled_{true};
    std::atomic<bool (*)()> blocked_{nullptr};
};
