#include <gtest/gtest.h>
#include <zlib.h>

#include <numeric>

#include "Network/KWWire.h"
#include "NetTestUtil.h"

using namespace KWWire;

TEST(KWWire, SealedDatagramSumsToZeroAndUnsealsBack) {
    std::vector<uint8_t> d(40);
    WriteHeader(d.data(), 0xBEEF, 0x1234, kFlagReliable);
    for (size_t i = kHeaderSize; i < d.size(); ++i) d[i] = static_cast<uint8_t>(i * 7);
    const std::vector<uint8_t> plain = d;
    Seal(d.data(), d.size());
    EXPECT_NE(d, plain);
    std::vector<uint8_t> copy = d;
    ASSERT_TRUE(Unseal(copy.data(), copy.size()));
    EXPECT_EQ(std::accumulate(copy.begin(), copy.end(), 0u) & 0xFF, 0u);
    copy[5] = 0;
    EXPECT_EQ(std::vector<uint8_t>(copy.begin(), copy.end()), plain);
    Header h = ReadHeader(copy.data());
    EXPECT_EQ(h.sequence, 0xBEEF);
    EXPECT_EQ(h.messageId, 0x1234);
    EXPECT_EQ(h.flags, kFlagReliable);
    // Big-endian on the wire.
    EXPECT_EQ(copy[0], 0xBE);
    EXPECT_EQ(copy[2], 0x12);
}

TEST(KWWire, ScrambleIsPositionKeyedAndItsOwnInverse) {
    std::vector<uint8_t> zeros(600, 0);
    Scramble(zeros.data(), zeros.size());
    for (size_t i = 0; i < zeros.size(); ++i) ASSERT_EQ(zeros[i], ScrambleTable()[i & 0xFF]) << i;
    Scramble(zeros.data(), zeros.size());
    EXPECT_EQ(zeros, std::vector<uint8_t>(600, 0));
}

TEST(KWWire, AnySingleByteChangeFailsTheChecksum) {
    std::vector<uint8_t> d(64, 0x5A);
    WriteHeader(d.data(), 1, 2, 0);
    Seal(d.data(), d.size());
    for (size_t i = 0; i < d.size(); ++i) {
        std::vector<uint8_t> bad = d;
        bad[i] ^= 0x01;
        EXPECT_FALSE(Unseal(bad.data(), bad.size())) << "byte " << i;
    }
}

TEST(KWWire, FragmentHeaderRoundTrip) {
    uint8_t b[kFragmentHeaderSize];
    FragmentHeader f{0xA1B2C3D4, 3, 66, 65535, 0};
    WriteFragmentHeader(b, f);
    FragmentHeader g = ReadFragmentHeader(b);
    EXPECT_EQ(g.serial, f.serial);
    EXPECT_EQ(g.index, 3);
    EXPECT_EQ(g.count, 66);
    EXPECT_EQ(g.total, 65535u);
    EXPECT_EQ(b[0], 0xA1);
}

TEST(KWWire, DeflateInflateRoundTripAtTheLimit) {
    for (size_t size : {0u, 1u, 2049u, 65535u}) {
        auto p = nettest::MakePayload(size, 9, size % 2 == 0);
        auto body = Deflate(p.data(), p.size());
        ASSERT_GE(body.size(), 4u);
        EXPECT_EQ(Get32(body.data()), size);
        std::vector<uint8_t> out;
        ASSERT_TRUE(Inflate(body.data(), body.size(), kMaxMessage, out)) << size;
        EXPECT_EQ(out, p);
    }
}

namespace {
std::vector<uint8_t> BodyWithDeclared(uint32_t declared, const std::vector<uint8_t>& raw) {
    uLongf bound = compressBound(raw.size());
    std::vector<uint8_t> body(4 + bound);
    Put32(body.data(), declared);
    EXPECT_EQ(compress(body.data() + 4, &bound, raw.data(), raw.size()), Z_OK);
    body.resize(4 + bound);
    return body;
}
}  // namespace

TEST(KWWire, InflateRefusesEveryBodyThatDoesNotMatchItsDeclaredLength) {
    const std::vector<uint8_t> small(100, 'a');
    const std::vector<uint8_t> bomb(16 * 1024 * 1024, 0);  // 16 MiB of zeros, ~16 KiB deflated
    struct Case {
        const char* name;
        std::vector<uint8_t> body;
    };
    std::vector<Case> cases = {
        {"declared over the cap", BodyWithDeclared(70000, small)},
        {"declared shorter than the stream", BodyWithDeclared(99, small)},
        {"declared longer than the stream", BodyWithDeclared(101, small)},
        {"bomb declared at the cap", BodyWithDeclared(65535, bomb)},
        {"no length", {0, 0}},
        {"not a zlib stream", {0, 0, 0, 4, 1, 2, 3, 4, 5, 6}},
    };
    auto good = BodyWithDeclared(100, small);
    auto cut = good;
    cut.resize(cut.size() - 3);
    cases.push_back({"stream cut short", cut});
    auto trailing = good;
    trailing.push_back(0x42);
    cases.push_back({"bytes after the stream", trailing});
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        EXPECT_FALSE(Inflate(c.body.data(), c.body.size(), kMaxMessage, out)) << c.name;
        EXPECT_TRUE(out.empty()) << c.name;
    }
    std::vector<uint8_t> out;
    EXPECT_TRUE(Inflate(good.data(), good.size(), kMaxMessage, out));
    EXPECT_EQ(out, small);
}

TEST(KWWire, AckCarriesSequencesUpToOneDatagram) {
    std::vector<uint16_t> seqs(600);
    std::iota(seqs.begin(), seqs.end(), 65000);
    auto ack = BuildAck(seqs.data(), seqs.size());
    EXPECT_LE(ack.size(), kMaxDatagram);
    EXPECT_EQ(ack.size(), kHeaderSize + 2 * kMaxAcksPerDatagram);
    EXPECT_EQ(ReadHeader(ack.data()).flags, kFlagAck);
    EXPECT_EQ(Get16(ack.data() + kHeaderSize), 65000);
}

TEST(KWWire, ChecksumMatchesTheBytewiseNegatedSumAtEveryLength) {
    auto bytes = nettest::MakePayload(kMaxDatagram, 77, false);
    for (size_t n = kHeaderSize; n <= kMaxDatagram; n += (n < 80 ? 1 : 97)) {
        uint32_t sum = 0;
        for (size_t i = 0; i < n; ++i) sum += i == 5 ? 0 : bytes[i];
        EXPECT_EQ(Checksum(bytes.data(), n), static_cast<uint8_t>(0u - sum)) << n;
    }
}
