// The merge of a received item list into the carried items: placeholders of the saved layout take
// the items of their layout key, held items take the new values, the rest leave (each handed to
// the caller before it is deleted), new items are appended unnamed.
#include "sprites/InventoryItems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ArrivingItem Arriving(uint32_t id, uint16_t key, int64_t quantity = 1, uint16_t type = 100) {
    ArrivingItem a;
    a.id = id;
    a.layoutKey = key;
    a.quantity = quantity;
    a.type = type;
    a.charges = 2;
    a.use[0] = 5;
    a.use[1] = 6;
    a.use[2] = 7;
    return a;
}

// A control stand-in: the merge only compares it with null.
ItemUI* FakeControl(uintptr_t n) { return reinterpret_cast<ItemUI*>(n * 16); }

class MergeTest : public ::testing::Test {
protected:
    ItemEntry* Hold(uint32_t id, uint16_t key, const std::string& name, ItemUI* control = nullptr) {
        auto* e = new ItemEntry;
        e->objectId = id;
        e->layoutKey = key;
        e->name = name;
        e->control = control;
        e->iconId = 100;
        list.AddToTail(e);
        return e;
    }
    std::vector<uint32_t> Merge(const std::vector<ArrivingItem>& items) {
        InventoryMergeHooks hooks;
        hooks.iconFor = [](uint16_t type) { return reinterpret_cast<CV2Sprite*>(uintptr_t(type) * 16); };
        hooks.updated = [this](ItemEntry* e) { updated.push_back(e->objectId); };
        hooks.leaving = [this](ItemEntry* e) {
            leaving.push_back({e->objectId, e->layoutKey});
            e->control = nullptr;
        };
        return MergeInventory(list, items, hooks);
    }
    std::vector<uint32_t> Ids() {
        std::vector<uint32_t> ids;
        for (ItemEntry* e : list.Items()) ids.push_back(e->objectId);
        return ids;
    }
    void TearDown() override {
        for (ItemEntry* e : list.Items()) e->control = nullptr;
    }

    InventoryItemList list;
    std::vector<uint32_t> updated;
    std::vector<std::pair<uint32_t, uint16_t>> leaving;
};

TEST_F(MergeTest, HeldItemsTakeTheNewValuesAndKeepTheirName) {
    ItemEntry* sword = Hold(7, 1, "Sword", FakeControl(1));
    const std::vector<uint32_t> unnamed = Merge({Arriving(7, 1, 12)});
    EXPECT_EQ(list.Items(), std::vector<ItemEntry*>{sword});
    EXPECT_EQ(sword->count, 12);
    EXPECT_EQ(sword->charges, 2);
    EXPECT_EQ(sword->UseKind(), 5);
    EXPECT_EQ(sword->UseParameter1(), 6);
    EXPECT_EQ(sword->UseParameter2(), 7);
    EXPECT_EQ(sword->name, "Sword");
    EXPECT_EQ(updated, std::vector<uint32_t>{7});
    EXPECT_TRUE(unnamed.empty());
}

TEST_F(MergeTest, ItemsThatDidNotArriveLeaveThroughTheCallerBeforeTheyAreDeleted) {
    Hold(7, 1, "Sword", FakeControl(1));
    Hold(8, 2, "Shield", FakeControl(2));
    Hold(9, 3, "Bread");
    Merge({Arriving(8, 2)});
    EXPECT_EQ(Ids(), std::vector<uint32_t>{8});
    EXPECT_EQ(leaving, (std::vector<std::pair<uint32_t, uint16_t>>{{7, 1}, {9, 3}}));
}

TEST_F(MergeTest, NewItemsAreAppendedUnnamedWithTheirPictureAndAskedForInListOrder) {
    Hold(7, 1, "Sword");
    Hold(5, 4, "");
    const std::vector<uint32_t> unnamed =
        Merge({Arriving(30, 9, 3, 250), Arriving(7, 1), Arriving(5, 4), Arriving(20, 8)});
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{7, 5, 30, 20}));
    EXPECT_EQ(unnamed, (std::vector<uint32_t>{5, 30, 20}));
    ItemEntry* fresh = list.FindById(30);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->count, 3);
    EXPECT_EQ(fresh->layoutKey, 9);
    EXPECT_EQ(fresh->icon, reinterpret_cast<CV2Sprite*>(uintptr_t(250) * 16));
}

TEST_F(MergeTest, APlaceholderTakesTheFirstArrivingItemOfItsLayoutKey) {
    ItemEntry* placeholder = Hold(0, 40, "", FakeControl(1));
    ItemEntry* second = Hold(0, 40, "", FakeControl(2));
    ItemEntry* unclaimed = Hold(0, 41, "", FakeControl(3));
    Merge({Arriving(70, 40, 4, 300)});
    EXPECT_EQ(placeholder->objectId, 70u);
    EXPECT_EQ(placeholder->iconId, 300);
    EXPECT_EQ(placeholder->icon, reinterpret_cast<CV2Sprite*>(uintptr_t(300) * 16));
    EXPECT_EQ(placeholder->count, 4);
    EXPECT_EQ(Ids(), std::vector<uint32_t>{70});
    (void)second;
    (void)unclaimed;
    EXPECT_EQ(leaving, (std::vector<std::pair<uint32_t, uint16_t>>{{0, 40}, {0, 41}}));
}

TEST_F(MergeTest, APlaceholderWithoutAControlOrAnItemAlreadyHeldIsNotAdopted) {
    Hold(0, 40, "");  // no control: not a placeholder of the grid
    ItemEntry* held = Hold(70, 40, "Potion");
    ItemEntry* placeholder = Hold(0, 40, "", FakeControl(1));
    Merge({Arriving(70, 40)});
    EXPECT_EQ(list.Items(), std::vector<ItemEntry*>{held});
    (void)placeholder;
}

TEST_F(MergeTest, IdZeroAndRepeatedIdsAreIgnored) {
    const std::vector<uint32_t> unnamed = Merge({Arriving(0, 1), Arriving(3, 1, 1), Arriving(3, 2, 9)});
    EXPECT_EQ(Ids(), std::vector<uint32_t>{3});
    EXPECT_EQ(list.FindById(3)->count, 1);
    EXPECT_EQ(unnamed, std::vector<uint32_t>{3});
}

TEST(InventoryItemListTest, AddToHeadPutsTheItemFirst) {
    InventoryItemList list;
    auto* a = new ItemEntry;
    auto* b = new ItemEntry;
    list.AddToTail(a);
    list.AddToHead(b);
    EXPECT_EQ(list.Items(), (std::vector<ItemEntry*>{b, a}));
    std::vector<ItemEntry*> gone;
    list.DeleteAll([&](ItemEntry* e) { gone.push_back(e); });
    EXPECT_EQ(gone, (std::vector<ItemEntry*>{b, a}));
    EXPECT_EQ(list.GetCount(), 0);
}

}  // namespace
