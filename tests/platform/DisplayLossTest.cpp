// The X server goes away under a running window while another thread keeps posting events (each
// post wakes the window thread through a second connection): the process ends through the
// program's exit on the window thread, or the window thread sees the loss between two calls; no
// thread goes back into a failed call, so nothing faults and no other exit code comes out.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/Platform.h"
#include "platform/SessionEnd.h"
#include "tests/Prerequisites.h"
#include "tests/OwnProgramChild.h"
#include "tests/platform/PrivateXServer.h"

using namespace qyx::platform;

namespace {

constexpr int kLeftThroughTheExit = 41;  // the window thread met the broken connection
constexpr int kSawTheLoss = 42;          // the window thread saw the flag between two calls
constexpr int kForced = 43;
constexpr int kNeverNoticed = 44;

// The program's exit takes its time (logout, saves, the threads' ends): other threads run meanwhile.
void Leave() {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ::_exit(kLeftThroughTheExit);
}
int ForcedCode() { return kForced; }

// A process-wide object of the child: an exit() anywhere (the X library's own ending after a
// handler that returned) destroys it, and the child then ends with its own code.
constexpr int kStaticsDestroyed = 45;
struct ExitWatch {
    ~ExitWatch() { ::_exit(kStaticsDestroyed); }
};

// The child's whole run: a window, a thread that posts without pause, the X server killed, and the
// window thread's loop.
void RunUntilTheDisplayGoes(pid_t server) {
    static ExitWatch watch;
    PlatformConfig config;
    config.width = 64;
    config.height = 48;
    config.vsync = false;
    if (!StartSdlOnWindow(config)) ::_exit(2);
    if (!InstallDisplayLostHandler(&Leave, &ForcedCode)) ::_exit(3);
    std::atomic<bool> run{true};
    // Posts straight through SDL, as a thread that was already past the program's own check when
    // the connection broke.
    const uint32_t type = SDL_RegisterEvents(1);
    std::vector<std::thread> posters;
    for (int i = 0; i < 3; ++i)
        posters.emplace_back([&] {
            SDL_Event e{};
            e.type = type;
            while (run.load()) {
                SDL_PushEvent(&e);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::kill(server, SIGKILL);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    SDL_Event event;
    while (std::chrono::steady_clock::now() < end) {
        if (IsDisplayLost()) ::_exit(kSawTheLoss);
        SDL_WaitEventTimeout(&event, 10);
    }
    ::_exit(kNeverNoticed);
}

bool EndedThroughTheProgramsExit(int status) {
    return WIFEXITED(status) && (WEXITSTATUS(status) == kLeftThroughTheExit || WEXITSTATUS(status) == kSawTheLoss);
}

// The child of these tests: this program started afresh on the display it is given (threads that
// other tests left in the test process may hold locks a plain fork would keep held in the child),
// running until the display goes (its value the X server's process) or until its window is
// destroyed ("window"). Skipped in every other run.
constexpr const char* kDisplayLossProbe = "MORVANE_DISPLAY_LOSS_PROBE";

void RunUntilTheWindowIsDestroyed();

TEST(DisplayLossProbe, RunsAsTold) {
    const char* what = std::getenv(kDisplayLossProbe);
    if (!what) GTEST_SKIP() << "only run as the child of the display loss tests";
    if (std::string(what) == "window") RunUntilTheWindowIsDestroyed();
    RunUntilTheDisplayGoes(static_cast<pid_t>(std::atoi(what)));
}

// Runs the probe on `display` as `what` says; its wait status, with what it printed.
int RunDisplayLossProbe(int display, const std::string& what, std::string& printed) {
    morvane_test::OwnProgramChild child;
    if (!child.StartKeepingOutput("DisplayLossProbe.RunsAsTold", {{"DISPLAY", ":" + std::to_string(display)},
                                                                  {"SDL_VIDEO_DRIVER", "x11"},
                                                                  {"SDL_RENDER_DRIVER", "software"},
                                                                  {kDisplayLossProbe, what}}))
        return -2;
    const int status = child.Wait();
    printed = child.Output();
    return status;
}

TEST(DisplayLoss, TheProcessLeavesThroughItsExitWhateverThreadMeetsTheBrokenConnection) {
    for (int round = 0; round < 4; ++round) {
        PrivateXServer server;
        MORVANE_REQUIRE_PREREQUISITE(server.Display() >= 0, "no Xvfb");
        std::string printed;
        const int status = RunDisplayLossProbe(server.Display(), std::to_string(server.Pid()), printed);
        EXPECT_TRUE(EndedThroughTheProgramsExit(status)) << "round " << round << ", status " << status << "\n"
                                                         << printed;
    }
}

// A window destroyed from outside (no window manager; a tool acting on it): every later request on
// it fails. The X library's own handler of failed requests would end the process with exit() from
// inside the failed call; the program instead learns that the window is gone and leaves by itself.
constexpr int kSawTheWindowGone = 46;
constexpr int kNoWindowId = 47;

void RunUntilTheWindowIsDestroyed() {
    static ExitWatch watch;
    PlatformConfig config;
    config.width = 64;
    config.height = 48;
    config.vsync = false;
    if (!StartSdlOnWindow(config)) ::_exit(2);
    if (!InstallDisplayLostHandler(&Leave, &ForcedCode)) ::_exit(3);
    SDL_Window* window = GetPlatformWindow();
    const auto id = SDL_GetNumberProperty(SDL_GetWindowProperties(window), SDL_PROP_WINDOW_X11_WINDOW_NUMBER, 0);
    if (id == 0) ::_exit(kNoWindowId);
    const std::string destroy = "xdotool windowclose " + std::to_string(id) + " >/dev/null 2>&1";
    if (std::system(destroy.c_str()) != 0) ::_exit(4);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    SDL_Event event;
    for (int i = 0; std::chrono::steady_clock::now() < end; ++i) {
        if (IsWindowGone()) ::_exit(kSawTheWindowGone);
        // Requests on the window, as the running program makes them.
        SDL_SetWindowTitle(window, i % 2 ? "a" : "b");
        SDL_WaitEventTimeout(&event, 10);
    }
    ::_exit(kNeverNoticed);
}

TEST(DisplayLoss, AWindowDestroyedFromOutsideIsNoticedAndNothingEndsTheProcessMeanwhile) {
    MORVANE_REQUIRE_PREREQUISITE(std::system("command -v xdotool >/dev/null 2>&1") == 0, "no xdotool");
    PrivateXServer server;
    MORVANE_REQUIRE_PREREQUISITE(server.Display() >= 0, "no Xvfb");
    std::string printed;
    const int status = RunDisplayLossProbe(server.Display(), "window", printed);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kSawTheWindowGone) << "status " << status << "\n"
                                                                               << printed;
}

}  // namespace
