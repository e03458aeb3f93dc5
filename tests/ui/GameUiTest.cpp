// Elements: the half-open rectangle and its placing at offsets, the child list and its draw and
// input order, tooltips placed inside the view and hidden by moving away, the drag picture, the
// hide and empty events, and the icon registry.
#include <gtest/gtest.h>

#include <memory>

#include "UiTestSupport.h"
#include "sprites/CV2Sprite.h"
#include "sprites/FontManager.h"
#include "sprites/TextLabel.h"
#include "tests/display/RecordingTextDevice.h"
#include "tests/sprites/SpriteTestSupport.h"
#include "ui/GameIcons.h"

namespace {

TEST(UIRectTest, HalfOpenEdgesAndMoves) {
    const UIRect r(10, 20, 30, 40);
    struct Case {
        UIPoint p;
        bool inside;
    };
    const Case cases[] = {{{10, 20}, true},  {{29, 39}, true}, {{30, 25}, false},
                          {{15, 40}, false}, {{9, 25}, false}, {{15, 19}, false}};
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    UIRect m = r;
    m.MoveToXY(100, 200);
    EXPECT_EQ(m, UIRect(100, 200, 120, 220));
    m.OffsetXY(-5, 5);
    EXPECT_EQ(m, UIRect(95, 205, 115, 225));
    m.SetWidth(7);
    m.SetHeight(3);
    EXPECT_EQ(m, UIRect(95, 205, 102, 208));
}

// A window lays its controls out at their offsets from its corner.
TEST(UIRectTest, AnOriginPlacesRectanglesAtTheirOffsets) {
    struct Case {
        UIRect::Origin origin;
        UIRect offsets;
        UIRect placed;
    };
    const Case cases[] = {
        {{0, 0}, {27, 27, 51, 51}, {27, 27, 51, 51}},          // at the corner of the view
        {{100, 50}, {0, 0, 608, 455}, {100, 50, 708, 505}},    // the window's own rectangle
        {{-30, -12}, {10, 20, 40, 32}, {-20, 8, 10, 20}},      // a window partly off the view
        {{200, 300}, {-15, -5, 5, 15}, {185, 295, 205, 315}},  // offsets left of and above the corner
        {{7, 9}, {12, 4, 12, 4}, {19, 13, 19, 13}},            // an empty rectangle stays empty
        {{1 << 20, 1 << 20}, {1, 2, 3, 4}, {(1 << 20) + 1, (1 << 20) + 2, (1 << 20) + 3, (1 << 20) + 4}},
    };
    for (const Case& c : cases) {
        const UIRect& o = c.offsets;
        EXPECT_EQ(c.origin(o.left, o.top, o.right, o.bottom), c.placed) << c.origin.x << "," << c.origin.y;
        EXPECT_EQ(c.origin(o), c.placed) << c.origin.x << "," << c.origin.y;
        EXPECT_EQ(c.placed.Width(), o.Width());
        EXPECT_EQ(c.placed.Height(), o.Height());
    }
    // The edges stay half-open: the offsets' left and top inside, their right and bottom outside.
    const UIRect placed = UIRect::Origin{40, 60}(10, 20, 30, 40);
    EXPECT_TRUE(placed.Contains({50, 80}));
    EXPECT_TRUE(placed.Contains({69, 99}));
    EXPECT_FALSE(placed.Contains({70, 90}));
    EXPECT_FALSE(placed.Contains({60, 100}));
    static_assert(UIRect::Origin{3, 4}(1, 1, 2, 2) == UIRect(4, 5, 5, 6), "usable in constant tables");
}

class Leaf : public ControlUi {
public:
    Leaf(std::string name, EventLog& log) : name_(std::move(name)), log_(log) {}
    void Draw(const DrawParams*) override { log_.push_back("draw " + name_); }
    void Update(const DrawParams*) override {
        log_.push_back((RootBoxUI::GetInstance().GetLock().IsHeldByCurrentThread() ? "update " : "UNLOCKED update ") +
                       name_);
    }

private:
    std::string name_;
    EventLog& log_;
};

class GameUiPanel : public BoxUi {};

TEST(GameUiTest, ChildrenAreDrawnBackToFrontAndTheNewestIsOnTop) {
    EventLog log;
    GameUiPanel panel;
    Leaf a("a", log), b("b", log), c("c", log);
    panel.AddChild(&a);
    panel.AddChild(&b);
    panel.AddChild(&c);
    b.Hide();
    panel.Draw(nullptr);
    EXPECT_TRUE(log.empty()) << "a hidden element draws nothing";
    panel.Unhide(true);
    panel.Draw(nullptr);
    EXPECT_EQ(log, (EventLog{"draw a", "draw c"})) << "no sprite name: only the visible children";

    log.clear();
    panel.BringToFront(&a);
    panel.SendToBack(&c);
    panel.RemoveChild(&b);
    panel.RemoveChild(&b);  // not listed: nothing
    panel.DeleteChild(nullptr);
    EXPECT_EQ(panel.Children(), (std::deque<GameUi*>{&a, &c}));
    panel.Draw(nullptr);
    EXPECT_EQ(log, (EventLog{"draw c", "draw a"}));
}

// The update of a frame is tooltip upkeep: while a tooltip is shown anywhere, the root updates
// every child, visible or not, under the UI lock; with none shown it has nothing to do.
TEST(GameUiTest, RootUpdatesEveryChildUnderTheUiLockWhileATooltipIsShown) {
    EventLog log;
    Leaf a("a", log), b("b", log);
    b.Hide();
    RootBoxUI& root = RootBoxUI::GetInstance();
    root.AddChild(&a);
    root.AddChild(&b);
    root.AddChild(&b);  // once only
    GameUiPanel shown;
    shown.ShowTooltip(true, 0, 0);
    root.Update(nullptr);
    EXPECT_EQ(log, (EventLog{"update b", "update a"}));
    log.clear();
    shown.ShowTooltip(false, 0, 0);
    root.Update(nullptr);
    EXPECT_TRUE(log.empty());
    root.RemoveChild(&a);
    root.RemoveChild(&b);
}

TEST(GameUiTest, EventsAndDefaults) {
    GameUiPanel panel;
    panel.Unhide(true);
    panel.GetHideEvent()->LeftClicked();
    EXPECT_FALSE(panel.IsVisible()) << "the hide event hides its owner";
    EventVisitor* empty = EmptyEvent::Instance();
    EXPECT_EQ(empty, EmptyEvent::Instance());
    EXPECT_EQ(empty->GetOwner(), nullptr);
    EXPECT_TRUE(empty->CanDrag(&panel));
    EXPECT_FALSE(empty->Dropped());
    EXPECT_FALSE(empty->CanReplace());
    EXPECT_EQ(panel.GetPadChar(), ' ');
    EXPECT_TRUE(panel.IsExclusive());
    EXPECT_FALSE(panel.IsVisible()) << "elements are built hidden";
    struct Control : ControlUi {
    } control;
    EXPECT_TRUE(control.IsVisible()) << "controls are visible from birth";
}

class TooltipTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        device.charWidth = 10;
        device.lineHeight = 30;
    }
    // A tooltip whose text renders `width` pixels wide on one line.
    void Give(GameUi& e, int width) { e.SetTooltipText(std::string(size_t(width / 10), 'x')); }

    HeadlessDisplay display{1024, 64};
    RecordingTextDevice device;
    GameUiPanel element;
};

TEST_F(TooltipTest, KeptInsideTheViewAndWrapped) {
    const int32_t W = 1024;
    struct Case {
        int32_t x, y, width;
        int32_t shownX, shownY, wrap;
    };
    const Case cases[] = {
        {100, 300, 300, 100, 300, 400},
        {W - 100, 300, 300, W - 300, 300, 300},
        {W - 100, 300, 500, W - 400, 300, 400},
        {W - 100, 300, 50, W - 100, 300, 100},
        {100, 5, 300, 100, 30, 400},
    };
    for (const Case& c : cases) {
        element.ShowTooltip(false, 0, 0);  // a shown tooltip would re-wrap the new label
        Give(element, c.width);
        element.ShowTooltip(true, c.x, c.y);
        EXPECT_TRUE(element.IsTooltipShown());
        EXPECT_EQ(element.GetTooltipPosition(), UIPoint(c.shownX, c.shownY)) << c.x << " " << c.width;
        EXPECT_EQ(element.GetTooltipWrap(), c.wrap) << c.x << " " << c.width;
    }
    EXPECT_EQ(element.GetTooltipLabel()->GetHeight(), 30) << "so the last tooltip is drawn from y = -2";
}

TEST_F(TooltipTest, GoneOnceThePointerMoved50Pixels) {
    struct Case {
        int32_t dx, dy;
        bool kept;
    };
    const Case cases[] = {{49, 0, true}, {25, 24, true}, {0, -49, true}, {50, 0, false}, {-25, 25, false}};
    Give(element, 100);
    for (const Case& c : cases) {
        element.ShowTooltip(true, 500, 300);
        element.Hide();  // hiding keeps a shown tooltip
        Mouse::SetPosition(500 + c.dx, 300 + c.dy);
        element.Update(nullptr);
        EXPECT_EQ(element.IsTooltipShown(), c.kept) << c.dx << "," << c.dy;
    }
    Mouse::SetPosition(0, 0);
}

// The frame's update reaches a shown tooltip inside a hidden window however the tooltips of other
// elements came and went before: dropped unshown, shown or dropped twice, or gone with their element.
TEST_F(TooltipTest, TheFramesUpdateReachesAShownTooltipWhateverOthersDid) {
    const int32_t shownBefore = GameUi::ShownTooltipCount();
    GameUiPanel other;
    Give(other, 100);
    other.ShowTooltip(false, 0, 0);  // never shown
    other.ShowTooltip(true, 10, 300);
    other.ShowTooltip(true, 10, 300);
    other.ShowTooltip(false, 0, 0);
    other.ShowTooltip(false, 0, 0);
    {
        GameUiPanel gone;
        Give(gone, 100);
        gone.ShowTooltip(true, 10, 300);
    }
    GameUiPanel window;
    window.AddChild(&element);
    window.Hide();
    Give(element, 100);
    element.ShowTooltip(true, 500, 300);
    Mouse::SetPosition(500, 300);
    window.Update(nullptr);
    EXPECT_TRUE(element.IsTooltipShown());
    Mouse::SetPosition(600, 300);
    window.Update(nullptr);
    EXPECT_FALSE(element.IsTooltipShown()) << "dropped once the pointer moved away";
    element.ShowTooltip(true, 100, 300);
    window.Update(nullptr);
    EXPECT_FALSE(element.IsTooltipShown()) << "shown again, then dropped again";
    EXPECT_EQ(GameUi::ShownTooltipCount(), shownBefore);
    window.RemoveChild(&element);
    Mouse::SetPosition(0, 0);
}

TEST_F(TooltipTest, EmptyTextKeepsTheTooltipAndARightClickShowsIt) {
    Give(element, 100);
    TextLabel* label = element.GetTooltipLabel();
    element.SetTooltipText("");
    EXPECT_EQ(element.GetTooltipLabel(), label);
    UiClick::OnPress(false, 1000);
    UiClick::OnRelease(false, 1100);
    element.RightButtonUp({40, 300});
    EXPECT_TRUE(element.IsTooltipShown()) << "a single right click";
}

TEST(DragSpriteTest, ThePointerJumpsToTheElementsCentre) {
    GameUiPanel element;
    element.SetRect({100, 200, 151, 231});
    element.StartDragSprite(2, 2);
    int32_t x = 0, y = 0;
    Mouse::GetPosition(x, y);
    EXPECT_EQ(x, 100 + 2 + 25);
    EXPECT_EQ(y, 200 + 2 + 15);
    MouseCursor& cursor = MouseCursor::Instance();
    EXPECT_EQ(cursor.GetSprite(), element.GetSprite());
    int32_t hx = 0, hy = 0;
    cursor.GetHotSpot(hx, hy);
    EXPECT_EQ(hx, -25);
    EXPECT_EQ(hy, -15);
    cursor.SetCursor(nullptr, 0, 0, false, nullptr);
    Mouse::SetPosition(0, 0);
}

TEST(GameIcons, UnknownIdsGiveTheSharedDefaultAndTheFirstEntryOfAnIdStays) {
    GameIcons icons;
    CV2Sprite* fallback = icons.Get(7);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback, GameIcons::DefaultIcon());
    icons.Add(7, "first", 1);
    CV2Sprite* first = icons.Get(7);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, fallback);
    icons.Add(7, "second", 1);
    EXPECT_EQ(icons.Get(7), first);
    EXPECT_EQ(icons.Count(), 1u);
    EXPECT_EQ(GameIcons().Get(1), fallback) << "one default for every registry";
}

}  // namespace
