#include "input/HotKeyList.h"

#include <algorithm>

HotKeyList& HotKeyList::Instance() {
    static HotKeyList list;
    return list;
}

void HotKeyList::Register(HotKey key, HotKeyCallback fn, void* user) {
    CriticalSectionLock lock(lock_);
    Unregister(key);
    entries_.push_back({key, fn, user});
}

void HotKeyList::Unregister(HotKey key) {
    CriticalSectionLock lock(lock_);
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const HotKeyEntry& e) { return e.key == key; });
    if (it != entries_.end()) entries_.erase(it);
}

bool HotKeyList::IsRegistered(HotKey key) {
    CriticalSectionLock lock(lock_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const HotKeyEntry& e) { return e.key == key; });
}

bool HotKeyList::Dispatch(HotKey key) {
    if (!enabled_.load()) return false;
    HotKeyEntry found;
    {
        CriticalSectionLock lock(lock_);
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const HotKeyEntry& e) { return e.key == key; });
        if (it == entries_.end()) return false;
        bool (*blocked)() = blocked_.load();
        if (blocked && blocked()) return false;
        found = *it;
    }
    // The entry may be replaced or removed meanwhile: the copy still names what was bound when the
    // key came.
    if (found.fn) found.fn(found.user);
    if (void (*after)() = afterDispatch_.load()) after();
    return true;
}

void HotKeyList::AddTaker(HotKeyTaker taker) {
    if (!taker) return;
    CriticalSectionLock lock(lock_);
    if (std::find(takers_.begin(), takers_.end(), taker) == takers_.end()) takers_.push_back(taker);
}

void HotKeyList::RemoveTaker(HotKeyTaker taker) {
    CriticalSectionLock lock(lock_);
    takers_.erase(std::remove(takers_.begin(), takers_.end(), taker), takers_.end());
}

bool HotKeyList::OfferToTakers(HotKey key) {
    // A copy: a taker may add or remove takers while it runs.
    for (HotKeyTaker taker : Takers())
        if (taker(key)) return true;
    return false;
}

std::vector<HotKeyTaker> HotKeyList::Takers() {
    CriticalSectionLock lock(lock_);
    return takers_;
}

std::vector<HotKey> HotKeyList::Keys() {
    CriticalSectionLock lock(lock_);
    std::vector<HotKey> keys;
    keys.reserve(entries_.size());
    for (const HotKeyEntry& e : entries_) keys.push_back(e.key);
    return keys;
}

size_t HotKeyList::Count() {
    CriticalSectionLock lock(lock_);
    return entries_.size();
}

void HotKeyList::Clear() {
    CriticalSectionLock lock(lock_);
    entries_.clear();
}
