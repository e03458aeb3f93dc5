#include "Interface/ChatPasswordBox.h"

#include <cryptopp/aes.h>
#include <cryptopp/filters.h>
#include <cryptopp/gcm.h>
#include <cryptopp/osrng.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/DebugLog.h"

namespace {
constexpr uint8_t kMagic[4] = {'Q', 'C', 'P', '1'};
constexpr size_t kNonceSize = 12, kTagSize = 16, kKeySize = 32;
constexpr size_t kLengthAt = 4, kNonceAt = 5, kTagAt = 17;

// One thread at a time makes the key file.
std::mutex g_keyFileLock;

bool ReadExactly(int fd, uint8_t* out, size_t n) {
    size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd, out + got, n - got);
        if (r <= 0) return false;
        got += size_t(r);
    }
    uint8_t extra = 0;
    return ::read(fd, &extra, 1) == 0;  // a longer file is not a key
}

bool WriteAll(int fd, const uint8_t* data, size_t n) {
    size_t done = 0;
    while (done < n) {
        const ssize_t w = ::write(fd, data + done, n - done);
        if (w <= 0) return false;
        done += size_t(w);
    }
    return true;
}
}  // namespace

ChatPasswordBox::ChatPasswordBox(std::string keyPath) : keyPath_(std::move(keyPath)) {}

bool ChatPasswordBox::LoadKey(uint8_t (&key)[32], bool create) const {
    if (keyPath_.empty()) return false;
    std::lock_guard<std::mutex> hold(g_keyFileLock);
    const int fd = ::open(keyPath_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0) {
        const bool ok = ReadExactly(fd, key, kKeySize);
        ::close(fd);
        if (ok) return true;
        if (!create) return false;
        DEBUG_LOG("chat: the password key file is damaged and is made anew");
    }
    if (!create) return false;
    CryptoPP::AutoSeededRandomPool rng;
    rng.GenerateBlock(key, kKeySize);
    // Written beside the key and renamed over it, so a reader never sees half a key.
    const std::string temp = keyPath_ + ".new";
    ::unlink(temp.c_str());
    const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (out < 0) {
        DEBUG_LOG("chat: the password key file cannot be made");
        return false;
    }
    const bool written = ::fchmod(out, 0600) == 0 && WriteAll(out, key, kKeySize) && ::fsync(out) == 0;
    ::close(out);
    if (!written || std::rename(temp.c_str(), keyPath_.c_str()) != 0) {
        ::unlink(temp.c_str());
        DEBUG_LOG("chat: the password key file cannot be written");
        return false;
    }
    return true;
}

bool ChatPasswordBox::IsSealed(const uint8_t* field, size_t fieldSize) {
    return field && fieldSize >= kFieldSize && std::memcmp(field, kMagic, sizeof kMagic) == 0;
}

bool ChatPasswordBox::Seal(std::string_view password, uint8_t* field, size_t fieldSize) const {
    if (!field) return false;
    std::memset(field, 0, fieldSize);
    if (fieldSize < kFieldSize) return false;
    uint8_t key[kKeySize];
    if (!LoadKey(key, true)) return false;
    const size_t n = password.size() < kMaxPassword ? password.size() : kMaxPassword;
    std::memcpy(field, kMagic, sizeof kMagic);
    field[kLengthAt] = uint8_t(n);
    CryptoPP::AutoSeededRandomPool rng;
    rng.GenerateBlock(field + kNonceAt, kNonceSize);
    try {
        CryptoPP::GCM<CryptoPP::AES>::Encryption enc;
        enc.SetKeyWithIV(key, kKeySize, field + kNonceAt, kNonceSize);
        enc.SpecifyDataLengths(kLengthAt + 1, n, 0);
        enc.Update(field, kLengthAt + 1);
        enc.ProcessString(field + kHeaderSize, reinterpret_cast<const uint8_t*>(password.data()), n);
        enc.TruncatedFinal(field + kTagAt, kTagSize);
    } catch (const CryptoPP::Exception&) {
        std::memset(field, 0, fieldSize);
        std::memset(key, 0, sizeof key);
        return false;
    }
    std::memset(key, 0, sizeof key);
    return true;
}

std::string ChatPasswordBox::Open(const uint8_t* field, size_t fieldSize, bool* wasSealed) const {
    if (wasSealed) *wasSealed = false;
    if (!field || fieldSize == 0) return {};
    if (!IsSealed(field, fieldSize)) {
        const char* text = reinterpret_cast<const char*>(field);
        return std::string(text, strnlen(text, fieldSize));
    }
    if (wasSealed) *wasSealed = true;
    const size_t n = field[kLengthAt];
    if (n > kMaxPassword) return {};
    uint8_t key[kKeySize];
    if (!LoadKey(key, false)) return {};
    std::string plain(n, '\0');
    bool ok = false;
    try {
        CryptoPP::GCM<CryptoPP::AES>::Decryption dec;
        dec.SetKeyWithIV(key, kKeySize, field + kNonceAt, kNonceSize);
        dec.SpecifyDataLengths(kLengthAt + 1, n, 0);
        dec.Update(field, kLengthAt + 1);
        dec.ProcessString(reinterpret_cast<uint8_t*>(plain.data()), field + kHeaderSize, n);
        ok = dec.TruncatedVerify(field + kTagAt, kTagSize);
    } catch (const CryptoPP::Exception&) {
        ok = false;
    }
    std::memset(key, 0, sizeof key);
    if (!ok) {
        std::fill(plain.begin(), plain.end(), '\0');
        return {};
    }
    return plain;
}
