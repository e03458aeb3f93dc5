#include "Network/VRKPacket.h"

#include <gtest/gtest.h>

#include <cryptopp/chacha.h>

#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace {

std::vector<uint8_t> B(std::initializer_list<int> bytes) {
    std::vector<uint8_t> v;
    for (int b : bytes) v.push_back(static_cast<uint8_t>(b));
    return v;
}

TEST(VRKPacketWriters, GoldenBytesBigEndian) {
    VRKPacket p;
    p.Put16(0x1234).Put8(0x1FF).Put16(0xABCDEF).Put32(0x01020304).Put64(0x1122334455667788ull);
    p.PutBytes(std::string("ab\0c", 4)).PutBytes(std::string("xy")).PutBytes(std::string());
    EXPECT_EQ(p.Bytes(), B({0x12, 0x34, 0xFF, 0xCD, 0xEF, 0x01, 0x02, 0x03, 0x04, 0x11, 0x22, 0x33,
                            0x44, 0x55, 0x66, 0x77, 0x88, 'a',  'b',  0,    'c',  'x',  'y'}));
    EXPECT_EQ(p.PeekId(), 0x1234);
    EXPECT_EQ(p.Position(), 0u);
}

TEST(VRKPacketWriters, LoginRequestLayout) {
    // A request built the way the login screen builds its login request: u8-length strings, then u16s.
    const std::string account = "Ann", password = "pw";
    VRKPacket p;
    p.Put16(14).Put8(account.size()).PutBytes(account).Put8(password.size()).PutBytes(password);
    p.Put16(1815).Put16(0).Put16(21).Put16(12);
    EXPECT_EQ(p.Bytes(), B({0, 14, 3, 'A', 'n', 'n', 2, 'p', 'w', 0x07, 0x17, 0, 0, 0, 21, 0, 12}));
}

TEST(VRKPacketReaders, ReadBackEveryWidthSignedAndUnsigned) {
    VRKPacket p;
    p.Put16(7).Put8(0x80).Put16(0x8001).Put32(0xFFFFFFFE).Put64(0x8000000000000001ull);
    p.Put8(0xFF).Put16(0xFFFF).Put32(0x80000000).Put64(~0ull);
    EXPECT_EQ(p.Get16(), 7);
    EXPECT_EQ(p.Get8(), 0x80);
    EXPECT_EQ(p.Get16(), 0x8001);
    EXPECT_EQ(p.Get32(), 0xFFFFFFFEu);
    EXPECT_EQ(p.Get64(), 0x8000000000000001ull);
    EXPECT_EQ(p.GetSigned8(), -1);
    EXPECT_EQ(p.GetSigned16(), -1);
    EXPECT_EQ(p.GetSigned32(), INT32_MIN);
    EXPECT_EQ(p.GetSigned64(), -1);
    EXPECT_EQ(p.GetRemaining(), 0u);
}

struct ShortRead {
    const char* name;
    size_t width;
    std::function<void(VRKPacket&)> read;
};

TEST(VRKPacketReaders, ShortReadsThrowForEveryWidthAndKeepThePosition) {
    const ShortRead reads[] = {
        {"Get8", 1, [](VRKPacket& p) { p.Get8(); }},
        {"GetSigned8", 1, [](VRKPacket& p) { p.GetSigned8(); }},
        {"Get16", 2, [](VRKPacket& p) { p.Get16(); }},
        {"GetSigned16", 2, [](VRKPacket& p) { p.GetSigned16(); }},
        {"Get32", 4, [](VRKPacket& p) { p.Get32(); }},
        {"GetSigned32", 4, [](VRKPacket& p) { p.GetSigned32(); }},
        {"Get64", 8, [](VRKPacket& p) { p.Get64(); }},
        {"GetSigned64", 8, [](VRKPacket& p) { p.GetSigned64(); }},
        {"GetFixedString(5)", 5, [](VRKPacket& p) { p.GetFixedString(5); }},
        {"GetBytes(3)", 3,
         [](VRKPacket& p) {
             uint8_t out[3];
             p.GetBytes(out, 3);
         }},
        {"Skip(6)", 6, [](VRKPacket& p) { p.Skip(6); }},
    };
    for (const ShortRead& r : reads) {
        SCOPED_TRACE(r.name);
        for (size_t have = 0; have < r.width; ++have) {
            VRKPacket p;
            p.Put16(99);
            for (size_t i = 0; i < have; ++i) p.Put8(0xAA);
            p.Get16();
            try {
                r.read(p);
                ADD_FAILURE() << "no exception with " << have << " bytes";
            } catch (const VRKPacketException& e) {
                EXPECT_EQ(e.position, 2u);
                EXPECT_EQ(e.wanted, r.width);
                EXPECT_EQ(e.available, have);
            }
            EXPECT_EQ(p.Position(), 2u);
            EXPECT_EQ(p.GetRemaining(), have);
        }
        // Exactly enough bytes reads without throwing.
        VRKPacket p;
        for (size_t i = 0; i < r.width; ++i) p.Put8(0x41);
        EXPECT_NO_THROW(r.read(p));
        EXPECT_EQ(p.GetRemaining(), 0u);
    }
}

TEST(VRKPacketReaders, TheExceptionIsNotAStandardException) {
    VRKPacket p;
    bool caughtAsStd = false, caughtOther = false;
    try {
        p.Get8();
    } catch (const std::exception&) {
        caughtAsStd = true;
    } catch (...) {
        caughtOther = true;
    }
    EXPECT_FALSE(caughtAsStd);
    EXPECT_TRUE(caughtOther);
}

TEST(VRKPacketReaders, CheckedCountRefusesWhatTheUnreadBytesCannotHold) {
    constexpr uint64_t kMost = std::numeric_limits<size_t>::max();
    struct Case {
        const char* name;
        size_t unread;  // bytes after the read position
        uint64_t count;
        size_t leastBytes;
        bool accepted;
    };
    const Case cases[] = {
        {"fits with room to spare", 20, 3, 6, true},
        {"exactly fits", 18, 3, 6, true},
        {"one too many", 17, 3, 6, false},
        {"one element more than the bytes", 18, 4, 6, false},
        {"zero elements of nothing left", 0, 0, 6, true},
        {"zero elements", 5, 0, 6, true},
        {"one element, nothing left", 0, 1, 1, false},
        {"largest u16 count, short message", 100, 0xFFFF, 4, false},
        {"largest u32 count, short message", 100, 0xFFFFFFFFull, 1, false},
        {"beyond 32 bits, low bits fit", 8, 0x100000001ull, 1, false},
        {"count times size wraps to zero", 8, 1ull << 61, 8, false},
        {"count times size wraps to a small number", 64, (kMost / 16) + 2, 16, false},
        {"largest count", 64, kMost, 2, false},
        {"elements of no size count as one byte", 3, 3, 0, true},
        {"elements of no size, one too many", 3, 4, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VRKPacket p;
        p.Put16(77);
        for (size_t i = 0; i < c.unread; ++i) p.Put8(0x5A);
        p.Get16();
        const size_t each = c.leastBytes > 0 ? c.leastBytes : 1;
        EXPECT_EQ(p.CountThatFits(c.leastBytes), c.unread / each);
        if (c.accepted) {
            EXPECT_EQ(p.CheckedCount(c.count, c.leastBytes), c.count);
        } else {
            try {
                p.CheckedCount(c.count, c.leastBytes);
                ADD_FAILURE() << "count accepted";
            } catch (const VRKPacketException& e) {
                EXPECT_EQ(e.position, 2u);
                EXPECT_GT(e.wanted, e.available);
                EXPECT_EQ(e.available, c.unread);
            }
        }
        EXPECT_EQ(p.Position(), 2u);
        EXPECT_EQ(p.GetRemaining(), c.unread);
    }
}

TEST(VRKPacketStrings, LengthPrefixedForms) {
    VRKPacket p;
    p.Put16(3).PutBytes(std::string("abc")).Put16(0).Put8(2).PutBytes(std::string("\0z", 2)).Put8(0);
    EXPECT_EQ(p.GetString(), "abc");
    EXPECT_EQ(p.GetString(), "");
    EXPECT_EQ(p.GetString8(), std::string("\0z", 2));
    EXPECT_EQ(p.GetString8(), "");
    EXPECT_EQ(p.GetRemaining(), 0u);
}

TEST(VRKPacketStrings, OverLongLengthsThrowAndLeaveThePosition) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool eightBit;
    };
    const Case cases[] = {
        {"u16 length one beyond", B({0, 4, 'a', 'b', 'c'}), false},
        {"u16 length 0xFFFF", B({0xFF, 0xFF, 'a'}), false},
        {"u16 length, no text", B({0, 1}), false},
        {"u16 length cut in half", B({0}), false},
        {"u8 length one beyond", B({3, 'a', 'b'}), true},
        {"u8 length 255", B({255}), true},
        {"u8 length missing", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VRKPacket p(c.bytes.data(), c.bytes.size());
        EXPECT_THROW(c.eightBit ? p.GetString8() : p.GetString(), VRKPacketException);
        EXPECT_EQ(p.Position(), 0u);
        EXPECT_EQ(p.GetRemaining(), c.bytes.size());
    }
}

TEST(VRKPacketStrings, FixedStringEndsAtTheFirstNulButConsumesAll) {
    VRKPacket p;
    p.PutBytes(std::string("ab\0cd", 5)).PutBytes(std::string("wxyz")).Put8(1);
    EXPECT_EQ(p.GetFixedString(5), "ab");
    EXPECT_EQ(p.GetFixedString(4), "wxyz");
    EXPECT_EQ(p.GetFixedString(0), "");
    EXPECT_EQ(p.Get8(), 1);
}

TEST(VRKPacketIds, PeekIdAndSetFromReceived) {
    VRKPacket p;
    EXPECT_EQ(p.PeekId(), 0);
    p.Put8(0x12);
    EXPECT_EQ(p.PeekId(), 0);
    p.Put8(0x34).Put8(0x56);
    p.Get8();
    EXPECT_EQ(p.PeekId(), 0x1234);
    EXPECT_EQ(p.Position(), 1u);

    const uint8_t data[] = {1, 2, 3};
    p.SetFromReceived(0xBEEF, data, sizeof data);
    EXPECT_EQ(p.Bytes(), B({0xBE, 0xEF, 1, 2, 3}));
    EXPECT_EQ(p.Position(), 0u);
    EXPECT_EQ(p.Get16(), 0xBEEF);
    p.SetFromReceived(66, nullptr, 0);
    EXPECT_EQ(p.Bytes(), B({0, 66}));
    EXPECT_EQ(p.GetRemaining(), 2u);
}

// The server's side of the enciphered answer, made here with the library directly.
std::vector<uint8_t> EncipherForTest(const std::vector<uint8_t>& key, const std::vector<uint8_t>& iv,
                                     const std::vector<uint8_t>& plain) {
    std::vector<uint8_t> out(plain.size());
    CryptoPP::ChaCha::Encryption enc;
    enc.SetKeyWithIV(key.data(), key.size(), iv.data(), iv.size());
    enc.ProcessData(out.data(), plain.data(), plain.size());
    return out;
}

class PayloadCipherTest : public ::testing::Test {
protected:
    void TearDown() override { VRKPacket::ResetPayloadCipher(); }
};

TEST_F(PayloadCipherTest, DecryptsAnAnswerEncipheredWithTheConfiguredKey) {
    std::vector<uint8_t> key(32), iv(8);
    for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(i * 7 + 1);
    for (size_t i = 0; i < iv.size(); ++i) iv[i] = static_cast<uint8_t>(0xF0 - i);
    ASSERT_TRUE(VRKPacket::SetPayloadCipher(key, iv));

    VRKPacket plain;
    plain.Put16(3).Put32(4242).Put16(5).PutBytes(std::string("Sword"));
    std::vector<uint8_t> body(plain.Bytes().begin(), plain.Bytes().end());
    const std::vector<uint8_t> cipher = EncipherForTest(key, iv, body);
    ASSERT_NE(cipher, body);

    VRKPacket p;
    p.SetFromReceived(154, cipher.data(), cipher.size());
    p.DecryptPayload();
    EXPECT_EQ(p.Get16(), 154);
    EXPECT_EQ(p.Get16(), 3);
    EXPECT_EQ(p.Get32(), 4242u);
    EXPECT_EQ(p.GetString(), "Sword");
}

TEST_F(PayloadCipherTest, SixteenByteKeysWorkAndBadSizesAreRefused) {
    std::vector<uint8_t> key16(16, 0x5A), iv(8, 1), plain = {1, 2, 3, 4, 5};
    ASSERT_TRUE(VRKPacket::SetPayloadCipher(key16, iv));
    const auto cipher = EncipherForTest(key16, iv, plain);
    VRKPacket p;
    p.SetFromReceived(154, cipher.data(), cipher.size());
    p.DecryptPayload();
    EXPECT_EQ(std::vector<uint8_t>(p.Bytes().begin() + 2, p.Bytes().end()), plain);

    const std::vector<uint8_t> key31(31, 1), key32(32, 1), iv12(12, 1);
    EXPECT_FALSE(VRKPacket::SetPayloadCipher(key31, iv));
    EXPECT_FALSE(VRKPacket::SetPayloadCipher(key32, iv12));
    // The refused setting left the 16-byte key in place.
    VRKPacket again;
    again.SetFromReceived(154, cipher.data(), cipher.size());
    again.DecryptPayload();
    EXPECT_EQ(std::vector<uint8_t>(again.Bytes().begin() + 2, again.Bytes().end()), plain);
}

TEST_F(PayloadCipherTest, BuiltInKeyIsAStreamCipherAndTheIdIsUntouched) {
    const uint8_t data[] = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    VRKPacket p;
    p.SetFromReceived(154, data, sizeof data);
    p.DecryptPayload();
    EXPECT_EQ(p.PeekId(), 154);
    EXPECT_NE(0, std::memcmp(p.Data() + 2, data, sizeof data));
    p.DecryptPayload();
    EXPECT_EQ(0, std::memcmp(p.Data() + 2, data, sizeof data));

    VRKPacket idOnly;
    idOnly.Put16(154);
    idOnly.DecryptPayload();
    EXPECT_EQ(idOnly.Size(), 2u);
}

}  // namespace
