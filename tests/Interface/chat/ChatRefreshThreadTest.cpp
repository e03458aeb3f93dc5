// The chat window's refresh thread: a pass that throws ends the thread with a line in the log,
// whatever it throws, and the program goes on.
#include "Interface/chat/ChatRefreshThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace {

// Starts the thread with a pass that throws, waits for the pass to have run and the thread to
// have ended, and leaves the process with 0 (a throw that escaped the thread aborts it instead).
template <typename Throw>
[[noreturn]] void RunAThrowingPassAndExit(Throw throwIt) {
    static std::atomic<int> passes{0};
    chatrefresh::Start(10, [throwIt] {
        passes.fetch_add(1);
        throwIt();
    });
    for (int i = 0; i < 500 && passes.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A second pass would come after 10 ms if the throw had not ended the loop.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    chatrefresh::Stop();
    std::_Exit(passes.load() == 1 ? 0 : 3);
}

TEST(ChatRefreshThreadTest, APassThrowingAnythingEndsTheThreadAndNotTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunAThrowingPassAndExit([] { throw std::runtime_error("lost the list"); }),
                ::testing::ExitedWithCode(0), "")
        << "a standard exception";
    EXPECT_EXIT(RunAThrowingPassAndExit([] { throw 42; }), ::testing::ExitedWithCode(0), "")
        << "a value that is no standard exception";
}

}  // namespace
