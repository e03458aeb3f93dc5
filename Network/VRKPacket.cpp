#include "Network/VRKPacket.h"

#include <array>
#include <cstring>
#include <limits>
#include <mutex>

#include <cryptopp/chacha.h>

namespace {

// The built-in key and IV of the enciphered inventory answer. They only obscure the stream (the
// server uses one fixed IV) and protect nothing of the player's; settings may replace them.
// Never written to any log.
constexpr std::array<uint8_t, 32> kBuiltInKey = {0xCB, 0xE7, 0xEB, 0xA5, 0xBF, 0x6D, 0xEE, 0x11, 0x08, 0x59, 0x80,
                                                 0xF5, 0xC3, 0xD7, 0x86, 0x49, 0x4B, 0x4C, 0x48, 0xAF, 0xAB, 0x6D,
                                                 0x3A, 0x8A, 0xF4, 0x16, 0x2C, 0x22, 0xDF, 0x57, 0x59, 0xE4};
constexpr std::array<uint8_t, 8> kBuiltInIv = {0xD1, 0xCD, 0xE8, 0xA5, 0x16, 0xAD, 0xC7, 0x01};

struct CipherSettings {
    std::mutex mutex;
    std::vector<uint8_t> key{kBuiltInKey.begin(), kBuiltInKey.end()};
    std::vector<uint8_t> iv{kBuiltInIv.begin(), kBuiltInIv.end()};
};

CipherSettings& Cipher() {
    static CipherSettings settings;
    return settings;
}

bool ValidKey(std::span<const uint8_t> key) { return key.size() == 16 || key.size() == 32; }
bool ValidIv(std::span<const uint8_t> iv) { return iv.size() == 8; }

// An element is never taken as less than one byte: a list of empty elements still needs a byte each
// to bound its count.
size_t LeastBytes(size_t elementBytes) { return elementBytes > 0 ? elementBytes : 1; }

}  // namespace

// Most requests are a few dozen bytes: one allocation covers them.
static constexpr size_t kInitialCapacity = 64;

static inline void ReserveFirst(std::vector<uint8_t>& bytes) {
    if (bytes.capacity() == 0) bytes.reserve(kInitialCapacity);
}

VRKPacket& VRKPacket::Put8(uint32_t value) {
    ReserveFirst(bytes_);
    bytes_.push_back(static_cast<uint8_t>(value));
    return *this;
}

VRKPacket& VRKPacket::Put16(uint32_t value) {
    ReserveFirst(bytes_);
    const uint8_t b[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    bytes_.insert(bytes_.end(), b, b + 2);
    return *this;
}

VRKPacket& VRKPacket::Put32(uint32_t value) {
    ReserveFirst(bytes_);
    const uint8_t b[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                          static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    bytes_.insert(bytes_.end(), b, b + 4);
    return *this;
}

VRKPacket& VRKPacket::Put64(uint64_t value) {
    ReserveFirst(bytes_);
    uint8_t b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(value >> (56 - 8 * i));
    bytes_.insert(bytes_.end(), b, b + 8);
    return *this;
}

VRKPacket& VRKPacket::PutBytes(const std::string& bytes) { return PutBytes(bytes.data(), bytes.size()); }

VRKPacket& VRKPacket::PutBytes(const void* data, size_t length) {
    if (length == 0) return *this;
    const auto* p = static_cast<const uint8_t*>(data);
    ReserveFirst(bytes_);
    bytes_.insert(bytes_.end(), p, p + length);
    return *this;
}

const uint8_t* VRKPacket::Take(size_t count) {
    const size_t left = GetRemaining();
    if (count > left) throw VRKPacketException{position_, count, left};
    const uint8_t* p = bytes_.data() + position_;
    position_ += count;
    return p;
}

uint8_t VRKPacket::Get8() { return *Take(1); }

uint16_t VRKPacket::Get16() {
    const uint8_t* p = Take(2);
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

uint32_t VRKPacket::Get32() {
    const uint8_t* p = Take(4);
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint64_t VRKPacket::Get64() {
    const uint8_t* p = Take(8);
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
    return v;
}

std::string VRKPacket::GetString() {
    // The length and the text are checked together: a bad length leaves the position untouched.
    const size_t start = position_;
    const size_t length = Get16();
    if (length > GetRemaining()) {
        const size_t left = GetRemaining();
        position_ = start;
        throw VRKPacketException{start, length + 2, left + 2};
    }
    const uint8_t* p = Take(length);
    return std::string(reinterpret_cast<const char*>(p), length);
}

std::string VRKPacket::GetString8() {
    const size_t start = position_;
    const size_t length = Get8();
    if (length > GetRemaining()) {
        const size_t left = GetRemaining();
        position_ = start;
        throw VRKPacketException{start, length + 1, left + 1};
    }
    const uint8_t* p = Take(length);
    return std::string(reinterpret_cast<const char*>(p), length);
}

std::string VRKPacket::GetFixedString(size_t count) {
    const char* p = reinterpret_cast<const char*>(Take(count));
    const void* nul = std::memchr(p, '\0', count);
    return std::string(p, nul ? static_cast<const char*>(nul) - p : count);
}

void VRKPacket::GetBytes(void* out, size_t count) {
    const uint8_t* p = Take(count);
    if (count) std::memcpy(out, p, count);
}

void VRKPacket::Skip(size_t count) { Take(count); }

size_t VRKPacket::CountThatFits(size_t leastElementBytes) const {
    return GetRemaining() / LeastBytes(leastElementBytes);
}

size_t VRKPacket::CheckedCount(uint64_t count, size_t leastElementBytes) const {
    // Compared by division: count × size would wrap for a hostile count and pass.
    if (count <= CountThatFits(leastElementBytes)) return static_cast<size_t>(count);
    const size_t each = LeastBytes(leastElementBytes);
    const size_t most = std::numeric_limits<size_t>::max();
    const size_t wanted = count > most / each ? most : static_cast<size_t>(count) * each;
    throw VRKPacketException{position_, wanted, GetRemaining()};
}

uint16_t VRKPacket::PeekId() const {
    if (bytes_.size() < 2) return 0;
    return static_cast<uint16_t>((bytes_[0] << 8) | bytes_[1]);
}

void VRKPacket::SetFromReceived(uint16_t id, const uint8_t* data, size_t length) {
    bytes_.clear();
    bytes_.reserve(2 + length);
    Put16(id);
    if (data && length) bytes_.insert(bytes_.end(), data, data + length);
    position_ = 0;
}

bool VRKPacket::ApplyPayloadCipher(std::span<const uint8_t> key, std::span<const uint8_t> iv, uint8_t* data,
                                   size_t length) {
    if (!ValidKey(key) || !ValidIv(iv)) return false;
    if (length == 0) return true;
    CryptoPP::ChaCha::Encryption cipher;
    cipher.SetKeyWithIV(key.data(), key.size(), iv.data(), iv.size());
    cipher.ProcessData(data, data, length);
    return true;
}

void VRKPacket::DecryptPayload() {
    if (bytes_.size() <= 2) return;
    std::vector<uint8_t> key, iv;
    {
        CipherSettings& c = Cipher();
        std::lock_guard<std::mutex> lock(c.mutex);
        key = c.key;
        iv = c.iv;
    }
    ApplyPayloadCipher(key, iv, bytes_.data() + 2, bytes_.size() - 2);
    std::fill(key.begin(), key.end(), 0);
}

bool VRKPacket::SetPayloadCipher(std::span<const uint8_t> key, std::span<const uint8_t> iv) {
    if (!ValidKey(key) || !ValidIv(iv)) return false;
    CipherSettings& c = Cipher();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.key.assign(key.begin(), key.end());
    c.iv.assign(iv.begin(), iv.end());
    return true;
}

void VRKPacket::ResetPayloadCipher() { SetPayloadCipher(kBuiltInKey, kBuiltInIv); }

VRKPacket VRKPacket::Bare(uint16_t id) {
    VRKPacket p;
    p.Put16(id);
    return p;
}

VRKPacket VRKPacket::CellRequest(uint16_t id, int32_t x, int32_t y, uint32_t objectId) {
    VRKPacket p;
    p.Put16(id).Put16(static_cast<uint32_t>(x)).Put16(static_cast<uint32_t>(y)).Put32(objectId);
    return p;
}
