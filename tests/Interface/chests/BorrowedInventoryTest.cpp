// The inventory's controls in the chest windows: every chest, grid or list, shows the same block
// of them (name line, grid with its arrows, junk and drop buttons, gold spot and text) laid out
// alike, at its own place in the window, and binding the inventory again leaves one of each among
// the window's children.
#include "Interface/chests/BorrowedInventory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "Interface/chests/GridChestDlg.h"
#include "Interface/chests/ListChestDlg.h"
#include "Interface/chests/V3_AccountChestDlg.h"
#include "Interface/chests/V3_AccountChestNewDlg.h"
#include "Interface/chests/V3_ChestDlg.h"
#include "Interface/chests/V3_ChestNewDlg.h"
#include "Interface/chests/V3_GuildChestDlg.h"
#include "Interface/chests/V3_GuildChestNewDlg.h"
#include "Interface/items/V3_InvDlg.h"
#include "ui/GridUI.h"

namespace {

// Each chest with where its name line stands from the window's corner (the list chests keep the
// block 36 pixels lower, under their taller tab rows).
struct BorrowingChest {
    const char* name;
    ChestWindow& (*window)();
    void (*moveTo)(int32_t x, int32_t y);
    UIRect (*rect)();
    UIPoint nameLine;
};
template <typename W>
BorrowingChest Borrowing(const char* name, UIPoint nameLine) {
    return {name, []() -> ChestWindow& { return W::GetInstance(); },
            [](int32_t x, int32_t y) { W::GetInstance().MoveTo(x, y); }, [] { return W::GetInstance().GetRect(); },
            nameLine};
}
const BorrowingChest kBorrowingChests[] = {
    Borrowing<V3_ChestDlg>("grid personal", {479, 93}),
    Borrowing<V3_AccountChestDlg>("grid account", {479, 93}),
    Borrowing<V3_GuildChestDlg>("grid guild", {479, 93}),
    Borrowing<V3_ChestNewDlg>("list personal", {479, 129}),
    Borrowing<V3_AccountChestNewDlg>("list account", {479, 129}),
    Borrowing<V3_GuildChestNewDlg>("list guild", {479, 129}),
};

class BorrowedInventoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const BorrowingChest& c : kBorrowingChests) places_.push_back(c.rect());
        const std::array<GameUi*, 8> controls = Controls();
        for (GameUi* control : controls) rects_.push_back(control->GetRect());
    }
    // Every chest goes back to where it stood (laid out there: its stored corner may be elsewhere),
    // then the inventory's controls to where they stood.
    void TearDown() override {
        for (size_t i = 0; i < std::size(kBorrowingChests); ++i)
            kBorrowingChests[i].moveTo(places_[i].left, places_[i].top);
        const std::array<GameUi*, 8> controls = Controls();
        for (size_t i = 0; i < controls.size(); ++i) controls[i]->SetRect(rects_[i]);
        const UIRect g = rects_[1];
        inventory.Grid().SetLayout(0, 0, 20, g.left, g.top, g.right, g.bottom, &inventory.GridUpArrow(),
                                   &inventory.GridDownArrow());
    }
    std::array<GameUi*, 8> Controls() {
        return {&inventory.NameLabel(),   &inventory.Grid(),       &inventory.GridUpArrow(), &inventory.GridDownArrow(),
                &inventory.TrashButton(), &inventory.DropButton(), &inventory.GoldSpot(),    &inventory.GoldText()};
    }
    // The controls' rectangles measured from the name line's top-left corner.
    std::vector<UIRect> Block() {
        const UIRect name = inventory.NameLabel().GetRect();
        std::vector<UIRect> out;
        for (GameUi* control : Controls()) {
            const UIRect r = control->GetRect();
            out.push_back(UIRect(r.left - name.left, r.top - name.top, r.right - name.left, r.bottom - name.top));
        }
        return out;
    }

    V3_InvDlg& inventory = V3_InvDlg::GetInstance();
    std::vector<UIRect> places_;
    std::vector<UIRect> rects_;
};

TEST_F(BorrowedInventoryTest, EveryChestShowsTheBlockAlikeAtItsOwnPlace) {
    std::vector<UIRect> first;
    for (const BorrowingChest& c : kBorrowingChests) {
        c.moveTo(60, 40);
        const UIRect window = c.window().Window().GetRect();
        const UIRect name = inventory.NameLabel().GetRect();
        EXPECT_EQ((UIPoint{name.left - window.left, name.top - window.top}), c.nameLine) << c.name;
        for (GameUi* control : Controls()) {
            const UIRect r = control->GetRect();
            EXPECT_TRUE(r.left >= window.left && r.right <= window.right && r.top >= window.top &&
                        r.bottom <= window.bottom)
                << c.name << ": a control outside the window";
        }
        const std::vector<UIRect> block = Block();
        if (first.empty())
            first = block;
        else
            EXPECT_EQ(block, first) << c.name;
    }
}

TEST_F(BorrowedInventoryTest, BindingAgainKeepsOneOfEachDrawnControlAmongTheChildren) {
    const GameUi* drawn[] = {&inventory.Grid(), &inventory.TrashButton(), &inventory.DropButton(),
                             &inventory.GoldSpot(), &inventory.GoldText()};
    const GameUi* notChildren[] = {&inventory.NameLabel(), &inventory.GridUpArrow(), &inventory.GridDownArrow()};
    for (const BorrowingChest& c : kBorrowingChests) {
        c.window().BindInventory();
        c.window().BindInventory();
        const auto& children = c.window().Window().Children();
        for (const GameUi* control : drawn)
            EXPECT_EQ(std::count(children.begin(), children.end(), control), 1) << c.name;
        for (const GameUi* control : notChildren)
            EXPECT_EQ(std::count(children.begin(), children.end(), control), 0) << c.name;
    }
}

}  // namespace
