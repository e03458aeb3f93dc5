#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sprites/BlowFishEnc.h"
#include "tools/SpriteWriter.h"
#include "SpriteTestSupport.h"

namespace {

std::vector<uint8_t> Hex(const char* hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; hex[i] && hex[i + 1]; i += 2)
        out.push_back(uint8_t(std::stoul(std::string(hex + i, 2), nullptr, 16)));
    return out;
}
uint32_t BigEndianWord(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

struct Vector {
    std::string key;  // the key bytes as a text (no zero bytes)
    const char* plain;
    const char* cipher;
};

std::string KeyFromHex(const char* hex) {
    std::vector<uint8_t> bytes = Hex(hex);
    return std::string(bytes.begin(), bytes.end());
}

// Published vectors; the block is written big-endian there (left half first).
std::vector<Vector> Vectors() {
    return {
        {KeyFromHex("FFFFFFFFFFFFFFFF"), "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {KeyFromHex("1111111111111111"), "1111111111111111", "2466DD878B963C9D"},
        {KeyFromHex("0123456789ABCDEF"), "1111111111111111", "61F9C3802281B096"},
        {KeyFromHex("1111111111111111"), "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
        {KeyFromHex("FEDCBA9876543210"), "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
        {KeyFromHex("7CA110454A1A6E57"), "01A1D6D039776742", "59C68245EB05282B"},
        {"abcdefghijklmnopqrstuvwxyz", "424C4F5746495348", "324ED0FEF413A203"},
        {"Who is John Galt?", "FEDCBA9876543210", "CC91732B8022F684"},
    };
}

TEST(BlowFish, PublishedVectorsOnWordHalves) {
    for (const Vector& v : Vectors()) {
        BlowFishEnc bf(v.key.c_str());
        const auto p = Hex(v.plain), c = Hex(v.cipher);
        uint32_t l = BigEndianWord(p.data()), r = BigEndianWord(p.data() + 4);
        bf.EncryptBlock(l, r);
        EXPECT_EQ(l, BigEndianWord(c.data())) << v.cipher;
        EXPECT_EQ(r, BigEndianWord(c.data() + 4)) << v.cipher;
        bf.DecryptBlock(l, r);
        EXPECT_EQ(l, BigEndianWord(p.data()));
        EXPECT_EQ(r, BigEndianWord(p.data() + 4));
    }
}

// In byte buffers each half is a little-endian word: the published bytes appear swapped per word.
TEST(BlowFish, ByteBuffersHoldLittleEndianWords) {
    for (const Vector& v : Vectors()) {
        BlowFishEnc bf(v.key.c_str());
        auto swapWords = [](std::vector<uint8_t> b) {
            std::swap(b[0], b[3]);
            std::swap(b[1], b[2]);
            std::swap(b[4], b[7]);
            std::swap(b[5], b[6]);
            return b;
        };
        std::vector<uint8_t> block = swapWords(Hex(v.plain));
        EXPECT_EQ(bf.Encrypt(block.data(), 8, block.data()), 8u);
        EXPECT_EQ(block, swapWords(Hex(v.cipher)));
        EXPECT_EQ(bf.Decrypt(block.data(), 8, block.data()), 8u);
        EXPECT_EQ(block, swapWords(Hex(v.plain)));
    }
}

TEST(BlowFish, PaddingRoundTripAndInPlace) {
    BlowFishEnc bf("sprite key");
    uint8_t in[13];
    for (int i = 0; i < 13; ++i) in[i] = uint8_t(i + 1);
    uint8_t out[16];
    memset(out, 0xEE, sizeof out);
    EXPECT_EQ(bf.Encrypt(in, 13, out), 16u);
    EXPECT_EQ(BlowFishEnc::PaddedLength(13), 16u);
    EXPECT_EQ(BlowFishEnc::PaddedLength(16), 16u);
    EXPECT_EQ(BlowFishEnc::PaddedLength(0), 0u);
    uint8_t back[16];
    EXPECT_EQ(bf.Decrypt(out, 16, back), 16u);
    EXPECT_EQ(memcmp(back, in, 13), 0);
    for (int i = 13; i < 16; ++i) EXPECT_EQ(back[i], 0) << "filled with zeros before encipherment";
    bf.Decrypt(out, 16, out);  // in place
    EXPECT_EQ(memcmp(out, back, 16), 0);
}

TEST(BlowFish, KeyIsCutAt99Characters) {
    std::string longKey;
    for (int i = 0; i < 150; ++i) longKey += char('a' + i % 26);
    BlowFishEnc a(longKey.c_str()), b(longKey.substr(0, 99).c_str());
    EXPECT_EQ(strlen(a.GetKey()), 99u);
    EXPECT_EQ(std::string(a.GetKey()), longKey.substr(0, 99));
    uint32_t l1 = 1, r1 = 2, l2 = 1, r2 = 2;
    a.EncryptBlock(l1, r1);
    b.EncryptBlock(l2, r2);
    EXPECT_EQ(l1, l2);
    EXPECT_EQ(r1, r2);
}

// An enciphered file: A, B, E, the enciphered head of E bytes, the enciphered body.
std::vector<uint8_t> EncipheredFile(BlowFishEnc& bf, const std::string& head, uint32_t headExtra,
                                    const std::vector<uint8_t>& body) {
    std::vector<uint8_t> file;
    auto put = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) file.push_back(uint8_t(v >> (8 * i)));
    };
    const uint32_t b = uint32_t(head.size()), e = b + headExtra;
    std::vector<uint8_t> h(BlowFishEnc::PaddedLength(e), 0);
    memcpy(h.data(), head.data(), b);
    bf.Encrypt(h.data(), uint32_t(h.size()), h.data());
    std::vector<uint8_t> enc(BlowFishEnc::PaddedLength(uint32_t(body.size())), 0);
    memcpy(enc.data(), body.data(), body.size());
    bf.Encrypt(enc.data(), uint32_t(enc.size()), enc.data());
    put(uint32_t(body.size()));
    put(b);
    put(e);
    file.insert(file.end(), h.begin(), h.begin() + e);
    file.insert(file.end(), enc.begin(), enc.end());
    return file;
}

TEST(BlowFishFile, RoundTripAcceptsTenExtraHeadBytesAndRefusesEleven) {
    TempFolder dir;
    BlowFishEnc bf("file key");
    std::vector<uint8_t> body(3000);
    for (size_t i = 0; i < body.size(); ++i) body[i] = uint8_t(i * 7 + 3);
    const std::string head = "head text";  // 9 bytes: E = 19 deciphers 24 bytes

    const std::string good = dir.Path() + "/good.bin", bad = dir.Path() + "/bad.bin";
    ASSERT_TRUE(spritewriter::WriteFile(good, EncipheredFile(bf, head, 10, body)));
    ASSERT_TRUE(spritewriter::WriteFile(bad, EncipheredFile(bf, head, 11, body)));

    uint8_t* outBody = new uint8_t[4];  // an earlier buffer is freed by the call
    uint8_t* outHead = nullptr;
    uint32_t bodyLength = 0, headLength = 0;
    ASSERT_TRUE(DecryptFileWithBlowfish(bf, good, outBody, bodyLength, outHead, headLength));
    ASSERT_EQ(bodyLength, body.size());
    ASSERT_EQ(headLength, head.size());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(outHead)), head);
    EXPECT_EQ(std::vector<uint8_t>(outBody, outBody + bodyLength), body);

    EXPECT_FALSE(DecryptFileWithBlowfish(bf, bad, outBody, bodyLength, outHead, headLength));
    EXPECT_EQ(outBody, nullptr);
    EXPECT_EQ(outHead, nullptr);
    EXPECT_FALSE(DecryptFileWithBlowfish(bf, dir.Path() + "/missing.bin", outBody, bodyLength, outHead, headLength));
}

TEST(BlowFishFile, ShortAndRaggedBodiesStayInsideTheirBuffers) {
    TempFolder dir;
    BlowFishEnc bf("file key");
    std::vector<uint8_t> body(100, 0x42);
    std::vector<uint8_t> file = EncipheredFile(bf, "h", 0, body);
    // Claims a longer body than the file holds: refused before anything is allocated for it.
    std::vector<uint8_t> longer = file;
    longer[0] = 0xFF;
    longer[1] = 0xFF;
    ASSERT_TRUE(spritewriter::WriteFile(dir.Path() + "/long.bin", longer));
    uint8_t *outBody = nullptr, *outHead = nullptr;
    uint32_t bl = 0, hl = 0;
    EXPECT_FALSE(DecryptFileWithBlowfish(bf, dir.Path() + "/long.bin", outBody, bl, outHead, hl));
    // A body cut in the middle of a block reads without running past its buffers.
    std::vector<uint8_t> ragged(file.begin(), file.end() - 3);
    ragged[0] = 90;
    ASSERT_TRUE(spritewriter::WriteFile(dir.Path() + "/ragged.bin", ragged));
    ASSERT_TRUE(DecryptFileWithBlowfish(bf, dir.Path() + "/ragged.bin", outBody, bl, outHead, hl));
    EXPECT_EQ(bl, 90u);
    for (int i = 0; i < 88; ++i) EXPECT_EQ(outBody[i], 0x42) << i;
    delete[] outBody;
    delete[] outHead;
}

}  // namespace
