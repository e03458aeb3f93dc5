#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <thread>
#include <vector>

#include "core/CellGrid.h"
#include "core/ColorStack.h"
#include "core/PointerQueue.h"

namespace {

TEST(ColorStack, TopPopAndTruncateKeepTheBase) {
    ColorStack s(0x00112233);
    EXPECT_EQ(s.Top(), 0x00112233u);
    EXPECT_EQ(s.Pop(), 0x00112233u) << "nothing pushed: the base, and nothing removed";
    EXPECT_EQ(s.Depth(), 0u);
    for (uint32_t c : {0x1u, 0x2u, 0x3u, 0x4u}) s.Push(c);
    EXPECT_EQ(s.Top(), 0x4u);
    EXPECT_EQ(s.Pop(), 0x4u);
    EXPECT_EQ(s.Top(), 0x3u);
    s.TruncateTo(5);
    EXPECT_EQ(s.Depth(), 3u) << "nothing when n is not below the depth";
    s.TruncateTo(1);
    EXPECT_EQ(s.Top(), 0x1u);
    s.Clear();
    EXPECT_EQ(s.Top(), 0x00112233u);
    s.SetBase(0xFF);
    EXPECT_EQ(s.Pop(), 0xFFu);
}

TEST(CellGrid, CellsDummyCellAndPixelSize) {
    CellGrid g;
    EXPECT_EQ(g.PixelWidth(), 16);
    EXPECT_EQ(g.PixelHeight(), 16);
    ASSERT_TRUE(g.Resize(4, 3));
    EXPECT_EQ(g.Width(), 4);
    EXPECT_EQ(g.Height(), 3);
    EXPECT_EQ(g.PixelWidth(), 4 * 32 + 16);
    EXPECT_EQ(g.PixelHeight(), 3 * 16 + 16);
    g.At(3, 2) = 7;
    g.At(0, 0) = 5;
    EXPECT_EQ(g.At(3, 2), 7u);

    struct Outside {
        int c, r;
    };
    for (Outside o : {Outside{-1, 0}, Outside{0, -1}, Outside{4, 0}, Outside{0, 3}, Outside{INT32_MIN, INT32_MAX}}) {
        g.At(o.c, o.r) = 99;  // lost
        EXPECT_NE(&g.At(o.c, o.r), &g.At(0, 0));
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(g.At(c, r), (c == 3 && r == 2) ? 7u : (c == 0 && r == 0) ? 5u : 0u);

    ASSERT_TRUE(g.Resize(4, 3));
    EXPECT_EQ(g.At(3, 2), 7u) << "same size: cells kept";
    ASSERT_TRUE(g.Resize(3, 4));
    EXPECT_EQ(g.At(2, 3), 0u) << "new size: zeroed";
    g.At(1, 1) = 3;
    g.Clear();
    EXPECT_EQ(g.At(1, 1), 0u);

    struct Refused {
        int c, r;
    };
    for (Refused bad : {Refused{-1, 5}, Refused{5, -1}, Refused{1 << 16, 1 << 16}, Refused{INT32_MAX, INT32_MAX}}) {
        EXPECT_FALSE(g.Resize(bad.c, bad.r));
        EXPECT_EQ(g.Width(), 3);
        EXPECT_EQ(g.Height(), 4);
    }
    EXPECT_TRUE(g.Resize(0, 0));
    EXPECT_EQ(g.At(0, 0), g.At(5, 5));
}

struct Counted {
    explicit Counted(int v) : value(v) { ++alive; }
    ~Counted() { --alive; }
    int value;
    static inline std::atomic<int> alive{0};
};

TEST(PointerQueue, FifoPeekAndOwnership) {
    const int before = Counted::alive;
    {
        PointerQueue<Counted> q;
        EXPECT_EQ(q.Pop(), nullptr);
        EXPECT_EQ(q.Pop(false), nullptr);
        for (int i = 0; i < 4; ++i) q.Push(new Counted(i));
        q.Push(nullptr);
        EXPECT_EQ(q.GetCount(), 4);
        EXPECT_EQ(q.Pop(false)->value, 0);
        EXPECT_EQ(q.GetCount(), 4) << "a peek leaves it queued";
        for (int expected : {0, 1}) {
            Counted* c = q.Pop(true);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->value, expected);
            delete c;  // the caller owns a removed element
        }
        EXPECT_EQ(q.GetCount(), 2);
        q.Push(new Counted(4));
        EXPECT_EQ(q.Pop(false)->value, 2);
        EXPECT_EQ(Counted::alive, before + 3);
    }  // the destructor deletes what is still queued
    EXPECT_EQ(Counted::alive, before);

    PointerQueue<Counted> q;
    for (int i = 0; i < 3; ++i) q.Push(new Counted(i));
    q.Clear();
    EXPECT_EQ(q.GetCount(), 0);
    EXPECT_EQ(Counted::alive, before);
    q.Push(new Counted(5));
    EXPECT_EQ(q.Pop(false)->value, 5) << "usable after Clear";
    q.FreeAll();
    EXPECT_EQ(Counted::alive, before);
}

TEST(PointerQueue, ProducersAndAConsumerLoseNothing) {
    PointerQueue<Counted> q;
    constexpr int kPerProducer = 2000;
    std::vector<std::thread> producers;
    for (int p = 0; p < 2; ++p)
        producers.emplace_back([&q, p] {
            for (int i = 0; i < kPerProducer; ++i) q.Push(new Counted(p * kPerProducer + i));
        });
    long long sum = 0;
    int got = 0;
    std::vector<int> lastOf(2, -1);
    while (got < 2 * kPerProducer) {
        if (Counted* c = q.Pop()) {
            const int producer = c->value / kPerProducer;
            EXPECT_GT(c->value, lastOf[producer]) << "each producer's order is kept";
            lastOf[producer] = c->value;
            sum += c->value;
            ++got;
            delete c;
        } else {
            std::this_thread::yield();
        }
    }
    for (std::thread& t : producers) t.join();
    EXPECT_EQ(sum, (2LL * kPerProducer - 1) * (2LL * kPerProducer) / 2);
    EXPECT_EQ(q.GetCount(), 0);
}

}  // namespace
