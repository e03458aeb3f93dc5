// The list: its range and following, clicks on rows and cells with their sounds and events, the
// repeat count of a held button, and where the cells are drawn.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/ListUI.h"
#include "ui/StaticTextUI.h"

namespace {

class Cell : public ControlUi {
public:
    Cell(int32_t w, int32_t h) { SetRect({0, 0, w, h}); }
    void Draw(const DrawParams*) override { drawnAt.push_back(rect_); }
    std::vector<UIRect> drawnAt;
};

class ListTest : public UiTest {
protected:
    struct Event : EventVisitor {
        explicit Event(ListTest& t) : test(t) {}
        void LeftClicked() override { log.push_back("click " + std::to_string(test.list.GetRepeatCount())); }
        void LeftDoubleClicked() override { log.push_back("double"); }
        void RightClicked() override { log.push_back("right"); }
        ListTest& test;
        EventLog log;
    };

    void SetUp() override {
        UiTest::SetUp();
        RecordUiSounds(played);
        ListUI::InitSounds();
        // 300 pixels high, a 20-pixel bar on the right: rows of 29 pixels with no gap.
        list.SetLayout(0, 0, 20, 10, 0, 230, 300, nullptr, nullptr);
        list.SetColumns(2, 29, {0, 0, 0, 0});
        list.SetColumnWidth(0, 100);
        list.SetColumnWidth(1, 100);
    }
    void TearDown() override {
        SetUiSoundHooks({});
        UiTest::TearDown();
    }
    void AddRows(int n, bool follow = false) {
        for (int i = 0; i < n; ++i) {
            list.AddRow(follow);
            list.SetLastRowCell(0, new Cell(50, 10));
            list.SetLastRowCell(1, new Cell(50, 10));
        }
    }
    void Click(UIPoint p) {
        clock.Advance(1000);
        UiClick::OnPress(true, clock.NowMs());
        list.LeftButtonDown(p);
        UiClick::OnRelease(true, clock.NowMs());
        list.LeftButtonUp(p);
    }
    void RightClick(UIPoint p) {
        clock.Advance(1000);
        UiClick::OnPress(false, clock.NowMs());
        list.RightButtonDown(p);
        UiClick::OnRelease(false, clock.NowMs());
        list.RightButtonUp(p);
    }

    Event event{*this};
    ListUI list{&event};
    std::vector<std::string> played;
};

TEST_F(ListTest, TheRangeCountsHeightOverPitchPlusOne) {
    EXPECT_EQ(list.VisibleRows(), 10);
    AddRows(25);
    EXPECT_EQ(list.GetRange(), 15u);
    list.SetPosition(-1);
    EXPECT_EQ(list.GetPosition(), 14u);
    AddRows(1, true);
    EXPECT_EQ(list.GetPosition(), 15u) << "a list at its last position follows";
    list.SetPosition(5);
    AddRows(1, true);
    EXPECT_EQ(list.GetPosition(), 5u) << "scrolled elsewhere: stays";
    list.SetPosition(-1);
    AddRows(1, false);
    EXPECT_EQ(list.GetPosition(), 16u) << "without follow: stays";

    list.RemoveLastRow();
    EXPECT_EQ(list.RowCount(), 27);
    EXPECT_EQ(list.GetRange(), 17u);
    EXPECT_EQ(list.GetPosition(), 0u);
    list.Clear();
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_EQ(list.GetRange(), 0u);
}

TEST_F(ListTest, ClicksSelectRowsAndCellsWithSoundAndEvents) {
    AddRows(5);
    list.SetPosition(0);
    Click({150, 2 * 29 + 5});
    EXPECT_EQ(event.log, (EventLog{"click 0"}));
    EXPECT_EQ(list.GetClickedRow(), 2);
    EXPECT_EQ(list.GetClickedColumn(), 1);
    EXPECT_EQ(list.GetClickedItem(), list.GetCell(0, 2));
    EXPECT_EQ(list.GetClickedCell(), list.GetCell(1, 2));
    EXPECT_EQ(list.GetCellInClickedRow(1), list.GetCell(1, 2));
    EXPECT_EQ(played.size(), 1u);
    EXPECT_EQ(list.GetRepeatCount(), 0) << "the release resets it";

    event.log.clear();
    Click({50, 6 * 29 + 5});  // below the last row
    EXPECT_TRUE(event.log.empty());
    EXPECT_EQ(list.GetClickedRow(), -1);
    EXPECT_EQ(list.GetClickedItem(), nullptr);
    EXPECT_EQ(played.size(), 1u);
    RightClick({50, 6 * 29 + 5});
    EXPECT_EQ(event.log, (EventLog{"right"})) << "a right click there still plays and reports";
    EXPECT_EQ(played.size(), 2u);

    event.log.clear();
    Click({225, 150});  // the bar
    EXPECT_TRUE(event.log.empty());
    RightClick({225, 150});
    EXPECT_TRUE(event.log.empty()) << "on the bar: the sound, no event";
    EXPECT_EQ(played.size(), 3u);

    Click({50, 5});
    clock.Advance(40);
    UiClick::OnPress(true, clock.NowMs());
    list.LeftButtonDown({50, 29 + 5});
    EXPECT_EQ(event.log.back(), "double");
    EXPECT_EQ(list.GetClickedRow(), 1);

    list.RemoveClickedRow();
    EXPECT_EQ(list.RowCount(), 4);
    EXPECT_EQ(list.GetClickedItem(), nullptr);
    EXPECT_EQ(list.GetCellInClickedRow(0), nullptr) << "the row after the removed one is not selected";
    ListUI empty(&event);
    empty.SetColumns(1, 20, {});
    empty.Clear();
    EXPECT_EQ(empty.GetClickedRow(), -1);
}

TEST_F(ListTest, HoldingTheButtonRepeatsClicksWithACount) {
    AddRows(3);
    UiClick::OnPress(true, clock.NowMs());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(list.MouseDrag({50, 29 + 3}));
    EXPECT_EQ(event.log, (EventLog{"click 0", "click 1", "click 2"}));
    EXPECT_FALSE(list.MouseDrag({50, 10 * 29})) << "no row under the pointer";
    EXPECT_TRUE(list.MouseDrag({225, 100})) << "on the bar: handled, nothing more";
    clock.Advance(400);
    UiClick::OnRelease(true, clock.NowMs());
    list.LeftButtonUp({50, 29 + 3});
    EXPECT_EQ(list.GetRepeatCount(), 0);
}

TEST_F(ListTest, NoInputBeforeTheRowsHaveAPitch) {
    ListUI bare(&event);
    bare.SetLayout(0, 0, 20, 0, 0, 200, 300, nullptr, nullptr);
    bare.SetColumns(1, 0, {});
    bare.AddRow(true);
    bare.SetLastRowCell(0, new Cell(10, 10));
    UiClick::OnPress(true, clock.NowMs());
    EXPECT_FALSE(bare.LeftButtonDown({5, 5}));
    UiClick::OnRelease(true, clock.NowMs());
    EXPECT_FALSE(bare.LeftButtonUp({5, 5}));
    EXPECT_FALSE(bare.MouseDrag({5, 5}));
    EXPECT_FALSE(bare.WheelDown({5, 5}));
    EXPECT_EQ(bare.RowAt({5, 5}), -1);
    EXPECT_TRUE(event.log.empty());
}

TEST_F(ListTest, CellsAreCentredOrLeftAlignedAndCutAtTheBottom) {
    list.SetColumnCentered(1, true);
    list.AddRow(false);
    auto* leftText = new StaticTextUI;
    leftText->centred = false;
    leftText->SetRect({0, 0, 40, 10});
    auto* centredText = new StaticTextUI;
    centredText->SetRect({0, 0, 40, 10});
    list.SetLastRowCell(0, centredText);  // column 0 is not centred, the text is
    list.SetLastRowCell(1, leftText);     // column 1 is centred, the text is not
    AddRows(8);
    auto* last = new Cell(50, 10);
    list.AddRow(false);
    list.SetLastRowCell(0, last);
    auto* marker = new Cell(200, 29);
    list.SetSelectionMarker(marker, -2, 0);
    Click({20, 5});
    list.Draw(nullptr);
    EXPECT_EQ(centredText->GetRect(), UIRect(40, 9, 80, 19)) << "centred in its 100-pixel column";
    EXPECT_EQ(leftText->GetRect(), UIRect(114, 9, 154, 19)) << "4 pixels from the column's left edge";
    ASSERT_EQ(marker->drawnAt.size(), 1u);
    EXPECT_EQ(marker->drawnAt[0], UIRect(8, 0, 208, 29));

    // Row 10 starts at 290; an 8-pixel cell centred in it starts at 300, the list's bottom edge.
    list.AddRow(false);
    auto* below = new Cell(50, 8);
    list.SetLastRowCell(0, below);
    last->drawnAt.clear();
    list.Draw(nullptr);
    EXPECT_EQ(last->drawnAt.size(), 1u);
    EXPECT_TRUE(below->drawnAt.empty());
    AddRows(1);
    list.SetPosition(1);
    list.Draw(nullptr);
    ASSERT_EQ(below->drawnAt.size(), 1u);
    EXPECT_EQ(below->drawnAt[0].top, 300 - 29);
    delete marker;
}

}  // namespace
