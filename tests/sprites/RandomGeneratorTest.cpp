// The shared random-number generator: the engine's reference outputs, the integer and float
// results, and the seeded choice that does not touch the shared stream.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <thread>
#include <vector>

#include "sprites/RandomGenerator.h"

TEST(RandomEngine, MatchesTheReferenceSequence) {
    MersenneTwister64 e(5489);
    EXPECT_EQ(e.Next(), 14514284786278117030ULL);
    // The 10000th output of the reference seed, and the whole sequence of other seeds.
    MersenneTwister64 r(5489);
    uint64_t v = 0;
    for (int i = 0; i < 10000; ++i) v = r.Next();
    EXPECT_EQ(v, 9981545732273789042ULL);
    for (uint32_t seed = 0; seed < 3000; seed += 7) {
        MersenneTwister64 full(seed);
        ASSERT_EQ(MersenneTwister64::FirstOutput(seed), full.Next()) << seed;
    }
    for (uint32_t seed : {0u, 1u, 30740u, 0xFFFFFFFFu}) {
        MersenneTwister64 mine(seed);
        std::mt19937_64 ref(seed);
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(mine.Next(), ref()) << "seed " << seed << " output " << i;
    }
}

TEST(RandomGenerator, SeededRangeIsStableAndLeavesTheSharedStreamAlone) {
    RandomGenerator a(77), b(77);
    const int32_t first = a.SeededRange(1234, 0, 1000);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a.SeededRange(1234, 0, 1000), first);
    // a has answered seeded choices, b has not: their shared streams still agree.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a.Below(1000000), b.Below(1000000));
    // Every width agrees with a full engine drawing by the same method.
    for (uint32_t seed = 0; seed < 200; ++seed) {
        for (auto [lo, hi] : {std::pair{0, 1}, {-5, 9}, {0, 2}, {INT32_MIN, INT32_MAX}, {3, 3}}) {
            MersenneTwister64 e(seed);
            ASSERT_EQ(a.SeededRange(seed, lo, hi), RandomGenerator::DrawRange(e, lo, hi));
        }
    }
    std::set<int32_t> seen;
    for (uint32_t seed = 0; seed < 64; ++seed) {
        const int32_t v = a.SeededRange(seed, 0, 1);
        ASSERT_TRUE(v == 0 || v == 1);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 2u);
    // With width 2 the answer is the top bit of the seeded engine's first output.
    for (uint32_t seed : {0u, 2u, 3073u, 30740u, 61450u}) {
        MersenneTwister64 e(seed);
        EXPECT_EQ(a.SeededRange(seed, 0, 1), int32_t(e.Next() >> 63)) << seed;
    }
}

TEST(RandomGenerator, IntegerResultsFollowMultiplyAndReject) {
    RandomGenerator g(5489);
    MersenneTwister64 e(5489);
    // Below(0), Below(-1), Below(-3) and BelowShort(0) draw nothing; Below(1) draws one output.
    EXPECT_EQ(g.Below(0), 0);
    EXPECT_EQ(g.Below(-1), 0);
    EXPECT_EQ(g.Below(-3), 0);
    EXPECT_EQ(g.BelowShort(0), 0);
    EXPECT_EQ(g.Below(1), 0);
    e.Next();
    // Width 6: the high half of output * 6 (no rejection is possible before a low half below 4).
    const uint64_t x = e.Next();
    EXPECT_EQ(g.Below(6), int32_t(uint64_t((unsigned __int128)x * 6 >> 64)));
    // The full 32-bit range: the low 32 bits of one output plus the minimum.
    const uint64_t y = e.Next();
    EXPECT_EQ(g.Range(INT32_MIN, INT32_MAX), int32_t(uint32_t(y) + 0x80000000u));
    EXPECT_EQ(g.Range(-7, -7), -7);
    e.Next();
    const uint64_t z = e.Next();
    EXPECT_EQ(g.BelowShort(1000), uint16_t((unsigned __int128)z * 1000 >> 64));
    const uint64_t f = e.Next();
    EXPECT_FLOAT_EQ(g.UniformFloat(-2.0f, 6.0f), float(f >> 40) * 0x1p-24f * 8.0f - 2.0f);
    EXPECT_EQ(g.UniformFloat(3.5f, 3.5f), 3.5f);

    std::set<int32_t> values;
    for (int i = 0; i < 2000; ++i) {
        const int32_t v = g.Range(-5, 5);
        ASSERT_GE(v, -5);
        ASSERT_LE(v, 5);
        values.insert(v);
        const float u = g.UniformFloat(0.0f, 1.0f);
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
    }
    EXPECT_EQ(values.size(), 11u);
}

TEST(RandomGenerator, SeedRestartsTheSharedStreamAndThreadsShareIt) {
    RandomGenerator g(1);
    g.Seed(99);
    MersenneTwister64 e(99);
    const uint64_t x = e.Next();
    EXPECT_EQ(g.Range(INT32_MIN, INT32_MAX), int32_t(uint32_t(x) + 0x80000000u));

    // Draws from several threads never interleave inside one call: together they consume exactly
    // the outputs of one stream.
    RandomGenerator shared(4242);
    std::vector<std::thread> threads;
    std::vector<std::vector<int32_t>> got(4);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) got[t].push_back(shared.Range(INT32_MIN, INT32_MAX));
        });
    for (auto& t : threads) t.join();
    std::multiset<int32_t> all, expected;
    for (auto& v : got) all.insert(v.begin(), v.end());
    MersenneTwister64 ref(4242);
    for (int i = 0; i < 2000; ++i) expected.insert(int32_t(uint32_t(ref.Next()) + 0x80000000u));
    EXPECT_EQ(all, expected);
    EXPECT_NE(RandomGenerator::Get().Below(1 << 30), -1);
}
