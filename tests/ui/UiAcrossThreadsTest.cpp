// What other threads read of the windows while the mouse-action thread clicks and the delivery
// thread opens and closes them: the click state the root keeps (read by the render thread's draw
// under the UI lock), a window's visibility (asked by the mouse-action thread without the lock) and
// the pick grid under the cursor (read by the render thread while the delivery thread rebuilds it).
// Each race is ThreadSanitizer's to report; in the other builds these check that the values stay
// whole.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/Locks.h"
#include "core/ProcessState.h"
#include "ui/BoxUi.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"
#include "world/PickGrids.h"

namespace {

constexpr int kUiAcrossThreadsRounds = 2000;

class UiAcrossThreadsPanel : public BoxUi {};

TEST(UiAcrossThreads, ClicksOnTheRootWhileItsDrawReadsTheButtonState) {
    RootBoxUI& root = RootBoxUI::GetInstance();
    std::atomic<bool> done{false};
    std::thread clicker([&] {
        for (int i = 0; i < kUiAcrossThreadsRounds; ++i) {
            root.LeftButtonDown({-50, -50});
            root.LeftButtonUp({-50, -50});
        }
        done = true;
    });
    int held = 0;
    while (!done) {
        CriticalSectionLock hold(root.GetLock());
        held += UiClick::IsButtonHeld() ? 1 : 0;
    }
    clicker.join();
    EXPECT_FALSE(UiClick::IsButtonHeld()) << "the last press was released";
    EXPECT_GE(held, 0);
    // The clicks left a double click in the process's click state, which would make the next
    // press of another suite one too.
    UiClick::Clear();
}

TEST(UiAcrossThreads, AWindowOpenedAndClosedUnderTheLockIsAskedWithoutIt) {
    UiAcrossThreadsPanel window;
    RootBoxUI& root = RootBoxUI::GetInstance();
    std::atomic<bool> done{false};
    std::atomic<int> asked{0};
    std::thread opener([&] {
        while (asked.load(std::memory_order_relaxed) < 10) std::this_thread::yield();
        for (int i = 0; i < kUiAcrossThreadsRounds; ++i) {
            CriticalSectionLock hold(root.GetLock());
            window.Show(false, false);
            window.Hide();
            window.GameUi::Hide();
        }
        done = true;
    });
    int seen = 0;
    while (!done.load(std::memory_order_relaxed)) {
        seen += window.IsVisible() ? 1 : 0;
        asked.fetch_add(1, std::memory_order_relaxed);
    }
    opener.join();
    EXPECT_FALSE(window.IsVisible());
    EXPECT_GE(seen, 0);
}

TEST(UiAcrossThreads, ThePickGridRebuiltWhileTheCursorReadsIt) {
    ASSERT_TRUE(g_pickClassGrid.Resize(40, 60));
    std::atomic<bool> done{false};
    std::thread rebuilder([&] {
        for (int i = 0; i < kUiAcrossThreadsRounds / 10; ++i) {
            ClearPickGrids();
            g_pickClassGrid.Store(5, 7, 3);
        }
        done = true;
    });
    while (!done) {
        const uint32_t c = g_pickClassGrid.Load(5, 7);
        ASSERT_TRUE(c == 0 || c == 3) << c;
    }
    rebuilder.join();
    EXPECT_EQ(g_pickClassGrid.Load(5, 7), 3u);
    EXPECT_EQ(g_pickClassGrid.Load(-1, 7), 0u) << "outside the grid";
    g_pickClassGrid.Resize(0, 0);
}

}  // namespace
