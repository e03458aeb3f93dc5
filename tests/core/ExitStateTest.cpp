#include "core/ExitState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/WakeSignal.h"

namespace {

// Records every hook call in order.
class ExitRecorder {
public:
    void Add(const std::string& s) {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(s);
    }
    std::vector<std::string> Calls() {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }
    int Count(const std::string& s) {
        int n = 0;
        for (const auto& c : Calls()) n += c == s;
        return n;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> calls_;
};

ExitState::Timeouts Short() {
    ExitState::Timeouts t;
    t.renderParkStepMs = 1;
    t.renderParkSteps = 5;
    t.loadingJoinMs = 7;
    t.threadFlagStepMs = 1;
    t.threadFlagSteps = 3;
    t.finalStepMs = 1;
    t.finalSteps = 2000;
    return t;
}

ExitState::Hooks RecordingHooks(ExitRecorder& r, bool inGame = false) {
    ExitState::Hooks h;
    h.isInGame = [inGame] { return inGame; };
    h.saveSettings = [&r] { r.Add("saveSettings"); };
    h.saveCharacter = [&r] { r.Add("saveCharacter"); };
    h.clearInGame = [&r] { r.Add("clearInGame"); };
    h.shutdownUi = [&r] { r.Add("shutdownUi"); };
    h.isAnotherClientRunning = [] { return false; };
    h.restoreDisplayMode = [&r] { r.Add("restoreDisplayMode"); };
    h.sendLogout = [&r] { r.Add("sendLogout"); };
    h.stopMusic = [&r] { r.Add("stopMusic"); };
    h.stopNetwork = [&r] { r.Add("stopNetwork"); };
    h.joinLoadingThreads = [&r](uint32_t ms) { r.Add("joinLoadingThreads " + std::to_string(ms)); };
    h.stopSound = [&r] { r.Add("stopSound"); };
    h.freeResources = [&r] { r.Add("freeResources"); };
    h.showErrorBox = [&r](const std::string& m) { r.Add("showErrorBox " + m); };
    h.closeAll = [&r] { r.Add("closeAll"); };
    h.text = [](int n) { return "text" + std::to_string(n); };
    h.trace = [&r](const std::string& line) { r.Add("trace " + line); };
    return h;
}

TEST(ExitStateTest, ShutdownRunsEveryStepInOrder) {
    std::atomic<bool> quit{false};
    ExitRecorder r;
    ExitState exit(quit);
    exit.SetHooks(RecordingHooks(r));
    exit.SetTimeouts(Short());
    exit.SetError(1, "the display failed");
    exit.RequestExit(true);
    EXPECT_TRUE(quit.load());
    EXPECT_EQ(exit.WaitForShutdown(), 0);
    EXPECT_FALSE(exit.ThreadsAlive());
    const std::vector<std::string> expected = {"shutdownUi", "restoreDisplayMode", "sendLogout",
                                               "stopMusic",  "stopNetwork",        "joinLoadingThreads 7",
                                               "stopSound",  "freeResources",      "showErrorBox the display failed",
                                               "closeAll"};
    EXPECT_EQ(r.Calls(), expected);
}

TEST(ExitStateTest, OptionalStepsFollowTheirConditions) {
    std::atomic<bool> quit{false};
    ExitRecorder r;
    ExitState exit(quit);
    auto h = RecordingHooks(r);
    h.isAnotherClientRunning = [] { return true; };
    exit.SetHooks(h);
    exit.SetTimeouts(Short());
    exit.SetError(2, "not shown");
    exit.RequestExit(false);
    EXPECT_EQ(exit.WaitForShutdown(), 0);
    EXPECT_EQ(r.Count("restoreDisplayMode"), 0);      // another client keeps the display mode
    EXPECT_EQ(r.Count("sendLogout"), 0);              // no logout asked for
    EXPECT_EQ(r.Count("showErrorBox not shown"), 0);  // only code 1 shows a box
    EXPECT_EQ(r.Count("closeAll"), 1);
}

TEST(ExitStateTest, RequestExitIsIdempotentAcrossThreads) {
    std::atomic<bool> quit{false};
    ExitRecorder r;
    ExitState exit(quit);
    exit.SetHooks(RecordingHooks(r, true));
    exit.SetTimeouts(Short());
    std::vector<std::thread> callers;
    for (int i = 0; i < 8; ++i) callers.emplace_back([&exit, i] { exit.RequestExit(i % 2 == 0); });
    for (auto& t : callers) t.join();
    exit.RequestExit(true);
    EXPECT_EQ(exit.WaitForShutdown(), 0);
    EXPECT_EQ(r.Count("saveSettings"), 1);
    EXPECT_EQ(r.Count("shutdownUi"), 1);
    EXPECT_EQ(r.Count("closeAll"), 1);
}

// The mouse and game threads sleep until their input changes: the exit request wakes them, so
// that each sees the quit flag and reports done before the shutdown's wait for it runs out.
TEST(ExitStateTest, RequestExitWakesTheThreadsThatSleepUntilTheirInputChanges) {
    std::atomic<bool> quit{false};
    ExitRecorder r;
    ExitState exit(quit);
    exit.SetHooks(RecordingHooks(r));
    exit.SetTimeouts(Short());
    qyx::platform::WakeSignal* signals[] = {&qyx::platform::MouseInputWake(), &qyx::platform::GameThreadWake()};
    std::atomic<int> sawQuit{0};
    std::vector<std::thread> sleepers;
    for (qyx::platform::WakeSignal* signal : signals) {
        signal->WaitFor(0);  // a notification left by an earlier test
        sleepers.emplace_back([&quit, &sawQuit, signal] {
            while (!quit.load()) signal->Wait();
            ++sawQuit;
        });
        while (signal->Sleepers() == 0) std::this_thread::yield();
    }
    exit.RequestExit(false);
    for (std::thread& t : sleepers) t.join();
    EXPECT_EQ(sawQuit.load(), 2);
    EXPECT_EQ(exit.WaitForShutdown(), 0);
}

TEST(ExitStateTest, InGameSavesAndLeavesBeforeTheQuitFlag) {
    std::atomic<bool> quit{false};
    ExitRecorder r;
    ExitState exit(quit);
    auto h = RecordingHooks(r, true);
    h.saveSettings = [&] { r.Add(quit.load() ? "late" : "saveSettings"); };
    h.renderThreadExists = [] { return true; };
    int polls = 0;
    h.isRenderParked = [&] { return ++polls >= 3; };
    exit.SetHooks(h);
    exit.SetTimeouts(Short());
    exit.RequestExit(false);
    EXPECT_EQ(exit.WaitForShutdown(), 0);
    EXPECT_EQ(polls, 3);
    const auto calls = r.Calls();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], "saveSettings");
    EXPECT_EQ(calls[1], "saveCharacter");
    EXPECT_EQ(calls[2], "clearInGame");
    EXPECT_EQ(calls[3], "shutdownUi");
}

// The wait for the render thread to park: how many times RequestExit asks, by situation.
struct ParkCase {
    const char* name;
    bool renderExists;
    bool callerIsRender;
    int expectedPolls;  // the render thread never parks in these cases
};

class ParkWaitTest : public ::testing::TestWithParam<ParkCase> {};

TEST_P(ParkWaitTest, WaitIsBoundedOrSkipped) {
    const ParkCase& c = GetParam();
    std::atomic<bool> quit{false};
    ExitRecorder r;
    ExitState exit(quit);
    auto h = RecordingHooks(r, true);
    std::atomic<int> polls{0};
    h.renderThreadExists = [&] { return c.renderExists; };
    h.isRenderThread = [&] { return c.callerIsRender; };
    h.isRenderParked = [&] {
        ++polls;
        return false;
    };
    exit.SetHooks(h);
    exit.SetTimeouts(Short());  // 5 steps: 6 questions at most
    exit.RequestExit(false);
    EXPECT_TRUE(quit.load());
    EXPECT_EQ(polls.load(), c.expectedPolls);
    EXPECT_EQ(exit.WaitForShutdown(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParkWaitTest,
                         ::testing::Values(ParkCase{"never_parks", true, false, 6},
                                           ParkCase{"no_render_thread", false, false, 0},
                                           ParkCase{"called_on_render_thread", true, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExitStateTest, SetErrorIsIgnoredOnceQuitting) {
    std::atomic<bool> quit{false};
    ExitRecorder r;
    ExitState exit(quit);
    exit.SetHooks(RecordingHooks(r));
    exit.SetTimeouts(Short());
    exit.SetError(1, "first");
    exit.RequestExit(false);
    exit.SetError(3, "second");
    EXPECT_EQ(exit.GetExitCode(), 1);
    EXPECT_EQ(exit.GetErrorMessage(), "first");
    EXPECT_EQ(exit.WaitForShutdown(), 0);
}

TEST(ExitStateTest, BadThreadNumbersRecordTextsAndExit) {
    struct Case {
        int n;
        bool running;
        const char* text;
    };
    for (const Case& c : {Case{0, true, "text394"}, Case{7, false, "text393"}, Case{-1, false, "text393"}}) {
        std::atomic<bool> quit{false};
        ExitRecorder r;
        ExitState exit(quit);
        exit.SetHooks(RecordingHooks(r));
        exit.SetTimeouts(Short());
        if (c.running)
            exit.MarkThreadRunning(c.n);
        else
            exit.MarkThreadDone(c.n);
        EXPECT_TRUE(quit.load()) << c.n;
        EXPECT_EQ(exit.GetExitCode(), 1) << c.n;
        EXPECT_EQ(exit.GetErrorMessage(), c.text) << c.n;
        EXPECT_EQ(exit.WaitForShutdown(), 0);
        EXPECT_EQ(r.Count(std::string("showErrorBox ") + c.text), 1) << c.n;
    }
}

TEST(ExitStateTest, ThreadFlagsAreWaitedForWithATimeout) {
    std::atomic<bool> quit{false};
    ExitRecorder r;
    ExitState exit(quit);
    exit.SetHooks(RecordingHooks(r));
    exit.SetTimeouts(Short());
    for (int n = 1; n <= 6; ++n) EXPECT_TRUE(exit.IsThreadDone(n));
    exit.MarkThreadRunning(ExitState::kRenderThread);
    exit.MarkThreadRunning(ExitState::kGameThread);
    exit.MarkThreadDone(ExitState::kGameThread);
    EXPECT_FALSE(exit.IsThreadDone(ExitState::kRenderThread));
    exit.RequestExit(false);
    EXPECT_EQ(exit.WaitForShutdown(), 0);
    // The render thread never stopped: noted, nothing killed, the sequence went on.
    EXPECT_EQ(r.Count("trace exit: thread 3 did not stop in time"), 1);
    EXPECT_EQ(r.Count("trace exit: thread 4 did not stop in time"), 0);
    EXPECT_EQ(exit.TimedOutThreads(), ExitState::ThreadBit(ExitState::kRenderThread));
}

// Which freeing steps a thread that never reports done keeps from running: each step is left to
// the process's end (and traced) while one of its users may still run; the others go on.
TEST(ExitStateTest, AThreadThatNeverStopsKeepsWhatItUses) {
    struct Case {
        int thread;
        std::vector<std::string> run;
        std::vector<std::string> kept;  // the trace lines of the steps left out
    };
    const Case cases[] = {
        {ExitState::kRenderThread,
         {"stopSound"},
         {"trace exit: resources not freed, thread 3 may still use them",
          "trace exit: files and display not freed, thread 3 may still use them"}},
        {ExitState::kGameThread,
         {"stopSound"},
         {"trace exit: resources not freed, thread 4 may still use them",
          "trace exit: files and display not freed, thread 4 may still use them"}},
        {ExitState::kMouseThread,
         {"stopSound"},
         {"trace exit: resources not freed, thread 1 may still use them",
          "trace exit: files and display not freed, thread 1 may still use them"}},
        {ExitState::kSoundFadeThread,
         {"freeResources", "closeAll"},
         {"trace exit: sound not freed, thread 6 may still use them"}},
    };
    for (const Case& c : cases) {
        std::atomic<bool> quit{false};
        ExitRecorder r;
        ExitState exit(quit);
        exit.SetHooks(RecordingHooks(r));
        exit.SetTimeouts(Short());
        exit.MarkThreadRunning(c.thread);
        exit.RequestExit(false);
        EXPECT_EQ(exit.WaitForShutdown(), 0) << c.thread;
        for (const char* step : {"stopSound", "freeResources", "closeAll"}) {
            const bool runs = std::find(c.run.begin(), c.run.end(), step) != c.run.end();
            EXPECT_EQ(r.Count(step), runs ? 1 : 0) << "thread " << c.thread << ", step " << step;
        }
        for (const std::string& line : c.kept) EXPECT_EQ(r.Count(line), 1) << line;
        EXPECT_FALSE(exit.MayFreeWhatThreadsUse(ExitState::ThreadBit(c.thread)));
    }
}

// A render thread that never reports done goes on drawing a sprite with a font after the
// shutdown has ended: the freeing steps leave both alone (the sanitizer build reports any use of
// freed memory), and they are freed only once the thread has really stopped.
TEST(ExitStateTest, AStuckRenderThreadKeepsDrawingWithItsSpriteAndFont) {
    struct Sprite {
        std::vector<uint16_t> pixels = std::vector<uint16_t>(64 * 64, 0x1234);
    };
    struct Font {
        int height = 14;
        std::string face = "DejaVu Sans";
    };
    auto* sprite = new Sprite;
    auto* font = new Font;
    std::atomic<bool> freed{false};

    std::atomic<bool> quit{false};
    ExitRecorder r;
    ExitState exit(quit);
    auto h = RecordingHooks(r);
    h.freeResources = [&] {
        delete sprite;
        delete font;
        freed = true;
    };
    h.closeAll = [&] { freed = true; };
    exit.SetHooks(h);
    exit.SetTimeouts(Short());

    exit.MarkThreadRunning(ExitState::kRenderThread);
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> frames{0};
    std::thread render([&] {  // draws until told to stop, never marks itself done
        uint64_t sum = 0;
        while (!stop.load()) {
            for (uint16_t p : sprite->pixels) sum += p;
            sum += font->face.size() + size_t(font->height);
            frames.fetch_add(1);
        }
        EXPECT_NE(sum, 0u);
    });

    exit.RequestExit(false);
    EXPECT_EQ(exit.WaitForShutdown(), 0);
    const uint64_t atShutdown = frames.load();
    while (frames.load() < atShutdown + 20) std::this_thread::yield();  // it draws on after the shutdown
    stop = true;
    render.join();
    EXPECT_FALSE(freed.load());
    EXPECT_EQ(r.Count("trace exit: resources not freed, thread 3 may still use them"), 1);
    delete sprite;
    delete font;
}

TEST(ExitStateTest, AStepThatThrowsDoesNotStopTheSequence) {
    std::atomic<bool> quit{false};
    ExitRecorder r;
    ExitState exit(quit);
    auto h = RecordingHooks(r);
    h.stopMusic = [] { throw 5; };
    exit.SetHooks(h);
    exit.SetTimeouts(Short());
    exit.RequestExit(false);
    EXPECT_EQ(exit.WaitForShutdown(), 0);
    EXPECT_EQ(r.Count("stopNetwork"), 1);
    EXPECT_EQ(r.Count("closeAll"), 1);
}

TEST(ExitStateTest, WindowThreadGivesUpOnAStuckShutdown) {
    std::atomic<bool> quit{false};
    ExitRecorder r;
    ExitState exit(quit);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto h = RecordingHooks(r);
    h.closeAll = [released] { released.wait(); };
    exit.SetHooks(h);
    auto t = Short();
    t.finalSteps = 3;
    exit.SetTimeouts(t);
    exit.RequestExit(false);
    EXPECT_EQ(exit.WaitForShutdown(), 1);
    EXPECT_EQ(r.Count("trace Time too long to shutdown, exit forced."), 1);
    EXPECT_TRUE(exit.ThreadsAlive());
    release.set_value();  // lets the destructor join the shutdown thread
}

// The desktop's display mode comes back before any error box and on every way out: when the
// shutdown thread hangs before, inside or after its display step, the window thread's give-up
// restores the mode itself, once in all, and never waits for a restore already under way.
TEST(ExitStateTest, EveryWayOutRestoresTheDisplayModeOnceBeforeTheErrorBox) {
    struct Case {
        const char* stuckStep;
        bool restoredByWindowThread;
    };
    for (const Case& c : {Case{"shutdownUi", true}, Case{"restoreDisplayMode", false}, Case{"closeAll", false}}) {
        SCOPED_TRACE(c.stuckStep);
        std::atomic<bool> quit{false};
        ExitRecorder r;
        ExitState exit(quit);
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        const std::thread::id windowThread = std::this_thread::get_id();
        std::atomic<bool> restoredHere{false};
        auto h = RecordingHooks(r);
        const auto stuck = [&, released](const std::string& step) {
            r.Add(step);
            if (step == c.stuckStep) released.wait();
        };
        h.shutdownUi = [stuck] { stuck("shutdownUi"); };
        h.restoreDisplayMode = [&, stuck] {
            if (std::this_thread::get_id() == windowThread) restoredHere = true;
            stuck("restoreDisplayMode");
        };
        h.closeAll = [stuck] { stuck("closeAll"); };
        exit.SetHooks(h);
        auto t = Short();
        t.finalSteps = 20;
        exit.SetTimeouts(t);
        exit.SetError(1, "lost");
        exit.RequestExit(false);
        if (!c.restoredByWindowThread)
            while (r.Count(c.stuckStep) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(exit.WaitForShutdown(), 1);
        EXPECT_EQ(r.Count("restoreDisplayMode"), 1) << "before the process ends";
        EXPECT_EQ(restoredHere.load(), c.restoredByWindowThread);

        release.set_value();
        exit.RestoreDisplayMode();  // the last way out asks again: nothing more happens
        while (exit.ThreadsAlive()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::vector<std::string> calls = r.Calls();
        EXPECT_EQ(r.Count("restoreDisplayMode"), 1);
        const auto restore = std::find(calls.begin(), calls.end(), "restoreDisplayMode");
        const auto box = std::find(calls.begin(), calls.end(), "showErrorBox lost");
        ASSERT_NE(box, calls.end());
        EXPECT_LT(restore, box);
    }
}

// What the shutdown's steps hand to the window thread, and the window thread's doing of it while
// it waits for the shutdown (WaitForShutdown's `whileWaiting`).
class HandedToWindowThread {
public:
    // Hands over a restore of the display mode, recorded in `r` when the window thread does it;
    // the future is ready then.
    std::future<void> HandRestore(ExitRecorder& r) {
        auto done = std::make_shared<std::promise<void>>();
        std::future<void> answered = done->get_future();
        std::lock_guard<std::mutex> lock(mutex_);
        handed_.push_back([done, &r] {
            r.Add("restoreDisplayMode");
            done->set_value();
        });
        return answered;
    }
    // Does what was handed over so far, on the calling thread.
    void RunHanded() {
        std::vector<std::function<void()>> work;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            work.swap(handed_);
        }
        for (auto& w : work) w();
    }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> handed_;
};

// A restore that the shutdown thread hands to the window thread (the only thread that may change
// the window) is done while the window thread waits for the shutdown, and a restore that threw is
// tried again by the next way out.
TEST(ExitStateTest, TheWindowThreadDoesTheWorkHandedToItWhileItWaits) {
    std::atomic<bool> quit{false};
    ExitRecorder r;
    ExitState exit(quit);
    HandedToWindowThread window;
    std::atomic<int> attempts{0};
    auto h = RecordingHooks(r);
    h.restoreDisplayMode = [&] {
        if (attempts.fetch_add(1) == 0) throw 7;
        window.HandRestore(r).wait_for(std::chrono::seconds(2));
    };
    exit.SetHooks(h);
    auto t = Short();
    t.finalSteps = 5000;
    exit.SetTimeouts(t);
    exit.SetError(1, "lost");
    EXPECT_ANY_THROW(exit.RestoreDisplayMode());
    exit.RequestExit(false);
    EXPECT_EQ(exit.WaitForShutdown([&] { window.RunHanded(); }), 0);
    EXPECT_EQ(attempts.load(), 2);
    const std::vector<std::string> calls = r.Calls();
    const auto restore = std::find(calls.begin(), calls.end(), "restoreDisplayMode");
    const auto box = std::find(calls.begin(), calls.end(), "showErrorBox lost");
    ASSERT_NE(restore, calls.end());
    EXPECT_LT(restore, box);
}

// The window thread looks for work between long waits for the shutdown; a step that hands it work
// wakes it, so that the work is done while the step waits for it, not at the window thread's next
// look (here an hour away). The step's own bound only ends a run where the wake is not heard.
TEST(ExitStateTest, AStepThatHandsWorkToTheWindowThreadWakesItsWait) {
    std::atomic<bool> quit{false};
    ExitRecorder r;
    ExitState exit(quit);
    HandedToWindowThread handed;
    auto h = RecordingHooks(r);
    h.restoreDisplayMode = [&] {
        std::future<void> answered = handed.HandRestore(r);
        exit.WakeWindowThread();
        if (answered.wait_for(std::chrono::seconds(60)) != std::future_status::ready) r.Add("the step gave up");
    };
    exit.SetHooks(h);
    auto t = Short();
    t.finalStepMs = 3600 * 1000;
    t.finalSteps = 1;
    exit.SetTimeouts(t);
    std::atomic<bool> looked{false};
    std::promise<void> firstLook;
    const auto runHanded = [&] {
        if (!looked.exchange(true)) firstLook.set_value();
        handed.RunHanded();
    };
    // The window thread waits first, as the program's does once its loop has ended.
    std::promise<int> waited;
    std::thread window([&] { waited.set_value(exit.WaitForShutdown(runHanded)); });
    firstLook.get_future().wait();
    exit.RequestExit(false);
    std::future<int> code = waited.get_future();
    window.join();
    EXPECT_EQ(code.get(), 0) << "the wakes are not counted as looks";
    const std::vector<std::string> calls = r.Calls();
    const std::vector<std::string> expected = {"shutdownUi", "restoreDisplayMode", "stopMusic"};
    ASSERT_GE(calls.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3), expected);
}

}  // namespace
