#include "core/Bookmarks.h"

#include <charconv>
#include <climits>

#include "core/DebugLog.h"
#include "core/IniStore.h"
#include "core/StringUtils.h"
#include "core/UserSettings.h"

namespace {

std::string KeyName(size_t i, const char* field) { return FormatString("BOOKMARK_%zu_%s", i, field); }

// A whole decimal number within [lo, hi].
bool ReadNumber(IniStore& store, const IniData& doc, const std::string& key, long lo, long hi, long& out) {
    if (!store.Has(doc, Bookmarks::kSection, key)) return false;
    const std::string text = store.GetString(doc, Bookmarks::kSection, key);
    size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos) return false;
    if (text[b] == '+') ++b;
    const char* first = text.data() + b;
    const char* last = text.data() + text.find_last_not_of(" \t") + 1;
    long v = 0;
    auto [p, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || p != last || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool SamePlace(const Bookmark& b, uint8_t w, int16_t x, int16_t y) { return b.world == w && b.x == x && b.y == y; }

}  // namespace

Bookmarks::Bookmarks(std::string path) : path_(std::move(path)) {
    (void)DebugLog::IsEnabled();
    (void)IniStore::Instance();
    Load();
}

Bookmarks::~Bookmarks() {
    // The last save runs at the exit, where an exception would end the process at once.
    try {
        Save();
    } catch (...) {
        DEBUG_LOG_EXCEPTION_NOTHROW("bookmarks: not saved at the exit");
    }
}

Bookmarks& Bookmarks::GetInstance() {
    static Bookmarks bookmarks(UserSettings::Instance().GetUserFilePath(kFileName));
    return bookmarks;
}

void Bookmarks::Load() {
    IniStore& store = IniStore::Instance();
    IniData doc;
    store.Load(doc, path_);
    long count = 0;
    if (!ReadNumber(store, doc, "COUNT", 0, LONG_MAX, count)) count = 0;
    if (count > static_cast<long>(kMaxEntries)) {
        DEBUG_LOG("%s: COUNT %ld is above %zu", kFileName, count, kMaxEntries);
        count = kMaxEntries;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
    for (long i = 0; i < count; ++i) {
        long w = 0, x = 0, y = 0;
        if (!ReadNumber(store, doc, KeyName(i, "WORLD"), 0, 255, w) ||
            !ReadNumber(store, doc, KeyName(i, "X"), INT16_MIN, INT16_MAX, x) ||
            !ReadNumber(store, doc, KeyName(i, "Y"), INT16_MIN, INT16_MAX, y)) {
            DEBUG_LOG("%s: bookmark %ld is incomplete and was skipped", kFileName, i);
            continue;
        }
        Bookmark b{static_cast<uint8_t>(w), static_cast<int16_t>(x), static_cast<int16_t>(y),
                   store.GetString(doc, kSection, KeyName(i, "LABEL"))};
        bool duplicate = false;
        for (const Bookmark& e : entries_) duplicate = duplicate || SamePlace(e, b.world, b.x, b.y);
        if (!duplicate) entries_.push_back(std::move(b));
    }
}

bool Bookmarks::SaveLocked() const {
    IniStore& store = IniStore::Instance();
    IniData doc;
    store.SetInt(doc, kSection, "COUNT", static_cast<int64_t>(entries_.size()));
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Bookmark& b = entries_[i];
        store.SetInt(doc, kSection, KeyName(i, "WORLD"), b.world);
        store.SetInt(doc, kSection, KeyName(i, "X"), b.x);
        store.SetInt(doc, kSection, KeyName(i, "Y"), b.y);
        store.SetString(doc, kSection, KeyName(i, "LABEL"), b.label);
    }
    return store.Save(doc, path_);
}

bool Bookmarks::Save() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return SaveLocked();
}

bool Bookmarks::Add(uint8_t world, int16_t x, int16_t y, const std::string& label) {
    if (!IniStore::IsStorable(label)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    if (entries_.size() >= kMaxEntries) return false;
    for (const Bookmark& e : entries_)
        if (SamePlace(e, world, x, y)) return false;
    entries_.push_back(Bookmark{world, x, y, label});
    SaveLocked();
    return true;
}

bool Bookmarks::Remove(uint8_t world, int16_t x, int16_t y) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (SamePlace(*it, world, x, y)) {
            entries_.erase(it);
            SaveLocked();
            return true;
        }
    }
    return false;
}

std::vector<Bookmark> Bookmarks::Entries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
}

void Bookmarks::CopyEntries(std::vector<Bookmark>& out) const {
    std::lock_guard<std::mutex> lock(mutex_);
    out = entries_;
}

size_t Bookmarks::Count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}
