// Drop zones and item grids: placement, growth and trimming, drawing, and dragging elements
// between them through the one UI drag, with the events their windows see in order.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/DropZoneUI.h"
#include "ui/GridUI.h"

namespace {

// Answers the questions as told and logs every event with a name.
class LoggingEvent : public EventVisitor {
public:
    LoggingEvent(std::string name, EventLog& log) : name_(std::move(name)), log_(log) {}
    void LeftClicked() override { Log("click"); }
    void RightClicked() override { Log("right click"); }
    bool CanDrag(GameUi*) override { return Log("can drag"), canDrag; }
    void DragBegun() override { Log("drag begun"); }
    bool Dropped() override { return Log("dropped"), dropped; }
    void DroppedOn(EventVisitor* target) override {
        auto* t = dynamic_cast<LoggingEvent*>(target);
        Log("dropped on " + (t ? t->name_ : std::string("?")));
    }
    void LeftDoubleClicked() override { Log("double click"); }
    bool CanReplace() override { return Log("can replace"), canReplace; }
    bool canDrag = true, dropped = true, canReplace = false;

private:
    void Log(const std::string& what) { log_.push_back(name_ + ": " + what); }
    std::string name_;
    EventLog& log_;
};

// An element of a given size that records where it was drawn and what reached it.
class DragPiece : public ControlUi {
public:
    DragPiece(std::string name, int32_t w, int32_t h, EventLog* log = nullptr, bool* deleted = nullptr)
        : name_(std::move(name)), log_(log), deleted_(deleted) {
        SetRect({0, 0, w, h});
    }
    ~DragPiece() override {
        if (deleted_) *deleted_ = true;
    }
    void Draw(const DrawParams* params) override {
        drawnAt.push_back(rect_);
        if (params && params->clipRect) clip = *params->clipRect;
    }
    bool RightButtonUp(UIPoint) override {
        if (log_) log_->push_back(name_ + " right up");
        return true;
    }
    std::vector<UIRect> drawnAt;
    RECT clip{};

private:
    std::string name_;
    EventLog* log_;
    bool* deleted_;
};

class DragTest : public UiTest {
protected:
    void TearDown() override {
        UiDrag::End();
        UiDrag::SetPickedItem(nullptr);
        MouseCursor::Instance().SetCursor(nullptr, 0, 0, false, nullptr);
        UiTest::TearDown();
    }
    // A press and release with the click state of the root.
    void Press(GameUi& target, UIPoint p) {
        UiClick::OnPress(true, clock.NowMs());
        target.LeftButtonDown(p);
    }
    void Release(GameUi& target, UIPoint p) {
        UiClick::OnRelease(true, clock.NowMs());
        target.LeftButtonUp(p);
    }
};

// ---- drop zones ----

class DropZoneTest : public DragTest {
protected:
    void SetUp() override {
        DragTest::SetUp();
        left.SetRect({0, 0, 40, 40});
        right.SetRect({100, 0, 140, 40});
        left.SetItem(&sword);
        sword.SetRect({10, 10, 30, 30});
    }
    LoggingEvent leftEvent{"left", log}, rightEvent{"right", log};
    DropZoneUI left{&leftEvent}, right{&rightEvent};
    DragPiece sword{"sword", 20, 20, &log};
};

TEST_F(DropZoneTest, AClickLiftsTheNextPressDropsInEventOrder) {
    Press(left, {20, 20});
    clock.Advance(50);
    Release(left, {20, 20});
    EXPECT_EQ(log, (EventLog{"left: can drag", "left: drag begun"}));
    EXPECT_EQ(left.GetItem(), nullptr);
    EXPECT_EQ(UiDrag::GetItem(), &sword) << "a click leaves the element on the pointer";
    EXPECT_EQ(MouseCursor::Instance().GetSprite(), sword.GetSprite());

    log.clear();
    clock.Advance(1000);
    Press(right, {120, 20});
    EXPECT_EQ(log, (EventLog{"right: dropped", "left: dropped on right"}));
    EXPECT_EQ(right.GetItem(), &sword);
    EXPECT_EQ(UiDrag::GetItem(), nullptr);
    EXPECT_EQ(MouseCursor::Instance().GetSprite(), nullptr) << "the default cursor is back";

    // Drawn centred in the zone, cut to it.
    right.Draw(nullptr);
    ASSERT_EQ(sword.drawnAt.size(), 1u);
    EXPECT_EQ(sword.drawnAt[0], UIRect(110, 10, 130, 30));
    EXPECT_EQ(sword.clip.left, 100);
    EXPECT_EQ(sword.clip.right, 140);
}

TEST_F(DropZoneTest, APressMoveAndReleaseDropsWhereReleased) {
    Press(left, {20, 20});
    clock.Advance(400);  // held past the click time: the release is no click
    Release(right, {120, 20});
    EXPECT_EQ(right.GetItem(), &sword);
    EXPECT_EQ(UiDrag::GetItem(), nullptr);
}

TEST_F(DropZoneTest, RefusalsKeepTheDragGoing) {
    DragPiece shield("shield", 20, 20);
    right.SetItem(&shield);
    Press(left, {20, 20});
    Release(left, {20, 20});
    log.clear();
    clock.Advance(1000);
    Press(right, {120, 20});
    EXPECT_EQ(log, (EventLog{"right: can replace"})) << "an occupied zone refuses without asking Dropped";
    EXPECT_EQ(UiDrag::GetItem(), &sword);
    EXPECT_EQ(right.GetItem(), &shield);

    rightEvent.canReplace = true;
    rightEvent.dropped = false;
    log.clear();
    clock.Advance(1000);
    Press(right, {120, 20});
    EXPECT_EQ(log, (EventLog{"right: can replace", "right: dropped"}));
    EXPECT_EQ(UiDrag::GetItem(), &sword);

    rightEvent.dropped = true;
    clock.Advance(1000);
    Press(right, {120, 20});
    EXPECT_EQ(right.GetItem(), &sword) << "the held element is replaced, not deleted by the zone";
}

TEST_F(DropZoneTest, NothingLiftsFromEmptyOrRefusingZonesAndDoubleClicksOnlyReport) {
    Press(right, {120, 20});
    EXPECT_TRUE(log.empty()) << "an empty zone starts nothing";
    clock.Advance(1000);
    leftEvent.canDrag = false;
    Press(left, {20, 20});
    EXPECT_EQ(log, (EventLog{"left: can drag"}));
    EXPECT_EQ(left.GetItem(), &sword);
    clock.Advance(1000);
    Press(left, {2, 2});  // outside the element
    EXPECT_EQ(log.size(), 1u);

    leftEvent.canDrag = true;
    clock.Advance(1000);
    log.clear();
    Press(left, {20, 20});
    Release(left, {20, 20});
    clock.Advance(50);
    Press(left, {20, 20});
    EXPECT_EQ(log, (EventLog{"left: can drag", "left: drag begun", "left: double click"}))
        << "the second press of a double click neither drops nor lifts";
    EXPECT_EQ(UiDrag::GetItem(), &sword);
}

TEST_F(DropZoneTest, RightClicksReachTheElementUnlessReported) {
    UiClick::OnPress(false, clock.NowMs());
    UiClick::OnRelease(false, clock.NowMs());
    EXPECT_TRUE(left.RightButtonUp({20, 20}));
    EXPECT_EQ(log, (EventLog{"sword right up"}));
    log.clear();
    left.SetReportRightClicks(true);
    left.RightButtonUp({20, 20});
    EXPECT_EQ(log, (EventLog{"left: right click"}));
}

// ---- grids ----

constexpr int32_t kPitch = 29;  // 26-pixel cells, 3-pixel gaps
constexpr int32_t kLeft = 10, kTop = 10;

UIPoint CellCentre(int32_t column, int32_t row) { return {kLeft + column * kPitch + 13, kTop + row * kPitch + 13}; }

class GridTest : public DragTest {
protected:
    void SetUp() override {
        DragTest::SetUp();
        LayOutGrid(grid);
        LayOutGrid(other);
        other.SetLayout(500, 0, 20, kLeft, kTop, kLeft + 12 * kPitch + 20, kTop + 7 * kPitch, nullptr, nullptr);
    }
    void LayOutGrid(GridUI& g) {
        g.Setup(12, 7, {0, 0, 26, 26}, {0, 0, 3, 3});
        g.SetLayout(0, 0, 20, kLeft, kTop, kLeft + 12 * kPitch + 20, kTop + 7 * kPitch, nullptr, nullptr);
    }
    DragPiece* Make(const std::string& name, int32_t w = 26, int32_t h = 26) {
        pieces.push_back(std::make_unique<DragPiece>(name, w, h, &log));
        return pieces.back().get();
    }
    // Lifts the element under the point with a click.
    void Lift(GridUI& g, UIPoint p) {
        clock.Advance(1000);
        Press(g, p);
        Release(g, p);
    }
    LoggingEvent event{"grid", log}, otherEvent{"other", log};
    GridUI grid{&event}, other{&otherEvent};
    std::vector<std::unique_ptr<DragPiece>> pieces;
};

TEST_F(GridTest, AddItemFindsTheFirstFreeAreaFromTheTopLeft) {
    EXPECT_EQ(grid.AddItem(Make("a")), (GridCell{0, 0}));
    EXPECT_EQ(grid.AddItem(Make("b")), (GridCell{1, 0}));
    DragPiece* big = Make("big", 55, 55);
    EXPECT_EQ(grid.AddItem(big), (GridCell{2, 0}));
    for (auto [c, r] : {std::pair{2, 0}, {3, 0}, {2, 1}, {3, 1}}) EXPECT_EQ(grid.CellAt(c, r).item, big);
    EXPECT_EQ(grid.CellAt(4, 0).item, nullptr);
    EXPECT_EQ(grid.CellAt(2, 2).item, nullptr);
    EXPECT_EQ(grid.CellAt(2, 0).xOffset, 1) << "(2 x 29 - 55) / 2 centres it";
    EXPECT_EQ(grid.AddItem(Make("c")), (GridCell{4, 0}));
    EXPECT_EQ(grid.GetItemAt(CellCentre(3, 1)), big);
    EXPECT_EQ(grid.GetItemAt({kLeft + 12 * kPitch + 5, kTop + 5}), nullptr) << "the scroll bar column";
    EXPECT_EQ(grid.GetItemAt({kLeft - 5, kTop + 5}), nullptr) << "left of the grid";
    EXPECT_EQ(grid.GetItemAt(CellCentre(0, 9)), nullptr) << "below the last row";
}

TEST_F(GridTest, AFullGridGrowsByOneRowAndRemovalsTrimIt) {
    for (int i = 0; i < 12 * 7; ++i) grid.AddItem(Make("x" + std::to_string(i)));
    EXPECT_EQ(grid.RowCount(), 7);
    DragPiece* extra = Make("extra");
    EXPECT_EQ(grid.AddItem(extra), (GridCell{0, 7}));
    EXPECT_EQ(grid.RowCount(), 8);
    EXPECT_EQ(grid.GetRange(), 8u) << "the range is the row count";

    grid.RemoveItem(extra);
    EXPECT_EQ(grid.RowCount(), 7) << "trimmed to the last row in use";
    EXPECT_EQ(grid.Placements().size(), 84u);

    GridUI lone(&event);
    LayOutGrid(lone);
    DragPiece* only = Make("only");
    lone.AddItem(only);
    lone.RemoveItem(only);
    EXPECT_EQ(lone.RowCount(), 2) << "at least two rows stay";
    DragPiece* deep = Make("deep");
    ASSERT_TRUE(lone.PlaceItemAt({3, 5}, deep));
    DragPiece* mid = Make("mid");
    ASSERT_TRUE(lone.PlaceItemAt({0, 3}, mid));
    lone.RemoveItem(deep);
    EXPECT_EQ(lone.RowCount(), 4) << "rows 0 to 3, row 3 being the last in use";
}

TEST_F(GridTest, PlaceItemAtRefusesThePastLastColumnAndGrowsDownward) {
    DragPiece* big = Make("big", 55, 55);
    EXPECT_FALSE(grid.PlaceItemAt({11, 0}, big));
    EXPECT_TRUE(grid.Placements().empty());
    EXPECT_TRUE(grid.PlaceItemAt({-3, -1}, big)) << "negative parts are taken as 0";
    EXPECT_EQ(grid.CellAt(0, 0).item, big);
    EXPECT_FALSE(grid.PlaceItemAt({1, 1}, Make("blocked"))) << "covers an item";
    EXPECT_TRUE(grid.PlaceItemAt({5, 6}, Make("tall", 26, 55)));
    EXPECT_EQ(grid.RowCount(), 8);
}

TEST_F(GridTest, ClearDeletesTheItemsRemoveDoesNot) {
    bool removedGone = false, clearedGone = false;
    auto* kept = new DragPiece("kept", 26, 26, nullptr, &removedGone);
    auto* cleared = new DragPiece("cleared", 26, 26, nullptr, &clearedGone);
    grid.AddItem(kept);
    grid.AddItem(cleared);
    grid.RemoveItem(kept);
    EXPECT_FALSE(removedGone);
    grid.Clear();
    EXPECT_TRUE(clearedGone);
    EXPECT_EQ(grid.RowCount(), 0);
    EXPECT_EQ(grid.GetRange(), 0u);
    grid.RemoveItem(kept);  // no rows: touches no cell
    EXPECT_EQ(grid.AddItem(kept), (GridCell{0, 0})) << "grows again from row 0";
    grid.RemoveItem(kept);
    delete kept;

    std::vector<GameUi*> stay;
    DragPiece* a = Make("a");
    DragPiece* b = Make("b");
    grid.AddItem(a);
    grid.AddItem(b);
    stay.push_back(b);
    grid.RemoveItemsNotIn(stay);
    std::vector<GameUi*> items;
    grid.GetItems(items);
    EXPECT_EQ(items, stay);
}

TEST_F(GridTest, NothingRunsBeforeSetup) {
    GridUI bare(&event);
    DragPiece* p = Make("p");
    EXPECT_EQ(bare.AddItem(p), (GridCell{-1, -1}));
    EXPECT_FALSE(bare.PlaceItemAt({0, 0}, p));
    bare.RemoveItem(p);
    bare.AddRows(3);
    EXPECT_EQ(bare.RowCount(), 0);
    EXPECT_EQ(bare.GetItemAt({5, 5}), nullptr);
    bare.SetCellHighlight(p);
    bare.Draw(nullptr);
    Press(bare, {5, 5});
    EXPECT_TRUE(log.empty());
    UiDrag::Begin(p, &otherEvent, &other, {0, 0});
    bare.DropDraggedItem({5, 5}, true);
    EXPECT_FALSE(bare.CanDropDraggedAt({5, 5}));
    EXPECT_EQ(UiDrag::GetItem(), p);
}

TEST_F(GridTest, LiftAndDropBetweenGridsInEventOrder) {
    DragPiece* sword = Make("sword");
    grid.AddItem(sword);
    Lift(grid, CellCentre(0, 0));
    EXPECT_EQ(log, (EventLog{"grid: can drag", "grid: drag begun"}));
    EXPECT_EQ(UiDrag::GetItem(), sword);
    EXPECT_EQ(grid.CellAt(0, 0).item, nullptr);
    EXPECT_TRUE(grid.Placements().empty());

    log.clear();
    const UIPoint target{500 + CellCentre(4, 2).x, CellCentre(4, 2).y};
    EXPECT_TRUE(other.CanDropDraggedAt(target));
    clock.Advance(1000);
    Press(other, target);
    EXPECT_EQ(log, (EventLog{"other: dropped", "grid: dropped on other"}));
    EXPECT_EQ(other.CellAt(4, 2).item, sword);
    EXPECT_EQ(UiDrag::GetItem(), nullptr);
    EXPECT_EQ(MouseCursor::Instance().GetSprite(), nullptr);

    log.clear();
    clock.Advance(1000);
    Press(grid, CellCentre(3, 3));
    EXPECT_EQ(log, (EventLog{"grid: drag begun"})) << "a press on an empty cell still reports";
    grid.SetDragEnabled(false);
    grid.AddItem(Make("fixed"));
    log.clear();
    Lift(grid, CellCentre(0, 0));
    EXPECT_TRUE(log.empty()) << "dragging disabled: nothing lifts, nothing fires";
}

TEST_F(GridTest, DroppingOnExactlyOneItemSwapsAndTheDragGoesOn) {
    DragPiece* sword = Make("sword");
    DragPiece* shield = Make("shield");
    grid.AddItem(sword);
    grid.PlaceItemAt({5, 1}, shield);
    Lift(grid, CellCentre(0, 0));
    MouseCursor::Instance().SetCursor(sword->GetSprite(), 0, 0, false, nullptr);
    log.clear();
    clock.Advance(1000);
    Press(grid, CellCentre(5, 1));
    EXPECT_EQ(log, (EventLog{"grid: dropped", "grid: dropped on grid"}));
    EXPECT_EQ(grid.CellAt(5, 1).item, sword);
    EXPECT_EQ(UiDrag::GetItem(), shield) << "the other one is on the pointer now";
    EXPECT_EQ(UiDrag::GetSource(), &grid);
    EXPECT_EQ(MouseCursor::Instance().GetSprite(), shield->GetSprite()) << "the cursor shows the swapped item";
}

TEST_F(GridTest, RefusedDropsChangeNothing) {
    DragPiece* a = Make("a");
    DragPiece* b = Make("b");
    grid.PlaceItemAt({2, 0}, a);
    grid.PlaceItemAt({3, 0}, b);
    DragPiece* big = Make("big", 55, 26);
    EXPECT_EQ(grid.AddItem(big), (GridCell{0, 0}));
    Lift(grid, CellCentre(0, 0));
    ASSERT_EQ(UiDrag::GetItem(), big);
    log.clear();

    struct Case {
        UIPoint at;
        const char* why;
    };
    // The area of a 55-pixel element spans two columns from the cell left of the point's half width.
    const Case cases[] = {
        {{kLeft + 3 * kPitch, kTop + 13}, "across two different items"},
        {{kLeft + 11 * kPitch + 28, kTop + 13}, "past the last column"},
    };
    for (const Case& c : cases) {
        clock.Advance(1000);
        EXPECT_FALSE(grid.CanDropDraggedAt(c.at)) << c.why;
        Press(grid, c.at);
        EXPECT_TRUE(log.empty()) << c.why;
        EXPECT_EQ(UiDrag::GetItem(), big) << c.why;
        EXPECT_EQ(grid.CellAt(2, 0).item, a);
        EXPECT_EQ(grid.CellAt(3, 0).item, b);
    }
    event.dropped = false;
    clock.Advance(1000);
    Press(grid, CellCentre(8, 3));
    EXPECT_EQ(log, (EventLog{"grid: dropped"}));
    EXPECT_EQ(UiDrag::GetItem(), big);
    EXPECT_EQ(grid.CellAt(8, 3).item, nullptr);

    // Near the left edge the anchor would lie before column 0: it is taken as column 0.
    event.dropped = true;
    clock.Advance(1000);
    Press(grid, {kLeft + 2, CellCentre(0, 4).y});
    EXPECT_EQ(grid.CellAt(0, 4).item, big);
    EXPECT_EQ(grid.CellAt(1, 4).item, big);
}

TEST_F(GridTest, DoubleClickLiftsThenReportsAndPutsBack) {
    DragPiece* sword = Make("sword");
    grid.PlaceItemAt({2, 2}, sword);
    clock.Advance(1000);
    Press(grid, CellCentre(2, 2));
    Release(grid, CellCentre(2, 2));
    clock.Advance(40);
    Press(grid, CellCentre(2, 2));
    EXPECT_EQ(log, (EventLog{"grid: can drag", "grid: drag begun", "grid: double click", "grid: dropped",
                             "grid: dropped on grid"}));
    EXPECT_EQ(grid.CellAt(2, 2).item, sword);
    EXPECT_EQ(UiDrag::GetItem(), nullptr);
    Release(grid, CellCentre(2, 2));

    log.clear();
    clock.Advance(1000);
    Press(grid, CellCentre(7, 5));
    Release(grid, CellCentre(7, 5));
    clock.Advance(40);
    Press(grid, CellCentre(7, 5));
    EXPECT_EQ(log, (EventLog{"grid: drag begun", "grid: double click"})) << "empty cells still report the double click";

    // The scroll bar takes its presses: nothing lifts, nothing fires.
    log.clear();
    clock.Advance(1000);
    Press(grid, {kLeft + 12 * kPitch + 10, kTop + 5});
    EXPECT_TRUE(log.empty());
}

TEST_F(GridTest, RightClicksShowTheTooltipAndReachTheItem) {
    DragPiece* sword = Make("sword");
    grid.AddItem(sword);
    UiClick::OnPress(false, clock.NowMs());
    clock.Advance(300);
    UiClick::OnRelease(false, clock.NowMs());
    grid.RightButtonUp(CellCentre(0, 0));
    EXPECT_TRUE(log.empty()) << "released after the click time: nothing";
    clock.Advance(1000);
    UiClick::OnPress(false, clock.NowMs());
    UiClick::OnRelease(false, clock.NowMs());
    grid.RightButtonUp(CellCentre(0, 0));
    EXPECT_EQ(log, (EventLog{"sword right up"}));
    EXPECT_TRUE(sword->IsTooltipShown());
    grid.SetItemTooltips(false);
    sword->ShowTooltip(false, 0, 0);
    grid.RightButtonUp(CellCentre(0, 0));
    EXPECT_FALSE(sword->IsTooltipShown());
}

TEST_F(GridTest, DrawingFollowsTheScrollAndHighlightsHoverAndDrop) {
    DragPiece* top = Make("top");
    DragPiece* low = Make("low", 55, 26);
    grid.PlaceItemAt({0, 0}, top);
    grid.PlaceItemAt({3, 2}, low);
    grid.SetPosition(2);
    grid.Draw(nullptr);
    ASSERT_FALSE(low->drawnAt.empty());
    EXPECT_EQ(low->drawnAt.back(), UIRect(kLeft + 3 * kPitch + 1, kTop + 1, kLeft + 3 * kPitch + 56, kTop + 27))
        << "anchored at the shown top row, centred in its cells";
    EXPECT_EQ(top->drawnAt.back().top, kTop - 2 * kPitch + 1) << "scrolled away: left to the clip";
    EXPECT_EQ(low->clip.top, kTop);

    DragPiece highlight("highlight", 26, 26);
    grid.SetCellHighlight(&highlight);
    Mouse::SetPosition(CellCentre(4, 0).x, CellCentre(4, 0).y);  // shown row 0 is row 2
    grid.Draw(nullptr);
    std::vector<UIRect> want = {{kLeft + 3 * kPitch, kTop, kLeft + 3 * kPitch + 26, kTop + 26},
                                {kLeft + 4 * kPitch, kTop, kLeft + 4 * kPitch + 26, kTop + 26}};
    EXPECT_EQ(highlight.drawnAt, want) << "every shown cell of the hovered item";

    // While dragging, the drop area is previewed, occupied or not; the hover wins over it.
    grid.SetPosition(0);
    DragPiece* dragged = Make("dragged", 55, 55);
    UiDrag::Begin(dragged, &otherEvent, &other, {0, 0});
    highlight.drawnAt.clear();
    Mouse::SetPosition(kLeft + 2 * kPitch, kTop + 2 * kPitch);
    grid.Draw(nullptr);
    EXPECT_EQ(highlight.drawnAt.size(), 4u);
    EXPECT_EQ(highlight.drawnAt.front().left, kLeft + kPitch);
    highlight.drawnAt.clear();
    Mouse::SetPosition(CellCentre(0, 0).x, CellCentre(0, 0).y);
    grid.Draw(nullptr);
    EXPECT_EQ(highlight.drawnAt.size(), 1u) << "on an item: its hover highlight only";

    // Two pitches and more: near the left edge the anchor would lie before column 0.
    UiDrag::End();
    DragPiece* wide = Make("wide", 60, 60);
    UiDrag::Begin(wide, &otherEvent, &other, {0, 0});
    highlight.drawnAt.clear();
    Mouse::SetPosition(kLeft + 1, kTop + 3 * kPitch + 1);
    grid.Draw(nullptr);
    EXPECT_EQ(highlight.drawnAt.size(), 9u) << "an anchor before the first cell is taken as the first";
    EXPECT_EQ(highlight.drawnAt.front().left, kLeft);
    clock.Advance(1000);
    Press(grid, {kLeft + 1, kTop + 3 * kPitch + 1});
    EXPECT_EQ(UiDrag::GetItem(), nullptr);
    EXPECT_EQ(grid.CellAt(0, 2).item, wide) << "dropped with its anchor clamped to column 0";
    EXPECT_EQ(grid.CellAt(2, 4).item, wide);
}

}  // namespace
