// The crafting window: the profession, recipe and ingredient rows built from messages 203 and
// 205, the craft button's rule, the craft request, the ingredient lines as drawn and their
// tooltips, and messages cut short.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Interface/character/CraftingMessages.h"
#include "Interface/character/V3_ProfessionDlg.h"
#include "display/TextFont.h"
#include "sprites/TextLabel.h"
#include "tests/Interface/CharacterWindowSupport.h"
#include "tests/display/RecordingTextDevice.h"
#include "tests/world/ViewFixture.h"
#include "world/VRKPlayer.h"

namespace {

struct Ingredient {
    std::string name;
    int32_t needed, owned;
};
struct Recipe {
    uint8_t profession;
    uint16_t id, second, icon;
    std::string name;
    std::vector<Ingredient> ingredients;
};

// The bytes of a 203 or 205 after the id, read position past the id.
VRKPacket CraftingMessage(uint16_t id, const std::vector<uint16_t>& values, const std::vector<Recipe>& recipes) {
    VRKPacket p;
    p.Put16(id).Put32(uint32_t(values.size())).Put32(uint32_t(recipes.size()));
    for (uint16_t v : values) p.Put16(v);
    for (const Recipe& r : recipes) {
        p.Put8(r.profession).Put16(r.id).Put16(r.second).Put16(r.icon).Put16(uint32_t(r.name.size())).PutBytes(r.name);
        p.Put32(uint32_t(r.ingredients.size()));
        for (const Ingredient& in : r.ingredients)
            p.Put16(uint32_t(in.name.size())).PutBytes(in.name).Put32(uint32_t(in.needed)).Put32(uint32_t(in.owned));
    }
    p.Get16();
    return p;
}

class CraftingWindowTest : public CharacterWindowTest {
protected:
    void SetUp() override {
        CharacterWindowTest::SetUp();
        ASSERT_TRUE(LocalizedTextTable::Instance().LoadFromText(
            R"({"en": {"1072": "Smithing", "1073": "Tailoring", "1081": "smith help", "601": "Craft"}})", 0));
        Window().Hide();
        VRKPlayer::Instance().ClearCrafting();
        Window().Toggle();
        Sent().clear();
    }
    void TearDown() override {
        Window().Hide();
        VRKPlayer::Instance().ClearCrafting();
        CharacterWindowTest::TearDown();
    }
    static V3_ProfessionDlg& Window() { return V3_ProfessionDlg::GetInstance(); }
    static void Deliver(uint16_t id, const std::vector<uint16_t>& values, const std::vector<Recipe>& recipes) {
        VRKPacket p = CraftingMessage(id, values, recipes);
        if (id == craftmsg::kData)
            HandleCraftingDataMessage(p);
        else
            HandleCraftedMessage(p);
    }
    static std::string CellText(ListUI& list, int column, int row) {
        auto* cell = dynamic_cast<V3_ProfessionDlg::ListDlgUI*>(list.GetCell(column, row));
        return cell ? cell->text : "<none>";
    }
    // Professions 0 and 1; the recipe of the case under profession 0, clicked.
    static void ShowRecipe(const std::vector<Ingredient>& ingredients) {
        Deliver(craftmsg::kData, {5, 7}, {{0, 11, 0, 3, "Sword", ingredients}, {1, 12, 0, 4, "Cloak", {}}});
        ClickProfession(0);
        ClickRecipe(0);
    }
    static void ClickProfession(int row) {
        Window().ProfessionList().SelectRow(row);
        Window().ProfessionClicked();
    }
    static void ClickRecipe(int row) {
        Window().RecipeList().SelectRow(row);
        Window().FillFormulaDetails();
    }
};

TEST_F(CraftingWindowTest, OpeningAsksForTheDataAndStartsEmpty) {
    Window().Hide();
    Deliver(craftmsg::kData, {5}, {{0, 11, 0, 3, "Sword", {}}});
    ClickProfession(0);
    Sent().clear();
    Window().Toggle();
    EXPECT_EQ(SentIds(), std::vector<uint16_t>{203});
    EXPECT_TRUE(Sent()[0].payload.empty());
    EXPECT_EQ(Window().ProfessionList().RowCount(), 0);
    EXPECT_EQ(Window().RecipeList().RowCount(), 0);
    EXPECT_FALSE(Window().CraftButton().IsVisible());
}

TEST_F(CraftingWindowTest, ProfessionRowsCarryNameValueAndIndex) {
    Deliver(craftmsg::kData, {5, 300, 9}, {});
    ListUI& list = Window().ProfessionList();
    ASSERT_EQ(list.RowCount(), 3);
    EXPECT_EQ(CellText(list, 0, 0), "Smithing");
    EXPECT_EQ(CellText(list, 1, 1), "300");
    // The number column selects its profession as the name does.
    for (int column : {0, 1}) {
        auto* cell = dynamic_cast<V3_ProfessionDlg::ListDlgUI*>(list.GetCell(column, 2));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->id, 2);
        EXPECT_EQ(cell->kind, 1);
    }
    auto* tip = list.GetCell(0, 0)->GetTooltipLabel();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetText(), "smith help");
}

// The craft button and the rows for each ingredient set of a recipe.
TEST_F(CraftingWindowTest, IngredientRowsAndTheCraftButton) {
    const std::string n25(25, 'a'), n26 = "abcdefghijklmnopqrstuvwxyz";
    std::vector<Ingredient> eleven(10, Ingredient{"Ore", 1, 1});
    eleven.push_back({"Coal", 2, 1});
    struct Case {
        const char* what;
        std::vector<Ingredient> ingredients;
        bool button;
        std::vector<std::string> shortLines;
        std::vector<uint32_t> colours;
    };
    const std::vector<Case> cases = {
        {"no ingredient", {}, true, {}, {}},
        {"owned equals needed", {{"Ore", 3, 3}}, true, {"x  Ore"}, {0x00FF00}},
        {"short by one", {{"Ore", 3, 3}, {"Wood", 2, 1}}, false, {"x  Ore", "x  Wood"}, {0x00FF00, 0x7BA5CF}},
        {"25 characters shown whole", {{n25, 1, 5}}, true, {"x  " + n25}, {0x00FF00}},
        {"26 characters cut", {{n26, 1, 5}}, true, {"x  abcdefghijklmnopqrstuv..."}, {0x00FF00}},
        {"negative counts compare signed", {{"Ore", -1, -2}}, false, {"x  Ore"}, {0x7BA5CF}},
        {"the eleventh is not shown but counts", eleven, false, std::vector<std::string>(10, "x  Ore"),
         std::vector<uint32_t>(10, 0x00FF00)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowRecipe(c.ingredients);
        EXPECT_EQ(Window().CraftButton().IsVisible(), c.button);
        EXPECT_EQ(Window().ProductList().RowCount(), 1);
        for (int k = 0; k < V3_ProfessionDlg::kRows; ++k) {
            const auto& row = Window().Row(k);
            const bool shown = size_t(k) < c.shortLines.size();
            EXPECT_EQ(row.present, shown) << k;
            if (!shown) continue;
            EXPECT_EQ(row.shortLine, c.shortLines[size_t(k)]) << k;
            EXPECT_EQ(row.colour, c.colours[size_t(k)]) << k;
            EXPECT_EQ(Window().TooltipStateOf(k), V3_ProfessionDlg::kTooltipPending);
        }
    }
}

TEST_F(CraftingWindowTest, FullLineKeepsTheWholeNameAndFitsItsField) {
    EXPECT_EQ(V3_ProfessionDlg::FullLine(3, "abcdefghijklmnopqrstuvwxyz", 1), "3 x  abcdefghijklmnopqrstuvwxyz  (1/3)");
    EXPECT_EQ(V3_ProfessionDlg::FullLine(2, std::string(1000, 'n'), 1).size(), 255u);
    EXPECT_EQ(V3_ProfessionDlg::ShortLine(std::string(1000, 'n')), "x  " + std::string(22, 'n') + "...");
}

TEST_F(CraftingWindowTest, CraftSendsTheClickedRecipe) {
    ShowRecipe({{"Ore", 1, 1}});
    Window().CraftButton().GetEvent()->LeftClicked();
    ASSERT_EQ(SentIds(), std::vector<uint16_t>{205});
    EXPECT_EQ(Sent()[0].payload, (std::vector<uint8_t>{0x00, 11}));
}

TEST_F(CraftingWindowTest, AnotherProfessionKeepsTheButtonButCraftsNothing) {
    ShowRecipe({{"Ore", 1, 1}});
    ASSERT_TRUE(Window().CraftButton().IsVisible());
    ClickProfession(1);
    EXPECT_TRUE(Window().CraftButton().IsVisible());
    EXPECT_FALSE(Window().Row(0).present);
    EXPECT_EQ(Window().ProductList().RowCount(), 0);
    EXPECT_EQ(CellText(Window().RecipeList(), 0, 0), "Cloak");
    Window().CraftButton().GetEvent()->LeftClicked();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CraftingWindowTest, DataWhileOpenRebuildsOnlyTheProfessions) {
    ShowRecipe({{"Ore", 1, 1}});
    Window().ProfessionList().SetPosition(1);
    Deliver(craftmsg::kData, {8}, {});
    EXPECT_EQ(Window().ProfessionList().RowCount(), 1);
    EXPECT_EQ(Window().ProfessionList().GetPosition(), 0u);
    EXPECT_EQ(CellText(Window().RecipeList(), 0, 0), "Sword");
    EXPECT_TRUE(Window().Row(0).present);
    EXPECT_TRUE(Window().CraftButton().IsVisible());
}

TEST_F(CraftingWindowTest, CraftedUpdatesNumbersByPositionAndTheRows) {
    ShowRecipe({{"Ore", 2, 2}});
    Deliver(craftmsg::kCrafted, {6, 8, 99}, {{0, 11, 0, 3, "Sword", {{"Ore", 2, 0}}}});
    EXPECT_EQ(CellText(Window().ProfessionList(), 1, 0), "6");
    EXPECT_EQ(CellText(Window().ProfessionList(), 1, 1), "8");
    EXPECT_EQ(Window().ProfessionList().RowCount(), 2);
    EXPECT_EQ(CellText(Window().ProfessionList(), 0, 0), "Smithing");
    EXPECT_EQ(Window().Row(0).owned, 0);
    EXPECT_FALSE(Window().CraftButton().IsVisible());
    // The clicked recipe gone from the data: empty rows, the button as it was.
    Deliver(craftmsg::kCrafted, {6, 8}, {});
    EXPECT_FALSE(Window().Row(0).present);
    EXPECT_FALSE(Window().CraftButton().IsVisible());
}

TEST_F(CraftingWindowTest, AllZeroRecipeDroppedFromDataKeptFromCrafted) {
    const std::vector<Recipe> recipes = {{0, 0, 0, 0, "", {}}, {0, 11, 0, 3, "Sword", {}}};
    for (uint16_t id : {craftmsg::kData, craftmsg::kCrafted}) {
        Deliver(id, {5}, recipes);
        VRKPlayer& p = VRKPlayer::Instance();
        p.Lock();
        const size_t kept = p.FirstCrafting()->formulas.size();
        p.Unlock();
        EXPECT_EQ(kept, id == craftmsg::kData ? 1u : 2u) << id;
    }
}

TEST_F(CraftingWindowTest, MessageCutShortChangesNothingAndLeavesNoLock) {
    ShowRecipe({{"Ore", 1, 1}});
    VRKPacket whole = CraftingMessage(craftmsg::kData, {9, 9}, {{0, 11, 0, 3, "Sword", {{"Ore", 1, 1}}}});
    const size_t length = whole.GetRemaining();
    for (size_t cut = 0; cut < length; ++cut) {
        VRKPacket full = CraftingMessage(craftmsg::kData, {9, 9}, {{0, 11, 0, 3, "Sword", {{"Ore", 1, 1}}}});
        std::vector<uint8_t> bytes(full.GetRemaining());
        full.GetBytes(bytes.data(), bytes.size());
        VRKPacket p(bytes.data(), cut);
        EXPECT_THROW(HandleCraftingDataMessage(p), VRKPacketException) << cut;
        EXPECT_FALSE(VRKPlayer::Instance().LockObject().IsLocked());
    }
    EXPECT_EQ(CellText(Window().ProfessionList(), 1, 0), "5");
}

TEST_F(CraftingWindowTest, NegativeCountsAddNothing) {
    VRKPacket p;
    p.Put32(0x80000000u).Put32(0xFFFFFFFFu);
    auto entry = craftmsg::Decode(p, true);
    EXPECT_TRUE(entry->professions.empty());
    EXPECT_TRUE(entry->formulas.empty());
}

// A count larger than the message can hold is refused where it was read, before any record of it.
TEST_F(CraftingWindowTest, ACountTheMessageCannotHoldIsRefusedBeforeARecord) {
    struct Case {
        const char* list;
        std::vector<uint32_t> words;  // the counts and fixed fields before the refused count
        size_t refusedAt;
    };
    const Case cases[] = {
        {"professions", {1000, 0}, 4},
        {"recipes", {0, 1000}, 8},
    };
    for (const Case& c : cases) {
        VRKPacket p;
        for (uint32_t w : c.words) p.Put32(w);
        for (int i = 0; i < 13; ++i) p.Put8(0);  // one recipe's worth of bytes with no ingredient
        try {
            craftmsg::Decode(p, true);
            ADD_FAILURE() << c.list << ": decoded";
        } catch (const VRKPacketException& e) {
            EXPECT_EQ(e.position, c.refusedAt) << c.list << ": refused at the count";
        }
    }
}

TEST_F(CraftingWindowTest, DrawWritesTheLinesAndAppliesTooltipsOnce) {
    HeadlessView view(1024, 768);
    ASSERT_TRUE(view.Ok());
    RecordingTextDevice device;
    TextFont font;
    V3_ProfessionDlg::SetRowFont(&font);
    ShowRecipe({{"Ore", 3, 3}, {"Wo\"od", 2, 1}});
    Window().MoveTo(100, 50);
    Window().Draw(nullptr);
    auto has = [&](uint32_t colour, const std::string& text, int32_t x, int32_t y) {
        for (const DrawnPiece& d : device.drawn)
            if (d.color == colour && d.text == text && d.x == x && d.y == y) return true;
        return false;
    };
    EXPECT_TRUE(has(0x00FF00, "3", 432, 171));
    EXPECT_TRUE(has(0x00FF00, "x  Ore", 453, 171));
    EXPECT_TRUE(has(0x00FF00, "(3/3)", 610, 171));
    EXPECT_TRUE(has(0x7BA5CF, "(1/2)", 610, 182));
    EXPECT_EQ(Window().TooltipStateOf(1), V3_ProfessionDlg::kTooltipDone);
    EXPECT_EQ(Window().IngredientButton(1).GetTooltipLabel()->GetText(), "2 x  Wo\"od  (1/2)");
    EXPECT_EQ(Window().IngredientButton(2).GetTooltipLabel()->GetText(), "");
    V3_ProfessionDlg::SetRowFont(nullptr);
}

}  // namespace
