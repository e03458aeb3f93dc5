// Item macros: the three defaults of a character without macros, none when any macro is saved,
// the saved record's round trip, a run on the first stack of the macro's layout key, and the
// macro window's refusal of a second macro of the same name and kind, and the inventory's macro
// button.
#include <gtest/gtest.h>

#include <cstring>

#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/items/V3_InvDlg.h"
#include "Interface/character/V3_MacroDlg.h"
#include "core/LocalizedTextTable.h"
#include "core/SaveGame.h"
#include "input/Mouse.h"
#include "sprites/CV2Sprite.h"
#include "tests/Interface/RecordingComm.h"
#include "ui/UiState.h"

namespace {

class IconSprite : public CV2Sprite {
public:
    uint16_t GetWidth() const override { return 24; }
    uint16_t GetHeight() const override { return 20; }
};

class ItemMacroTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(comm.connected);
        inventory.MacroSource().SetSmallIconSource(
            [this](uint16_t type) -> CV2Sprite* { return type == 999 ? nullptr : &icon; });
        // The defaults are named by texts: distinct names, or the macro window takes only one.
        ASSERT_TRUE(LocalizedTextTable::Instance().LoadFromText(
            R"({"en": {"434": "Healing potion", "435": "Remedy", "436": "Mana potion"}})", 0));
        Reset();
    }
    void TearDown() override {
        Reset();
        inventory.MacroSource().SetSmallIconSource({});
        LocalizedTextTable::Instance().Load();
    }
    void Reset() {
        macros.ClearMacroButtons();
        SaveGame::GetInstance().ClearLists();
        inventory.ClearAll();
        Mouse::Reset();
        sent.clear();
    }
    std::vector<ItemMacroUI*> ItemMacros() {
        std::vector<ItemMacroUI*> out;
        for (MacroDataUI* m : macros.MacrosOf(&inventory.MacroSource())) out.push_back(dynamic_cast<ItemMacroUI*>(m));
        return out;
    }
    ItemEntry* Carry(uint32_t id, uint16_t key, int64_t count, uint8_t kind) {
        auto* e = new ItemEntry;
        e->objectId = id;
        e->layoutKey = key;
        e->count = count;
        e->state[0] = kind;
        InventoryItemList::Instance().AddToTail(e);
        return e;
    }

    V3_InvDlg& inventory = V3_InvDlg::GetInstance();
    V3_MacroDlg& macros = V3_MacroDlg::GetInstance();
    IconSprite icon;
    RecordingComm comm;
    std::vector<nettest::Sent>& sent = comm.sent;
};

TEST_F(ItemMacroTest, ACharacterWithoutMacrosGetsTheThreeDefaults) {
    inventory.MacroSource().Load();
    const std::vector<ItemMacroUI*> made = ItemMacros();
    ASSERT_EQ(made.size(), 3u);
    const uint32_t keys[] = {113, 114, 115};
    const uint16_t types[] = {241, 240, 244}, layouts[] = {40623, 40004, 40015};
    const int names[] = {434, 436, 435};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(made[i]->key.GetValue(), HotKey::Make(keys[i], false, false, false).GetValue()) << i;
        EXPECT_EQ(made[i]->itemType, types[i]);
        EXPECT_EQ(made[i]->layoutKey, layouts[i]);
        EXPECT_EQ(made[i]->name, LocalizedTextTable::Get(names[i]));
        EXPECT_EQ(made[i]->GetRect(), UIRect(0, 0, 24, 20));
        EXPECT_EQ(made[i]->barCells, (std::array<uint8_t, MacroDataUI::kBarCells>{}));
    }
}

TEST_F(ItemMacroTest, ASavedMacroOfAnyKindMeansNoDefaults) {
    MacroSaveRecord spell{};
    spell.iconId = 3;
    spell.sourceId = 4;
    SaveGame::GetInstance().AddSpellMacro(spell);
    inventory.MacroSource().Load();
    EXPECT_TRUE(ItemMacros().empty());
}

TEST_F(ItemMacroTest, StoredMacrosComeBackWithTheirCellsKeyAndName) {
    inventory.MacroSource().Load();
    ItemMacros()[1]->barCells[13] = 1;  // bar 1, position 1
    SaveGame& save = SaveGame::GetInstance();
    save.ClearLists();
    macros.StoreMacros();
    ASSERT_EQ(save.ItemMacroCount(), 3u);
    const auto r = save.GetItemMacro(1);
    EXPECT_EQ(r->iconId, 240u);
    EXPECT_EQ(r->sourceId, 40004u);
    MacroSaveRecord bad = *save.GetItemMacro(0);
    bad.iconId = 0;  // no item type: not restored
    save.AddItemMacro(bad);
    macros.ClearMacroButtons();
    inventory.MacroSource().Load();
    const std::vector<ItemMacroUI*> back = ItemMacros();
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[1]->barCells[13], 1);
    EXPECT_EQ(back[1]->key.GetValue(), HotKey::Make(114, false, false, false).GetValue());
    EXPECT_EQ(back[1]->name, LocalizedTextTable::Get(436));
    ASSERT_NE(macros.GetSlot(1, 1), nullptr);
    EXPECT_EQ(macros.GetSlot(1, 1)->GetIcon(), back[1]);
}

TEST_F(ItemMacroTest, RunningUsesTheFirstStackOfItsLayoutKey) {
    inventory.MacroSource().Load();
    ItemMacroUI* potion = ItemMacros()[0];  // layout key 40623
    Carry(0, 40623, 0, 5);                  // a saved grid cell that no carried item has claimed yet
    Carry(10, 40623, 4, 5);
    Carry(11, 40623, 9, 5);
    inventory.MacroSource().Run(potion);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 23);
    EXPECT_EQ(sent[0].payload.back(), 10);
    EXPECT_EQ(inventory.MacroSource().GetCount(potion), 4);
    sent.clear();
    InventoryItemList::Instance().FindById(10)->state[0] = 25;  // plain use: nothing from a macro
    inventory.MacroSource().Run(potion);
    EXPECT_TRUE(sent.empty());
    inventory.ClearAll();
    inventory.MacroSource().Run(potion);  // nothing carried
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(inventory.MacroSource().GetCount(potion), 0);
}

TEST_F(ItemMacroTest, ASavedNameWithoutEndIsCutAndAnySlotByteCountsAsPlaced) {
    MacroSaveRecord r{};
    r.iconId = 240;
    r.sourceId = 40004;
    std::memset(r.name, 'x', sizeof r.name);  // no terminating zero
    r.barCells[20] = 7;
    SaveGame::GetInstance().AddItemMacro(r);
    inventory.MacroSource().Load();
    ASSERT_EQ(ItemMacros().size(), 1u);
    EXPECT_EQ(ItemMacros()[0]->name, std::string(255, 'x'));
    ASSERT_NE(macros.GetSlot(1, 8), nullptr);
    EXPECT_EQ(macros.GetSlot(1, 8)->GetIcon(), ItemMacros()[0]);

    SaveGame::GetInstance().ClearLists();
    macros.StoreMacros();
    ASSERT_EQ(SaveGame::GetInstance().ItemMacroCount(), 1u);
    EXPECT_EQ(std::string(SaveGame::GetInstance().GetItemMacro(0)->name), std::string(255, 'x'));
}

TEST_F(ItemMacroTest, WithoutACarriedItemTheLogTellsTheMacrosName) {
    struct Case {
        const char* text;
        std::string line;
    };
    // A text that does not take the name as it comes still shows, filled as plain text.
    const Case cases[] = {{"No %s left.", "No Healing potion left."}, {"%d of %s", "Healing potion of "}};
    for (const Case& c : cases) {
        ASSERT_TRUE(LocalizedTextTable::Instance().LoadFromText(
            std::string(R"({"en": {"434": "Healing potion", "435": "Remedy", "436": "Mana potion", "432": ")") +
                c.text + "\"}}",
            0));
        macros.ClearMacroButtons();
        inventory.MacroSource().Load();
        V3_ChatLogDlg::GetInstance().Clear();
        inventory.MacroSource().Run(ItemMacros()[0]);
        EXPECT_TRUE(sent.empty());
        const auto entries = V3_ChatLogDlg::GetInstance().Page().GetEntries();
        ASSERT_FALSE(entries.empty()) << c.text;
        EXPECT_EQ(entries.back().text, c.line) << c.text;
    }
    V3_ChatLogDlg::GetInstance().Clear();
}

TEST_F(ItemMacroTest, TheMacroButtonMakesAMacroOfTheDraggedItemWhenItHasASmallIcon) {
    struct Case {
        const char* what;
        bool dragged;
        uint16_t type;
        bool made;
    };
    const Case cases[] = {
        {"an item with an icon", true, 241, true},
        {"an item without one", true, 999, false},
        {"nothing dragged", false, 241, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        ItemEntry* item = Carry(10, 40623, 4, 5);
        item->iconId = c.type;
        item->name = "Healing potion";
        ItemUI control;
        control.SetItem(item);
        const UIRect grid = inventory.Grid().GetRect();
        if (c.dragged)
            UiDrag::Begin(&control, inventory.Grid().GetEvent(), &inventory.Grid(), {grid.left + 13, grid.top + 13});
        V3_ChatLogDlg::GetInstance().Clear();
        inventory.MacroSource().MakeMacroOfDragged();
        EXPECT_EQ(UiDrag::GetItem(), nullptr) << "the item went back";
        const std::vector<ItemMacroUI*> made = ItemMacros();
        ASSERT_EQ(made.size(), c.made ? 1u : 0u);
        if (c.made) {
            EXPECT_EQ(made[0]->itemType, 241);
            EXPECT_EQ(made[0]->layoutKey, 40623);
            EXPECT_EQ(made[0]->name, "Healing potion");
            EXPECT_EQ(made[0]->GetRect(), UIRect(0, 0, 24, 20));
        }
        if (!c.dragged) {
            const auto entries = V3_ChatLogDlg::GetInstance().Page().GetEntries();
            ASSERT_FALSE(entries.empty());
            EXPECT_EQ(entries.back().text, LocalizedTextTable::Get(431));
        }
        inventory.Grid().RemoveItem(&control);
        UiDrag::End();
    }
    V3_ChatLogDlg::GetInstance().Clear();
}

// The key capture of the text prompt refuses a combination a macro already uses: the defaults use
// F2 to F4 without modifiers.
TEST_F(ItemMacroTest, TheMacroWindowTellsWhichKeysItsMacrosUse) {
    EXPECT_FALSE(macros.IsKeyBound(HotKey::Make(114, false, false, false)));
    inventory.MacroSource().Load();
    EXPECT_TRUE(macros.IsKeyBound(HotKey::Make(114, false, false, false)));
    EXPECT_FALSE(macros.IsKeyBound(HotKey::Make(114, true, false, false)));
    EXPECT_FALSE(macros.IsKeyBound(HotKey::Make(116, false, false, false)));
    EXPECT_FALSE(macros.IsKeyBound(HotKey{}));
}

TEST_F(ItemMacroTest, TheMacroWindowRefusesASecondMacroOfTheSameNameAndKind) {
    inventory.MacroSource().Load();
    auto* again = new ItemMacroUI;
    again->name = LocalizedTextTable::Get(434);
    EXPECT_FALSE(macros.AddMacro(again, again->name, &inventory.MacroSource(), true));
    EXPECT_EQ(ItemMacros().size(), 3u);
}

}  // namespace
