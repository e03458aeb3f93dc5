#include "core/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <array>
#include <atomic>
#include <cstring>

#include "core/DebugLog.h"
#include "core/GameFileOpen.h"

namespace {

// Key table: 256 fixed bytes from a xorshift generator with a fixed seed, followed by its first 8
// bytes again so that 8-byte blocks can be taken at any key position without wrapping.
constexpr std::array<uint8_t, 256 + 8> MakeKey() {
    std::array<uint8_t, 256 + 8> key{};
    uint64_t s = 0x5A17C3E9D2B48F61ull;
    for (size_t i = 0; i < 256; ++i) {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        key[i] = static_cast<uint8_t>(s >> 24);
    }
    for (size_t i = 0; i < 8; ++i) key[256 + i] = key[i];
    return key;
}
constexpr std::array<uint8_t, 256 + 8> kKey = MakeKey();

std::atomic<DataFile::IndexErrorHandler> g_indexErrorHandler{nullptr};

}  // namespace

void DataFile::SetIndexErrorHandler(IndexErrorHandler handler) { g_indexErrorHandler.store(handler); }

const uint8_t* DataFile::ScrambleKey() { return kKey.data(); }

void DataFile::Scramble(void* data, size_t len, uint64_t fileOffset) {
    auto* p = static_cast<uint8_t*>(data);
    size_t i = 0;
    for (; i + 8 <= len; i += 8) {
        uint64_t word, key;
        std::memcpy(&word, p + i, 8);
        std::memcpy(&key, kKey.data() + ((fileOffset + i) & 0xFF), 8);
        word ^= key;
        std::memcpy(p + i, &word, 8);
    }
    for (; i < len; ++i) p[i] ^= kKey[(fileOffset + i) & 0xFF];
}

DataFile::DataFile() = default;

DataFile::~DataFile() { Close(); }

bool DataFile::Open(const std::string& path, bool scrambled) {
    CriticalSectionLock guard(lock_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
    position_ = 0;
    windowLen_ = 0;
    scrambled_ = scrambled;
    headerOffset_ = scrambled ? 0 : kPlainHeaderOffset;
    const int fd = OpenGameFile(path);
    if (fd < 0) return false;
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    size_ = static_cast<uint64_t>(st.st_size);
    if (!window_) window_ = std::make_unique<uint8_t[]>(kWindowSize);
    return true;
}

void DataFile::Close() {
    CriticalSectionLock guard(lock_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
    position_ = 0;
    windowLen_ = 0;
}

bool DataFile::IsOpen() const {
    CriticalSectionLock guard(lock_);
    return fd_ >= 0;
}

uint64_t DataFile::GetSize() const {
    CriticalSectionLock guard(lock_);
    return size_;
}

uint32_t DataFile::GetHeaderOffset() const {
    CriticalSectionLock guard(lock_);
    return headerOffset_;
}

namespace {
// Reads exactly len bytes at start; false on an error or when the file ends early.
bool PreadFully(int fd, uint8_t* dst, size_t len, uint64_t start) {
    while (len > 0) {
        const ssize_t n = ::pread(fd, dst, len, static_cast<off_t>(start));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        dst += n;
        start += static_cast<uint64_t>(n);
        len -= static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

bool DataFile::ReadAt(uint8_t* dst, uint32_t len, uint64_t start) {
    if (len >= kWindowSize / 4) return PreadFully(fd_, dst, len, start);
    if (windowLen_ == 0 || start < windowStart_ || start - windowStart_ > windowLen_ ||
        len > windowLen_ - (start - windowStart_)) {
        const uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(kWindowSize, size_ - start));
        windowLen_ = 0;
        if (!PreadFully(fd_, window_.get(), want, start)) return false;
        windowStart_ = start;
        windowLen_ = want;
        if (len > windowLen_) return false;
    }
    std::memcpy(dst, window_.get() + (start - windowStart_), len);
    return true;
}

void DataFile::ReportIndexError(uint64_t offset, uint32_t len, uint64_t size) {
    DEBUG_LOG("DataFile: read of %u bytes at offset %llu past the end of a %llu-byte file", len,
              static_cast<unsigned long long>(offset), static_cast<unsigned long long>(size));
    if (IndexErrorHandler handler = g_indexErrorHandler.load()) handler(1, kIndexErrorText);
}

bool DataFile::CheckRange(uint32_t len, uint64_t offset) {
    uint64_t size = 0;
    {
        CriticalSectionLock guard(lock_);
        size = size_;
        if (offset <= size_ && headerOffset_ <= size_ - offset && len <= size_ - offset - headerOffset_) return true;
    }
    ReportIndexError(offset, len, size);
    return false;
}

bool DataFile::Read(void* buffer, uint32_t len, uint64_t offset) {
    uint64_t start = 0;
    uint64_t size = 0;
    {
        CriticalSectionLock guard(lock_);
        size = size_;
        // Every comparison by subtraction: no sum of file values can wrap.
        const bool inRange =
            offset <= size_ && headerOffset_ <= size_ - offset && len <= size_ - offset - headerOffset_;
        if (inRange) {
            start = offset + headerOffset_;
            if (len == 0) return true;
            if (!buffer || fd_ < 0) return false;
            if (!ReadAt(static_cast<uint8_t*>(buffer), len, start)) {
                // The file shrank or failed under us.
                windowLen_ = 0;
                DEBUG_LOG("DataFile: short read of %u bytes at %llu", len, static_cast<unsigned long long>(start));
                return false;
            }
            position_ = start + len;
            if (scrambled_) Scramble(buffer, len, start);
            return true;
        }
    }
    ReportIndexError(offset, len, size);
    return false;
}
