// The hotkey registry: key combinations bound to game functions (Ctrl and a letter opens a
// window). Consulted first for every key pressed in game, before the macro bar and the UI root.
// One process-wide instance.
//
// Behind the bindings, takers (the macro bar) are offered the combinations no binding took.
//
// Register, Unregister, IsRegistered and Dispatch take the registry's lock, so any thread may call
// them. Dispatch runs the callback after leaving that lock: a callback may take the UI lock, or
// register and unregister hotkeys, without ever holding the registry's lock at the same time, so
// no lock order exists between the registry and the UI.
#pragma once
#include <atomic>
#include <vector>

#include "core/Locks.h"
#include "input/HotKey.h"

using HotKeyCallback = void (*)(void* user);
// A taker of the combinations no entry binds (the macro bar's keys): true when it took the key.
using HotKeyTaker = bool (*)(HotKey key);

// One binding: the combination, the function and the pointer handed to it.
struct HotKeyEntry {
    HotKey key;
    HotKeyCallback fn = nullptr;
    void* user = nullptr;
};

class HotKeyList {
public:
    static HotKeyList& Instance();

    // Replaces the entry of `key` if any (the comparison of HotKey, bits 23 and 24 ignored); the
    // new entry goes to the end.
    void Register(HotKey key, HotKeyCallback fn, void* user);
    // Removes the first entry of `key`; nothing without one.
    void Unregister(HotKey key);
    bool IsRegistered(HotKey key);
    // Runs the callback of the first entry of `key` on the calling thread, once the registry's lock
    // is left; true when one ran. Nothing runs (false) while the registry is disabled, for a
    // combination without an entry, or while the blocking check (the dispatcher's teleport-pending
    // flag) answers true.
    bool Dispatch(HotKey key);
    // The macro list turns the registry off while the player picks a macro key.
    void Disable() { enabled_.store(false); }
    void Enable() { enabled_.store(true); }
    bool IsEnabled() const { return enabled_.load(); }
    // The dispatcher's teleport-pending test (null: never blocked).
    void SetBlockedCheck(bool (*blocked)()) { blocked_.store(blocked); }
    // Runs after every callback Dispatch ran, on the same thread (the items family clears the
    // item information then); null: nothing.
    void SetAfterDispatch(void (*after)()) { afterDispatch_.store(after); }
    // The takers asked, in the order they were added, for a combination that no entry took; each
    // taker once (adding it again changes nothing). They are asked whether or not the registry is
    // disabled, outside the registry's lock.
    void AddTaker(HotKeyTaker taker);
    void RemoveTaker(HotKeyTaker taker);
    // True when a taker took `key` (the first that answers true; the later ones are not asked).
    bool OfferToTakers(HotKey key);
    std::vector<HotKeyTaker> Takers();
    // The registered combinations, oldest first.
    std::vector<HotKey> Keys();
    size_t Count();
    // Removes the bindings (the takers stay).
    void Clear();

private:
    CriticalSectionWrapper lock_;
    std::vector<HotKeyEntry> entries_;
    std::vector<HotKeyTaker> takers_;
    std::atomic<bool> enabled_{true};
    std::atomic<bool (*)()> blocked_{nullptr};
    std::atomic<void (*)()> afterDispatch_{nullptr};
};
