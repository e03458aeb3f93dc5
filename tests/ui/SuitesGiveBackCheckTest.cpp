// The give-back of the interface's tests: a case's GivenBackInterface puts a window it moved or
// resized back with its controls, and the suites' check (SuitesGiveBackCheck) names a suite that
// leaves a window elsewhere, in a copy of this program that runs the scratch suites below.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "UiTestSupport.h"
#include "tests/OwnProgramChild.h"

namespace {

// Set in the copy that runs the scratch suites; they skip themselves in every other run.
constexpr const char* kGiveBackScratch = "MORVANE_GIVE_BACK_SCRATCH";

// A window of the root with a control at its offsets, kept for the process from its first use as
// the interface's windows are (only the copy builds one: the other suites never meet it).
class ScratchKeptWindow : public BoxUi {
public:
    static ScratchKeptWindow& First() {
        static ScratchKeptWindow window(10, 20);
        return window;
    }
    static ScratchKeptWindow& Second() {
        static ScratchKeptWindow window(300, 40);
        return window;
    }
    ~ScratchKeptWindow() override { RootBoxUI::GetInstance().RemoveChild(this); }

    void MoveBy(int32_t dx, int32_t dy) {
        UIRect r = GetRect();
        r.OffsetXY(dx, dy);
        SetRect(r);
        r = control.GetRect();
        r.OffsetXY(dx, dy);
        control.SetRect(r);
    }
    GameUi control;

private:
    ScratchKeptWindow(int32_t x, int32_t y) {
        SetRect(UIRect(x, y, x + 200, y + 100));
        control.SetRect(UIRect(x + 10, y + 10, x + 50, y + 30));
        AddChild(&control);
        RootBoxUI::GetInstance().AddChild(this);
    }
};

class GiveBackScratch : public testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv(kGiveBackScratch)) GTEST_SKIP() << "only run in the copy the give-back check's test starts";
    }
};
using GiveBackScratchBuilds = GiveBackScratch;
using GiveBackScratchMoves = GiveBackScratch;
using GiveBackScratchResizes = GiveBackScratch;
using GiveBackScratchPutsBack = GiveBackScratch;
using GiveBackScratchBuildsThenMoves = GiveBackScratch;

// The scratch suites, run in this order in the copy. Building a window and keeping it at its place
// leaves nothing.
TEST_F(GiveBackScratchBuilds, BuildsAWindowAndKeepsIt) { ScratchKeptWindow::First(); }
TEST_F(GiveBackScratchMoves, MovesAWindowAndLeavesIt) { ScratchKeptWindow::First().MoveBy(30, 10); }
TEST_F(GiveBackScratchResizes, ResizesAWindowAndLeavesIt) {
    ScratchKeptWindow& window = ScratchKeptWindow::First();
    UIRect r = window.GetRect();
    r.SetWidth(250);
    window.SetRect(r);
}
TEST_F(GiveBackScratchPutsBack, MovesAWindowAndPutsItBack) {
    ScratchKeptWindow::First().MoveBy(-5, 7);
    ScratchKeptWindow::First().MoveBy(5, -7);
}
// One case builds a window, the next moves it.
TEST_F(GiveBackScratchBuildsThenMoves, BuildsAWindow) { ScratchKeptWindow::Second(); }
TEST_F(GiveBackScratchBuildsThenMoves, MovesTheWindowBuilt) { ScratchKeptWindow::Second().MoveBy(0, -60); }

TEST(SuitesGiveBackCheck, NamesTheSuiteThatLeavesAWindowElsewhereAndItsPlace) {
    morvane_test::OwnProgramChild copy;
    ASSERT_TRUE(copy.StartKeepingOutput("GiveBackScratch*.*", {{kGiveBackScratch, "1"}}));
    const int status = copy.Wait();
    const std::string output = copy.Output();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status << "\n" << output;
    using testing::HasSubstr;
    using testing::Not;
    EXPECT_THAT(output, HasSubstr("the suite GiveBackScratchMoves left the window (anonymous "
                                  "namespace)::ScratchKeptWindow at 40, 30 (200 x 100), not 10, 20 (200 x 100)"));
    // The check gave the place back after the suite that moved it: the next one starts there.
    EXPECT_THAT(output, HasSubstr("the suite GiveBackScratchResizes left the window (anonymous "
                                  "namespace)::ScratchKeptWindow at 10, 20 (250 x 100), not 10, 20 (200 x 100)"));
    EXPECT_THAT(output, HasSubstr("the suite GiveBackScratchBuildsThenMoves left the window (anonymous "
                                  "namespace)::ScratchKeptWindow at 300, -20 (200 x 100), not 300, 40 (200 x 100)"));
    EXPECT_THAT(output, Not(HasSubstr("the suite GiveBackScratchBuilds left")));
    EXPECT_THAT(output, Not(HasSubstr("the suite GiveBackScratchPutsBack left")));
}

// A case's own give-back puts a window it moved or resized back where it was, its controls with it.
TEST(GivenBackPlaces, AWindowMovedOrResizedGoesBackWithItsControls) {
    EventLog log;
    struct Case {
        const char* name;
        UIRect moved;
    };
    const Case cases[] = {{"moved", UIRect(140, 10, 340, 110)},
                          {"resized", UIRect(40, 50, 300, 120)},
                          {"moved and resized", UIRect(-304, 90, -254, 190)}};
    for (const Case& c : cases) {
        RecordingWindow window("scratch", log, UIRect(40, 50, 240, 150));
        window.control.SetRect(UIRect(60, 70, 100, 90));
        GivenBackInterface given;
        window.SetRect(c.moved);
        window.control.SetRect(UIRect(c.moved.left + 20, c.moved.top + 20, c.moved.left + 60, c.moved.top + 40));
        ASSERT_EQ(given.Left().size(), 1u) << c.name;
        given.GiveBack();
        EXPECT_EQ(window.GetRect(), UIRect(40, 50, 240, 150)) << c.name;
        EXPECT_EQ(window.control.GetRect(), UIRect(60, 70, 100, 90)) << c.name;
        EXPECT_TRUE(given.Left().empty()) << c.name;
    }
}

}  // namespace
