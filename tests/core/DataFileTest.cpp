#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include "core/DataFile.h"
#include "tests/core/WorldDataFixtures.h"

namespace {

std::mutex g_errorsMutex;
std::vector<std::pair<int, std::string>> g_errors;

void RecordIndexError(int code, const char* message) {
    std::lock_guard<std::mutex> lock(g_errorsMutex);
    g_errors.emplace_back(code, message);
}

class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_errors.clear();
        DataFile::SetIndexErrorHandler(&RecordIndexError);
    }
    void TearDown() override { DataFile::SetIndexErrorHandler(nullptr); }

    // 0, 1, 2, ... 255, 0, 1, ...
    static std::vector<uint8_t> Counting(size_t n) {
        std::vector<uint8_t> v(n);
        for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i);
        return v;
    }

    ScratchDir dir_;
};

TEST_F(DataFileTest, PlainReadsCountFromByteFour) {
    const std::string path = dir_.File("V2Data00.dda");
    ASSERT_TRUE(WriteFileBytes(path, Counting(100)));
    DataFile f;
    ASSERT_TRUE(f.Open(path, false));
    EXPECT_EQ(f.GetHeaderOffset(), 4u);
    EXPECT_EQ(f.GetSize(), 100u);
    uint8_t buf[3] = {};
    ASSERT_TRUE(f.Read(buf, 3, 0));
    EXPECT_EQ(buf[0], 4);
    EXPECT_EQ(buf[2], 6);
    // The last readable bytes end exactly at the end of the file.
    ASSERT_TRUE(f.Read(buf, 3, 93));
    EXPECT_EQ(buf[2], 99);
    EXPECT_TRUE(g_errors.empty());
}

TEST_F(DataFileTest, ScrambledRoundTripFromByteZero) {
    const std::string path = dir_.File("fx.vsb");
    const std::vector<uint8_t> plain = Counting(1000);
    std::vector<uint8_t> stored = plain;
    DataFile::Scramble(stored.data(), stored.size(), 0);
    EXPECT_NE(stored, plain);
    ASSERT_TRUE(WriteFileBytes(path, stored));

    DataFile f;
    ASSERT_TRUE(f.Open(path, true));
    EXPECT_EQ(f.GetHeaderOffset(), 0u);
    // Reads at odd offsets and lengths, out of order, each unscrambled on its own.
    const struct {
        uint64_t off;
        uint32_t len;
    } reads[] = {{0, 4}, {4, 1}, {5, 13}, {997, 3}, {250, 300}, {1, 999}};
    for (const auto& r : reads) {
        std::vector<uint8_t> buf(r.len);
        ASSERT_TRUE(f.Read(buf.data(), r.len, r.off));
        EXPECT_EQ(0, std::memcmp(buf.data(), plain.data() + r.off, r.len)) << "offset " << r.off;
    }
    // Scrambling twice is the identity, whatever the start offset.
    std::vector<uint8_t> twice = plain;
    DataFile::Scramble(twice.data(), twice.size(), 77);
    DataFile::Scramble(twice.data(), twice.size(), 77);
    EXPECT_EQ(twice, plain);
    EXPECT_TRUE(g_errors.empty());
}

TEST_F(DataFileTest, OutOfRangeReadsReportAndReadNothing) {
    const std::string path = dir_.File("V2Data01.dda");
    ASSERT_TRUE(WriteFileBytes(path, Counting(64)));
    DataFile f;
    ASSERT_TRUE(f.Open(path, false));
    const struct {
        uint64_t off;
        uint32_t len;
    } bad[] = {
        {57, 4},  // one byte past the end once the 4-byte header is added
        {60, 1},  // starts at the end
        {0, 61},
        {0xFFFFFFFFull, 8},   // wraps to a small value in 32-bit arithmetic
        {0xFFFFFFFCull, 0},   // the header offset alone wraps in 32-bit
        {2, 0xFFFFFFFFu},     // length wraps in 32-bit
        {UINT64_MAX - 2, 8},  // wraps even in 64-bit
    };
    for (const auto& r : bad) {
        g_errors.clear();
        uint8_t buf[8];
        std::memset(buf, 0xEE, sizeof buf);
        EXPECT_FALSE(f.Read(buf, r.len, r.off)) << r.off;
        ASSERT_EQ(g_errors.size(), 1u) << r.off;
        EXPECT_EQ(g_errors[0].first, 1);
        EXPECT_EQ(g_errors[0].second, "Error in Database Index.");
        for (uint8_t b : buf) EXPECT_EQ(b, 0xEE);
    }
    // The reader still works after a refused read.
    uint8_t b = 0;
    EXPECT_TRUE(f.Read(&b, 1, 59));
    EXPECT_EQ(b, 63);
}

TEST_F(DataFileTest, MissingFileHasSizeZeroAndEveryReadIsOutOfRange) {
    DataFile f;
    EXPECT_FALSE(f.Open(dir_.File("absent.dda"), true));
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(f.GetSize(), 0u);
    uint32_t count = 7;
    EXPECT_FALSE(f.Read(&count, 4, 0));
    EXPECT_EQ(count, 7u);
    EXPECT_EQ(g_errors.size(), 1u);
    // A directory is not a data file.
    EXPECT_FALSE(f.Open(dir_.Path(), false));
}

TEST_F(DataFileTest, CloseAndReopen) {
    const std::string a = dir_.File("a.dda"), b = dir_.File("b.dda");
    ASSERT_TRUE(WriteFileBytes(a, Counting(16)));
    ASSERT_TRUE(WriteFileBytes(b, std::vector<uint8_t>(8, 0x55)));
    DataFile f;
    ASSERT_TRUE(f.Open(a, false));
    ASSERT_TRUE(f.Open(b, true));  // replaces the first file
    uint8_t x = 0;
    ASSERT_TRUE(f.Read(&x, 1, 7));
    EXPECT_EQ(x, 0x55 ^ DataFile::ScrambleKey()[7]);
    f.Close();
    EXPECT_FALSE(f.IsOpen());
    EXPECT_FALSE(f.Read(&x, 1, 0));
    f.Close();  // twice is harmless
}

TEST_F(DataFileTest, ConcurrentReadersSeeTheirOwnBytes) {
    const std::string path = dir_.File("shared.dda");
    const std::vector<uint8_t> plain = Counting(1 << 16);
    std::vector<uint8_t> stored = plain;
    DataFile::Scramble(stored.data(), stored.size(), 0);
    ASSERT_TRUE(WriteFileBytes(path, stored));
    DataFile f;
    ASSERT_TRUE(f.Open(path, true));
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            uint8_t buf[37];
            for (int i = 0; i < 2000; ++i) {
                const uint64_t off = static_cast<uint64_t>((i * 7919 + t * 104729) % (plain.size() - sizeof buf));
                if (!f.Read(buf, sizeof buf, off) || std::memcmp(buf, plain.data() + off, sizeof buf) != 0)
                    ++mismatches;
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
