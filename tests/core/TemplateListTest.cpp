#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "core/TemplateList.h"

namespace {

// An item that counts how many of its kind are alive, so that a test sees any item the list frees.
struct Item {
    explicit Item(int v) : id(v) { ++alive; }
    ~Item() { --alive; }
    int id;
    static inline int alive = 0;
};

// A list of n items 0..n-1 owned by the fixture, not by the list.
struct Fixture {
    explicit Fixture(int n) {
        for (int i = 0; i < n; ++i) {
            items.push_back(std::make_unique<Item>(i));
            list.AddToTail(items.back().get());
        }
    }
    std::vector<int> Forward() {
        std::vector<int> ids;
        list.Reset();
        while (list.MoveNext()) ids.push_back(list.GetObject()->id);
        return ids;
    }
    std::vector<int> Backward() {
        std::vector<int> ids;
        for (list.SeekEnd(); Item* it = list.GetObject(); list.MovePrev()) ids.push_back(it->id);
        return ids;
    }
    std::vector<std::unique_ptr<Item>> items;
    TemplateList<Item> list;
};

std::vector<int> Range(int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(i);
    return v;
}

TEST(TemplateList, WalksBothWaysOverEmptyOneAndThreeItems) {
    for (int n : {0, 1, 3}) {
        Fixture f(n);
        EXPECT_EQ(f.list.GetCount(), n);
        const std::vector<int> forward = Range(n);
        const std::vector<int> backward(forward.rbegin(), forward.rend());
        EXPECT_EQ(f.Forward(), forward) << n;
        EXPECT_EQ(f.list.GetObject(), nullptr) << "after the end, n=" << n;
        EXPECT_FALSE(f.list.MoveNext()) << "stays at the end, n=" << n;
        EXPECT_EQ(f.Backward(), backward) << n;
        EXPECT_FALSE(f.list.MovePrev()) << "stays at the start, n=" << n;
        // Running off the end and stepping back lands on the tail; off the start and forward, the head.
        f.Forward();
        EXPECT_EQ(f.list.MovePrev(), n > 0);
        if (n > 0) {
            EXPECT_EQ(f.list.GetObject()->id, n - 1);
        }
        f.Backward();
        EXPECT_EQ(f.list.MoveNext(), n > 0);
        if (n > 0) {
            EXPECT_EQ(f.list.GetObject()->id, 0);
        }
    }
}

TEST(TemplateList, AddToTailLeavesTheCursorOnTheNewNodeAndIgnoresNull) {
    Fixture f(2);
    f.list.Reset();
    Item extra(7);
    f.list.AddToTail(&extra);
    EXPECT_EQ(f.list.GetObject(), &extra);
    EXPECT_FALSE(f.list.MoveNext());
    f.list.AddToTail(nullptr);
    EXPECT_EQ(f.list.GetCount(), 3);
    EXPECT_EQ(f.Forward(), (std::vector<int>{0, 1, 7}));
    TemplateList<Item> empty;
    empty.AddToTail(&extra);
    EXPECT_EQ(empty.GetObject(), &extra);
}

TEST(TemplateList, ModeThreeEndsTheWalkAfterTheCurrentItem) {
    for (int stopAt = 0; stopAt < 3; ++stopAt) {
        Fixture f(3);
        std::vector<int> seen;
        f.list.Reset();
        while (f.list.MoveNext()) {
            seen.push_back(f.list.GetObject()->id);
            if (f.list.GetObject()->id == stopAt) f.list.SetMode(TemplateList<Item>::kModeStop);
        }
        EXPECT_EQ(seen, Range(stopAt + 1));
        EXPECT_EQ(f.list.GetObject()->id, stopAt) << "the cursor stays on the item";
        EXPECT_FALSE(f.list.MovePrev()) << "a stopped walk stays stopped backwards too";
        EXPECT_EQ(f.Forward(), Range(3)) << "Reset clears the mode";
        f.list.SetMode(TemplateList<Item>::kModeStop);
        EXPECT_EQ(f.Backward(), (std::vector<int>{2, 1, 0})) << "SeekEnd clears the mode";
    }
}

// Removing any subset of three items during a walk visits every item once, keeps the others in
// order and frees no item.
TEST(TemplateList, RemoveCurrentDuringWalksSkipsNothing) {
    for (bool backwards : {false, true}) {
        for (int mask = 0; mask < 8; ++mask) {
            const int aliveBefore = Item::alive;
            Fixture f(3);
            std::vector<int> seen, kept;
            auto visit = [&](Item* it) {
                seen.push_back(it->id);
                if (mask & (1 << it->id))
                    EXPECT_EQ(f.list.RemoveCurrent(), it);
                else
                    kept.push_back(it->id);
            };
            if (backwards) {
                for (f.list.SeekEnd(); Item* it = f.list.GetObject(); f.list.MovePrev()) visit(it);
                std::reverse(seen.begin(), seen.end());
                std::reverse(kept.begin(), kept.end());
            } else {
                f.list.Reset();
                while (f.list.MoveNext()) visit(f.list.GetObject());
            }
            EXPECT_EQ(seen, Range(3)) << "mask " << mask << (backwards ? " backwards" : "");
            EXPECT_EQ(f.Forward(), kept) << "mask " << mask;
            EXPECT_EQ(f.list.GetCount(), static_cast<int>(kept.size()));
            EXPECT_EQ(Item::alive, aliveBefore + 3) << "no item freed";
        }
    }
}

TEST(TemplateList, ResetStandsOnTheHeadWithoutStepping) {
    for (int n : {0, 1, 3}) {
        Fixture f(n);
        f.list.Reset();
        EXPECT_EQ(f.list.GetObject(), n ? f.items[0].get() : nullptr) << n;
        EXPECT_EQ(f.list.MoveNext(), n > 0) << "the first step stays on the head";
        EXPECT_EQ(f.list.GetObject(), n ? f.items[0].get() : nullptr) << n;
    }
    // Dropping the oldest entries, as a bounded history does: Reset, RemoveCurrent.
    Fixture f(3);
    for (int oldest : {0, 1}) {
        f.list.Reset();
        EXPECT_EQ(f.list.RemoveCurrent(), f.items[oldest].get());
    }
    EXPECT_EQ(f.Forward(), (std::vector<int>{2}));
    f.list.Reset();
    f.list.RemoveCurrent();
    EXPECT_TRUE(f.list.IsEmpty());
    f.list.Reset();
    EXPECT_EQ(f.list.RemoveCurrent(), nullptr);
}

TEST(TemplateList, RemoveCurrentOffANodeDoesNothing) {
    Fixture f(2);
    f.Forward();  // after the tail
    EXPECT_EQ(f.list.RemoveCurrent(), nullptr);
    EXPECT_FALSE(f.list.DeleteCurrent());
    f.Backward();  // before the head
    EXPECT_EQ(f.list.RemoveCurrent(), nullptr);
    f.list.Reset();
    f.list.MoveNext();
    f.list.RemoveCurrent();
    EXPECT_EQ(f.list.RemoveCurrent(), nullptr) << "the gap a removal leaves";
    EXPECT_EQ(f.list.GetCount(), 1);
}

TEST(TemplateList, OnlyDeleteCurrentFreesAnItem) {
    const int aliveBefore = Item::alive;
    {
        TemplateList<Item> list;
        for (int i = 0; i < 3; ++i) list.AddToTail(new Item(i));
        list.Reset();
        list.MoveNext();
        list.MoveNext();
        EXPECT_TRUE(list.DeleteCurrent());
        EXPECT_EQ(Item::alive, aliveBefore + 2);
        EXPECT_TRUE(list.MoveNext());
        EXPECT_EQ(list.GetObject()->id, 2);
        // Take the rest back before the list goes: its destructor frees nodes only.
        list.Reset();
        while (list.MoveNext()) delete list.RemoveCurrent();
        EXPECT_EQ(Item::alive, aliveBefore);
        Item kept(9);
        list.AddToTail(&kept);
        list.RemoveAll();
        EXPECT_EQ(list.GetCount(), 0);
        EXPECT_FALSE(list.MoveNext());
        list.AddToTail(&kept);
    }  // destroyed with `kept` still listed: the list must not free it
    EXPECT_EQ(Item::alive, aliveBefore);
}

TEST(TemplateList, RemoveByItemKeepsTheCursorValid) {
    struct Case {
        int cursorOn;           // item the walk stands on
        int removed;            // item removed elsewhere
        std::vector<int> rest;  // what the walk still visits
    };
    const Case cases[] = {{1, 1, {2}}, {1, 0, {2}}, {1, 2, {}}, {0, 2, {1}}};
    for (const Case& c : cases) {
        Fixture f(3);
        f.list.Reset();
        for (int i = 0; i <= c.cursorOn; ++i) f.list.MoveNext();
        EXPECT_TRUE(f.list.Remove(f.items[c.removed].get()));
        EXPECT_FALSE(f.list.Remove(f.items[c.removed].get()));
        std::vector<int> rest;
        while (f.list.MoveNext()) rest.push_back(f.list.GetObject()->id);
        EXPECT_EQ(rest, c.rest) << c.cursorOn << "/" << c.removed;
        EXPECT_FALSE(f.list.Contains(f.items[c.removed].get()));
    }
}

// An inner walk run from every position of an outer walk (including an inner walk that stops early
// with mode 3, or removes the outer walk's current node) leaves the outer walk where it was.
TEST(TemplateList, NestedWalksRestoreCursorAndMode) {
    enum Inner { kFull, kStopped, kRemovesOuterCurrent, kBackwards };
    for (Inner inner : {kFull, kStopped, kRemovesOuterCurrent, kBackwards}) {
        Fixture f(3);
        std::vector<int> outerSeen;
        f.list.Reset();
        while (f.list.MoveNext()) {
            Item* outer = f.list.GetObject();
            outerSeen.push_back(outer->id);
            {
                TemplateListWalk<Item> nested(f.list);
                if (inner == kBackwards) {
                    EXPECT_EQ(f.Backward().size(), static_cast<size_t>(f.list.GetCount()));
                } else {
                    f.list.Reset();
                    while (f.list.MoveNext()) {
                        if (inner == kStopped) f.list.SetMode(TemplateList<Item>::kModeStop);
                        if (inner == kRemovesOuterCurrent && f.list.GetObject() == outer) f.list.RemoveCurrent();
                    }
                }
            }
            EXPECT_EQ(f.list.GetMode(), TemplateList<Item>::kModeWalk) << "the outer mode comes back";
            if (inner == kRemovesOuterCurrent)
                EXPECT_EQ(f.list.GetObject(), nullptr) << "the outer node is gone";
            else
                EXPECT_EQ(f.list.GetObject(), outer);
        }
        EXPECT_EQ(outerSeen, Range(3)) << "inner kind " << inner;
    }
    // The saved mode comes back too: an outer walk that asked to stop stays stopped.
    Fixture f(3);
    f.list.Reset();
    f.list.MoveNext();
    f.list.SetMode(TemplateList<Item>::kModeStop);
    {
        TemplateListWalk<Item> nested(f.list);
        EXPECT_EQ(f.Forward(), Range(3));
    }
    EXPECT_FALSE(f.list.MoveNext());
    EXPECT_EQ(f.list.GetObject()->id, 0);
    f.list.RestoreCursor();  // nothing saved: no effect
    EXPECT_EQ(f.list.GetObject()->id, 0);
}

TEST(TemplateList, LockKeepsOtherThreadsOutOfAWalk) {
    Fixture f(3);
    Item late(3);
    std::atomic<bool> added{false};
    f.list.Lock();
    f.list.Lock();  // re-entrant
    std::thread writer([&] {
        f.list.AddToTail(&late);
        added = true;
    });
    f.list.Reset();
    std::vector<int> seen;
    while (f.list.MoveNext()) seen.push_back(f.list.GetObject()->id);
    EXPECT_EQ(seen, Range(3));
    EXPECT_FALSE(added.load());
    f.list.Unlock();
    EXPECT_FALSE(added.load());
    f.list.Unlock();
    writer.join();
    EXPECT_EQ(f.Forward(), Range(4));
}

}  // namespace
