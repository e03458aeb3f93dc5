// The world objects of the list in the order they were added, with a lookup by id. Iteration runs
// in list order (the order the pick grids and "the first object of a type" follow); a removal
// keeps the order of the others. One object per id.
#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <utility>

#include "world/VRKObject.h"

class ObjectStore {
public:
    using Entry = std::pair<const uint32_t, std::unique_ptr<VRKObject>>;
    using List = std::list<Entry>;
    using iterator = List::iterator;
    using const_iterator = List::const_iterator;

    iterator begin() { return list_.begin(); }
    iterator end() { return list_.end(); }
    const_iterator begin() const { return list_.begin(); }
    const_iterator end() const { return list_.end(); }
    size_t size() const { return list_.size(); }
    bool empty() const { return list_.empty(); }

    iterator find(uint32_t id) {
        auto it = index_.find(id);
        return it == index_.end() ? list_.end() : it->second;
    }
    const_iterator find(uint32_t id) const {
        auto it = index_.find(id);
        return it == index_.end() ? list_.cend() : const_iterator(it->second);
    }
    size_t count(uint32_t id) const { return index_.count(id); }
    // Appends at the tail; an id already held is replaced in place.
    VRKObject* push_back(uint32_t id, std::unique_ptr<VRKObject> object) {
        auto it = index_.find(id);
        if (it != index_.end()) {
            it->second->second = std::move(object);
            return it->second->second.get();
        }
        list_.emplace_back(id, std::move(object));
        index_.emplace(id, std::prev(list_.end()));
        return list_.back().second.get();
    }
    iterator erase(iterator it) {
        index_.erase(it->first);
        return list_.erase(it);
    }
    size_t erase(uint32_t id) {
        auto it = index_.find(id);
        if (it == index_.end()) return 0;
        list_.erase(it->second);
        index_.erase(it);
        return 1;
    }
    void clear() {
        index_.clear();
        list_.clear();
    }

private:
    List list_;
    std::unordered_map<uint32_t, iterator> index_;
};
