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
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
    if (it != entries_.end()) entries_.erase(it);
}

bool HotKeyList::IsRegistered(HotKey key) {
    CriticalSectionLock lock(lock_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
}

bool HotKeyList::Dispatch(HotKey key) {
    if (!enabled_.load()) return false;
    CriticalSectionLock lock(lock_);
    for (const Entry& e : entries_) {
        if (!(e.key == key)) continue;
        bool (*blocked)() = blocked_.load();
        if (blocked && blocked()) return false;
        if (e.fn) e.fn(e.user);
        return true;
    }
    return false;
}

size_t HotKeyList::Count() {
    CriticalSectionLock lock(lock_);
    return entries_.size();
}

void HotKeyList::Clear() {
    CriticalSectionLock lock(lock_);
    entries_.clear();
}
