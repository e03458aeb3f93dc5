#include "SoundEngine/FxBank.h"

#include <cstring>

#include "core/DebugLog.h"
#include "SoundEngine/SoundServices.h"

namespace {

constexpr uint64_t kMinRecordSize = 1 + 4 + 4 + 2 + 1;

uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

bool SameIgnoringCase(const std::string& a, const char* b) {
    const size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

FxBank& FxBank::Instance() {
    static FxBank bank;
    return bank;
}

FxBank::FxBank() = default;

FxBank::~FxBank() { Close(); }

void FxBank::SetPath(const std::string& path) {
    CriticalSectionLock guard(lock_);
    path_ = path;
}

bool FxBank::ParseIndex(const ReadFn& read, uint64_t size, std::vector<Entry>& entries) {
    entries.clear();
    uint8_t head[4];
    if (size < 4 || !read(head, 4, 0)) return false;
    const uint32_t count = U32(head);
    if (count > (size - 4) / kMinRecordSize) {
        DEBUG_LOG("fx.vsb: %u records cannot fit in %llu bytes", count, static_cast<unsigned long long>(size));
        return false;
    }
    entries.reserve(count);
    uint64_t at = 4;
    uint8_t rec[255 + 11];
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t len;
        if (at + 1 > size || !read(&len, 1, at)) return false;
        const uint64_t rest = static_cast<uint64_t>(len) + 11;
        if (at + 1 + rest > size || !read(rec, static_cast<uint32_t>(rest), at + 1)) {
            DEBUG_LOG("fx.vsb: record %u runs past the end of the file", i);
            return false;
        }
        at += 1 + rest;
        Entry e;
        e.name.assign(reinterpret_cast<const char*>(rec), len);
        e.offset = U32(rec + len);
        e.size = U32(rec + len + 4);
        e.rate = U16(rec + len + 8);
        e.bits = rec[len + 10];
        if (static_cast<uint64_t>(e.offset) + e.size > size) {
            DEBUG_LOG("fx.vsb: the data of \"%s\" lies outside the file", e.name.c_str());
            continue;
        }
        entries.push_back(std::move(e));
    }
    return true;
}

void FxBank::Load() {
    CriticalSectionLock guard(lock_);
    if (loaded_ || closed_) return;
    loaded_ = true;
    const std::string wanted = path_.empty() ? sound::SoundFxPath(kFileName) : path_;
    const std::string path = sound::ResolvePath(wanted);
    if (path.empty() || !file_.Open(path, true)) {
        DEBUG_LOG("fx.vsb: cannot open '%s'", wanted.c_str());
        return;
    }
    const uint64_t size = file_.GetSize();
    const bool whole =
        ParseIndex([this](void* b, uint32_t n, uint64_t off) { return file_.Read(b, n, off); }, size, entries_);
    if (!whole) DEBUG_LOG("fx.vsb: index damaged, %zu entries kept", entries_.size());
}

int FxBank::Lookup(const char* name, const FxFormat** format) {
    if (!name) return -1;
    Load();
    CriticalSectionLock guard(lock_);
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!SameIgnoringCase(e.name, name)) continue;
        ++e.refs;
        if (!e.format) {
            e.format = std::make_unique<FxFormat>();
            e.format->rate = e.rate;
            e.format->bits = e.bits;
            e.format->size = e.size;
        }
        if (format) *format = e.format.get();
        return static_cast<int>(i);
    }
    return -1;
}

int FxBank::Read(int index, int offset, int length, void* destination) {
    if (!destination || length <= 0 || offset < 0) return 0;
    CriticalSectionLock guard(lock_);
    if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return 0;
    const Entry& e = entries_[index];
    if (static_cast<uint64_t>(offset) + static_cast<uint64_t>(length) > e.size) return 0;
    const uint64_t at = static_cast<uint64_t>(e.offset) + static_cast<uint64_t>(offset);
    if (!file_.Read(destination, static_cast<uint32_t>(length), at)) return 0;
    cursor_ = static_cast<uint32_t>(at + static_cast<uint64_t>(length));
    return 1;
}

void FxBank::Release(int index) {
    CriticalSectionLock guard(lock_);
    if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return;
    Entry& e = entries_[index];
    if (e.refs > 0) --e.refs;
    if (e.refs == 0) e.format.reset();
}

void FxBank::CloseLocked() {
    file_.Close();
    entries_.clear();
    entries_.shrink_to_fit();
    cursor_ = 0;
}

void FxBank::Close() {
    CriticalSectionLock guard(lock_);
    CloseLocked();
    closed_ = true;
}

void FxBank::Reset() {
    CriticalSectionLock guard(lock_);
    CloseLocked();
    closed_ = false;
    loaded_ = false;
}

uint32_t FxBank::GetEntryCount() {
    CriticalSectionLock guard(lock_);
    return static_cast<uint32_t>(entries_.size());
}

uint32_t FxBank::GetRefCount(int index) {
    CriticalSectionLock guard(lock_);
    if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return 0;
    return entries_[index].refs;
}
