// The base window of the kit: a press on the drag area (through the UI root, as the player does)
// starts a move, each draw lays the window out under the pointer, the release stores the place in
// the window's layout entry and the window stays there; Toggle opens a hidden window at its layout
// place and closes a shown one, both under the UI lock.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/windowkit/UiLock.h"
#include "core/CharacterOptions.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ButtonUi.h"

namespace {

// A window of the kit with a drag bar along its top and a control in a corner, which follow it.
class ProbeWindow final : public LayoutWindow {
public:
    static constexpr int32_t kWidth = 300, kHeight = 200;
    static constexpr WindowLayout::Pos kPlace = WindowLayout::kRob;

    ProbeWindow() : LayoutWindow(kWidth, kHeight, kPlace), bar_(&dragEvent_, "", 0), corner_(nullptr, "", 0) {
        SetDragArea(bar_);
        AddChild(&bar_);
        AddChild(&corner_);
        Attach();
        MoveTo(0, 0);
        BoxUi::Hide();
    }
    ~ProbeWindow() override {
        if (IsMoving()) EndMove();
        RootBoxUI::GetInstance().RemoveChild(this);
    }
    void MoveTo(int32_t x, int32_t y) override {
        Place(x, y, kWidth, kHeight);
        bar_.SetButtonRect(UIRect(x + 20, y, x + 280, y + 30));
        corner_.SetButtonRect(UIRect(x + 270, y + 170, x + 290, y + 190));
    }
    void Draw(const DrawParams*) override { drawnAt = FollowDrag(); }
    void Pin(bool on) { placement_.SetPinned(on); }

    ButtonUi& Bar() { return bar_; }
    ButtonUi& Corner() { return corner_; }
    UIPoint drawnAt{-1, -1};
    // Each step of Toggle and whether the UI lock was held while it ran.
    std::vector<std::string> steps;

protected:
    void OpenByToggle() override {
        steps.push_back(std::string("open") + (InterfaceUiLock().IsHeldByCurrentThread() ? " locked" : ""));
        LayoutWindow::OpenByToggle();
    }
    void CloseByToggle() override {
        steps.push_back(std::string("close") + (InterfaceUiLock().IsHeldByCurrentThread() ? " locked" : ""));
        LayoutWindow::CloseByToggle();
    }

private:
    ButtonUi bar_, corner_;
};

class LayoutWindowTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        dir_ = std::filesystem::temp_directory_path() / ("layoutwindow_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        WindowLayout::Instance().UseFile([this] { return (dir_ / "gui.ini").string(); });
        savedCustomizable_ = CharacterOptions::Instance().GetCustomizableInterfaces();
        CharacterOptions::Instance().SetCustomizableInterfaces(1);
        WindowLayout::Instance().SetPos(ProbeWindow::kPlace, 100, 100);
    }
    void TearDown() override {
        CharacterOptions::Instance().SetCustomizableInterfaces(savedCustomizable_);
        WindowLayout::Instance().UseFile(nullptr);
        std::filesystem::remove_all(dir_);
        UiTest::TearDown();
    }
    // Opens the window at its layout place (100, 100) and presses its drag bar at (150, 110).
    void PressTheBar(ProbeWindow& w) {
        w.Toggle();
        ASSERT_TRUE(w.IsVisible());
        ASSERT_EQ(w.GetRect(), UIRect(100, 100, 400, 300));
        Mouse::SetPosition(150, 110);
        RootBoxUI::GetInstance().LeftButtonDown({150, 110});
    }

    std::filesystem::path dir_;
    uint8_t savedCustomizable_ = 0;
};

TEST_F(LayoutWindowTest, ADragMovesTheWindowWithThePointerAndStopsAtTheRelease) {
    ProbeWindow w;
    PressTheBar(w);
    ASSERT_TRUE(w.IsMoving());
    EXPECT_TRUE(WindowLayout::IsWindowMoving());

    Mouse::SetPosition(250, 160);
    w.Draw(nullptr);
    EXPECT_EQ(w.drawnAt, (UIPoint{200, 150}));
    EXPECT_EQ(w.GetRect(), UIRect(200, 150, 500, 350)) << "the window follows the pointer's way since the press";
    EXPECT_EQ(w.Corner().GetRect(), UIRect(470, 320, 490, 340)) << "its controls move with it";
    EXPECT_EQ(WindowLayout::Instance().GetX(ProbeWindow::kPlace), 100) << "nothing is stored before the release";

    Mouse::SetPosition(300, 210);
    RootBoxUI::GetInstance().LeftButtonUp({300, 210});
    EXPECT_FALSE(w.IsMoving());
    EXPECT_FALSE(WindowLayout::IsWindowMoving());
    EXPECT_EQ(w.GetRect(), UIRect(250, 200, 550, 400)) << "laid out where the pointer left it";
    EXPECT_EQ(WindowLayout::Instance().GetX(ProbeWindow::kPlace), 250);
    EXPECT_EQ(WindowLayout::Instance().GetY(ProbeWindow::kPlace), 200);

    Mouse::SetPosition(700, 600);
    w.Draw(nullptr);
    EXPECT_EQ(w.drawnAt, (UIPoint{250, 200}));
    EXPECT_EQ(w.GetRect(), UIRect(250, 200, 550, 400)) << "after the release the pointer no longer moves it";

    w.Toggle();
    w.Toggle();
    EXPECT_EQ(w.GetRect(), UIRect(250, 200, 550, 400)) << "it opens again where the move left it";
}

TEST_F(LayoutWindowTest, APressStartsNoMoveWhenTheInterfaceIsFixedOrTheWindowPinned) {
    struct Case {
        const char* name;
        uint8_t customizable;
        bool pinned;
    };
    const Case cases[] = {{"interfaces not customizable", 0, false}, {"window pinned", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterOptions::Instance().SetCustomizableInterfaces(c.customizable);
        ProbeWindow w;
        w.Pin(c.pinned);
        PressTheBar(w);
        EXPECT_FALSE(w.IsMoving());
        Mouse::SetPosition(250, 160);
        w.Draw(nullptr);
        RootBoxUI::GetInstance().LeftButtonUp({250, 160});
        EXPECT_EQ(w.GetRect(), UIRect(100, 100, 400, 300));
        EXPECT_EQ(WindowLayout::Instance().GetX(ProbeWindow::kPlace), 100);
    }
}

TEST_F(LayoutWindowTest, ToggleShowsAHiddenWindowInViewAndHidesAShownOneUnderTheUiLock) {
    ProbeWindow w;
    WindowLayout::Instance().SetPos(ProbeWindow::kPlace, 5000, 5000);
    ASSERT_FALSE(InterfaceUiLock().IsHeldByCurrentThread());
    w.Toggle();
    EXPECT_TRUE(w.IsVisible());
    EXPECT_EQ(w.GetRect(), UIRect(1024 - 300, 768 - 200, 1024, 768)) << "a place past the view is pulled into it";
    w.Toggle();
    EXPECT_FALSE(w.IsVisible());
    EXPECT_EQ(w.steps, (std::vector<std::string>{"open locked", "close locked"}));
    EXPECT_FALSE(InterfaceUiLock().IsHeldByCurrentThread()) << "the lock is given back";

    // A caller that already holds the lock (the root's input handling) toggles as well.
    CriticalSectionLock hold(InterfaceUiLock());
    w.Toggle();
    EXPECT_TRUE(w.IsVisible());
    w.Toggle();
    EXPECT_FALSE(w.IsVisible());
}

}  // namespace
