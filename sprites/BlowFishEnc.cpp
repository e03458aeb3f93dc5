#include "sprites/BlowFishEnc.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/GameFileOpen.h"
#include "sprites/BlowFishTables.h"

EncryptionInterface::~EncryptionInterface() {
    // Keys do not outlive the cipher object.
    volatile char* p = key_;
    for (size_t i = 0; i < kKeyCapacity; ++i) p[i] = 0;
}

namespace {
inline uint32_t LoadLE(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void StoreLE(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
}  // namespace

BlowFishEnc::BlowFishEnc(const char* key) : parray_(new uint32_t[18]), sbox_(new uint32_t[1024]) {
    if (key) {
        size_t n = strnlen(key, kMaxKeyLength);
        memcpy(key_, key, n);
        key_[n] = 0;
    }
    memcpy(parray_, blowfish_tables::kPiWords, 18 * sizeof(uint32_t));
    memcpy(sbox_, blowfish_tables::kPiWords + 18, 1024 * sizeof(uint32_t));

    const size_t keyLength = strlen(key_);
    if (keyLength > 0) {
        size_t k = 0;
        for (int i = 0; i < 18; ++i) {
            uint32_t word = 0;
            for (int b = 0; b < 4; ++b) {
                word = (word << 8) | uint8_t(key_[k]);
                k = (k + 1) % keyLength;
            }
            parray_[i] ^= word;
        }
    }
    uint32_t left = 0, right = 0;
    for (int i = 0; i < 18; i += 2) {
        EncryptBlock(left, right);
        parray_[i] = left;
        parray_[i + 1] = right;
    }
    for (int i = 0; i < 1024; i += 2) {
        EncryptBlock(left, right);
        sbox_[i] = left;
        sbox_[i + 1] = right;
    }
}

BlowFishEnc::~BlowFishEnc() {
    memset(parray_, 0, 18 * sizeof(uint32_t));
    memset(sbox_, 0, 1024 * sizeof(uint32_t));
    delete[] parray_;
    delete[] sbox_;
}

void BlowFishEnc::EncryptBlock(uint32_t& left, uint32_t& right) const {
    uint32_t l = left, r = right;
    for (int i = 0; i < 16; i += 2) {
        l ^= parray_[i];
        r ^= F(l);
        r ^= parray_[i + 1];
        l ^= F(r);
    }
    l ^= parray_[16];
    r ^= parray_[17];
    left = r;
    right = l;
}

void BlowFishEnc::DecryptBlock(uint32_t& left, uint32_t& right) const {
    uint32_t l = left, r = right;
    for (int i = 17; i > 1; i -= 2) {
        l ^= parray_[i];
        r ^= F(l);
        r ^= parray_[i - 1];
        l ^= F(r);
    }
    l ^= parray_[1];
    r ^= parray_[0];
    left = r;
    right = l;
}

uint32_t BlowFishEnc::Encrypt(const uint8_t* in, uint32_t length, uint8_t* out) {
    const uint32_t padded = PaddedLength(length);
    if (!out) return padded;
    if (in && in != out) memmove(out, in, length);
    if (padded > length) memset(out + length, 0, padded - length);
    for (uint32_t i = 0; i < padded; i += 8) {
        uint32_t l = LoadLE(out + i), r = LoadLE(out + i + 4);
        EncryptBlock(l, r);
        StoreLE(out + i, l);
        StoreLE(out + i + 4, r);
    }
    return padded;
}

uint32_t BlowFishEnc::Decrypt(const uint8_t* in, uint32_t length, uint8_t* out) {
    if (!out) return length;
    // A length that is not whole blocks deciphers its whole last block: the buffers hold
    // PaddedLength(length) bytes.
    const uint32_t padded = PaddedLength(length);
    if (in && in != out) memmove(out, in, padded);
    for (uint32_t i = 0; i < padded; i += 8) {
        uint32_t l = LoadLE(out + i), r = LoadLE(out + i + 4);
        DecryptBlock(l, r);
        StoreLE(out + i, l);
        StoreLE(out + i + 4, r);
    }
    return length;
}

bool DecryptFileWithBlowfish(EncryptionInterface& cipher, const std::string& path, uint8_t*& body, uint32_t& bodyLength,
                             uint8_t*& head, uint32_t& headLength) {
    delete[] body;
    delete[] head;
    body = nullptr;
    head = nullptr;
    bodyLength = 0;
    headLength = 0;

    FILE* f = OpenGameFileStream(path);
    if (!f) return false;
    uint8_t lengths[12];
    if (fread(lengths, 1, 12, f) != 12) {
        fclose(f);
        return false;
    }
    const uint32_t a = LoadLE(lengths), b = LoadLE(lengths + 4), e = LoadLE(lengths + 8);
    // The file's own size bounds every length: nothing is allocated for bytes that are not there.
    long here = ftell(f);
    fseek(f, 0, SEEK_END);
    const long fileSize = ftell(f);
    fseek(f, here, SEEK_SET);
    const uint64_t available = fileSize > 12 ? uint64_t(fileSize - 12) : 0;
    if (e < b || e - b > 10 || e > available || uint64_t(a) > available - e) {
        fclose(f);
        return false;
    }

    std::vector<uint8_t> headBuf(BlowFishEnc::PaddedLength(e) + 8, 0);
    if (e > 0 && fread(headBuf.data(), 1, e, f) != e) {
        fclose(f);
        return false;
    }
    cipher.Decrypt(headBuf.data(), e, headBuf.data());
    uint8_t* newHead = new uint8_t[size_t(b) + 1];
    memcpy(newHead, headBuf.data(), b);
    newHead[b] = 0;

    uint8_t* newBody = new uint8_t[a ? a : 1];
    uint32_t filled = 0;
    uint8_t piece[1024];
    for (;;) {
        size_t got = fread(piece, 1, sizeof piece, f);
        if (got == 0) break;
        // A piece that is not whole blocks is deciphered with its last block filled by zeros.
        const size_t whole = BlowFishEnc::PaddedLength(uint32_t(got));
        if (whole > got) memset(piece + got, 0, whole - got);
        cipher.Decrypt(piece, uint32_t(whole), piece);
        const uint32_t take = uint32_t(std::min<uint64_t>(got, a - filled));
        memcpy(newBody + filled, piece, take);
        filled += take;
        if (got < sizeof piece) break;
    }
    if (filled < a) memset(newBody + filled, 0, a - filled);
    fclose(f);

    head = newHead;
    headLength = b;
    body = newBody;
    bodyLength = a;
    return true;
}
