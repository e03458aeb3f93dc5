// Blowfish (64-bit blocks, sixteen rounds) in electronic-codebook mode under a text key.
// A block is two 32-bit words stored little-endian: the first is the left half.
#pragma once
#include "sprites/EncryptionInterface.h"

class BlowFishEnc : public EncryptionInterface {
public:
    static constexpr size_t kMaxKeyLength = kKeyCapacity - 1;

    explicit BlowFishEnc(const char* key);
    ~BlowFishEnc() override;
    BlowFishEnc(const BlowFishEnc&) = delete;
    BlowFishEnc& operator=(const BlowFishEnc&) = delete;

    uint32_t Encrypt(const uint8_t* in, uint32_t length, uint8_t* out) override;
    uint32_t Decrypt(const uint8_t* in, uint32_t length, uint8_t* out) override;

    static uint32_t PaddedLength(uint32_t length) { return (length + 7u) & ~7u; }
    void EncryptBlock(uint32_t& left, uint32_t& right) const;
    void DecryptBlock(uint32_t& left, uint32_t& right) const;

private:
    uint32_t F(uint32_t x) const {
        return ((sbox_[x >> 24] + sbox_[256 + ((x >> 16) & 0xFF)]) ^ sbox_[512 + ((x >> 8) & 0xFF)]) +
               sbox_[768 + (x & 0xFF)];
    }
    uint32_t* parray_;  // 18 words
    uint32_t* sbox_;    // 4 x 256 words
};
