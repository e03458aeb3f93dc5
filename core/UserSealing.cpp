#include "core/UserSealing.h"

#include <cryptopp/aes.h>
#include <cryptopp/gcm.h>
#include <cryptopp/osrng.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/UserSettings.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool WriteAll(int fd, const uint8_t* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Exactly kKeyBytes from a regular file.
bool ReadKey(const std::string& path, std::array<uint8_t, UserSealing::kKeyBytes>& key) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == static_cast<off_t>(key.size());
    size_t got = 0;
    while (ok && got < key.size()) {
        const ssize_t n = ::read(fd, key.data() + got, key.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    return ok && got == key.size();
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) |
                           uint32_t(uint8_t(bytes[i + 2]));
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (rest == 2) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int s[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + size_t(k)];
            if (c == '=' && last && k >= 2) {
                s[k] = 0;
                ++pad;
                continue;
            }
            if (pad > 0) return std::nullopt;  // a character after '='
            s[k] = Sextet(c);
            if (s[k] < 0) return std::nullopt;
        }
        const uint32_t v = (uint32_t(s[0]) << 18) | (uint32_t(s[1]) << 12) | (uint32_t(s[2]) << 6) | uint32_t(s[3]);
        out += char((v >> 16) & 0xFF);
        if (pad < 2) out += char((v >> 8) & 0xFF);
        if (pad < 1) out += char(v & 0xFF);
    }
    return out;
}

UserSealing::UserSealing(std::string keyPath) : keyPath_(std::move(keyPath)) {}

UserSealing::~UserSealing() { key_.fill(0); }

UserSealing& UserSealing::ForCurrentUser() {
    static UserSealing sealing(UserSettings::Instance().GetUserFilePath(kKeyFileName));
    return sealing;
}

bool UserSealing::EnsureKey() {
    if (haveKey_) return true;
    if (ReadKey(keyPath_, key_)) return haveKey_ = true;
    // A new key, written whole to a private temporary file and linked into place: a second
    // program making its key at the same moment finds the first one's key instead.
    std::array<uint8_t, kKeyBytes> fresh{};
    try {
        CryptoPP::AutoSeededRandomPool random;
        random.GenerateBlock(fresh.data(), fresh.size());
    } catch (...) {
        return false;
    }
    const std::string tmp = keyPath_ + ".new" + std::to_string(::getpid());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, fresh.data(), fresh.size()) && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok && ::link(tmp.c_str(), keyPath_.c_str()) != 0 && errno != EEXIST) ok = false;
    ::unlink(tmp.c_str());
    fresh.fill(0);
    if (!ok) return false;
    if (!ReadKey(keyPath_, key_)) return false;
    return haveKey_ = true;
}

std::optional<std::string> UserSealing::Seal(std::string_view plain) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!EnsureKey()) return std::nullopt;
    std::string raw(kMark.size() + kNonceBytes + kTagBytes + plain.size(), '\0');
    auto* bytes = reinterpret_cast<uint8_t*>(raw.data());
    std::memcpy(bytes, kMark.data(), kMark.size());
    uint8_t* nonce = bytes + kMark.size();
    uint8_t* tag = nonce + kNonceBytes;
    uint8_t* cipher = tag + kTagBytes;
    try {
        CryptoPP::AutoSeededRandomPool random;
        random.GenerateBlock(nonce, kNonceBytes);
        CryptoPP::GCM<CryptoPP::AES>::Encryption gcm;
        gcm.SetKeyWithIV(key_.data(), key_.size(), nonce, kNonceBytes);
        gcm.EncryptAndAuthenticate(cipher, tag, kTagBytes, nonce, kNonceBytes, kMark.data(), kMark.size(),
                                   reinterpret_cast<const uint8_t*>(plain.data()), plain.size());
    } catch (...) {
        return std::nullopt;
    }
    return Base64Encode(raw);
}

bool UserSealing::IsSealed(std::string_view field) {
    const std::optional<std::string> raw = Base64Decode(field);
    return raw && raw->size() >= kMark.size() && std::memcmp(raw->data(), kMark.data(), kMark.size()) == 0;
}

UserSealing::Opened UserSealing::Open(std::string_view field, std::string& out) {
    out.clear();
    std::optional<std::string> raw = Base64Decode(field);
    if (!raw || raw->size() < kMark.size() || std::memcmp(raw->data(), kMark.data(), kMark.size()) != 0)
        return Opened::kNotSealed;
    if (raw->size() < kMark.size() + kNonceBytes + kTagBytes) return Opened::kRefused;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!EnsureKey()) return Opened::kRefused;
    const auto* bytes = reinterpret_cast<const uint8_t*>(raw->data());
    const uint8_t* nonce = bytes + kMark.size();
    const uint8_t* tag = nonce + kNonceBytes;
    const uint8_t* cipher = tag + kTagBytes;
    const size_t length = raw->size() - (kMark.size() + kNonceBytes + kTagBytes);
    std::string plain(length, '\0');
    bool ok = false;
    try {
        CryptoPP::GCM<CryptoPP::AES>::Decryption gcm;
        gcm.SetKeyWithIV(key_.data(), key_.size(), nonce, kNonceBytes);
        ok = gcm.DecryptAndVerify(reinterpret_cast<uint8_t*>(plain.data()), tag, kTagBytes, nonce, kNonceBytes,
                                  kMark.data(), kMark.size(), cipher, length);
    } catch (...) {
        ok = false;
    }
    if (!ok) {
        std::fill(plain.begin(), plain.end(), '\0');
        return Opened::kRefused;
    }
    out = std::move(plain);
    return Opened::kOpened;
}
