// The window, clipboard, cursor and message box calls of the platform: on the window thread they do their work;
// called on any other thread they stop a debug build with the call's name (the rule SDL sets for
// its video functions), so that a call that should have been handed over cannot go unnoticed.
#include "platform/WindowCalls.h"

#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <functional>
#include <string>
#include <thread>

#include "platform/Clipboard.h"
#include "platform/Platform.h"
#include "platform/WindowThread.h"

namespace {

namespace pt = qyx::platform;

class WindowCalls : public ::testing::Test {
protected:
    void SetUp() override {
        pt::PlatformConfig config;
        config.dummyDrivers = true;
        config.width = 32;
        config.height = 24;
        ASSERT_TRUE(pt::StartSdlOnWindow(config)) << pt::GetPlatformError();
    }
    void TearDown() override { pt::StopPlatform(); }
};

// Each call with the name its stop gives.
struct Call {
    const char* what;
    std::function<void()> call;
};
std::vector<Call> EveryCall() {
    return {
        {"the window's creation", [] { pt::DestroyProgramWindow(pt::CreateProgramWindow("w", 40, 30)); }},
        {"the window's end", [] { pt::DestroyProgramWindow(nullptr); }},
        {"the work area",
         [] {
             SDL_Rect r;
             pt::ReadWorkArea(r);
         }},
        {"the window mode", [] { pt::PlaceWindow(pt::GetPlatformWindow(), {}); }},
        {"the window's fullscreen mode", [] { pt::LeaveExclusiveFullscreen(pt::GetPlatformWindow()); }},
        {"the clipboard's text", [] { pt::ReadClipboardText(); }},
        {"the system cursor", [] { pt::HideSystemCursor(); }},
        // The dummy video driver shows no box: the call answers at once.
        {"a message box", [] { pt::ShowMessageBox({}); }},
    };
}

TEST_F(WindowCalls, OnTheWindowThreadEveryCallDoesItsWork) {
    ASSERT_TRUE(pt::OnWindowThread());
    for (const Call& c : EveryCall()) {
        SCOPED_TRACE(c.what);
        c.call();
    }
    SDL_Window* window = pt::CreateProgramWindow("Morvane", 64, 48);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    EXPECT_TRUE(SDL_TextInputActive(window)) << "text input starts with the window";
    pt::WindowPlacement placement;
    placement.width = 80;
    placement.height = 60;
    placement.resizable = false;
    pt::PlaceWindow(window, placement);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 80);
    EXPECT_EQ(h, 60);
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE, 0u);
    EXPECT_FALSE(pt::LeaveExclusiveFullscreen(window)) << "a window is no fullscreen mode to leave";
    pt::DestroyProgramWindow(window);
    ASSERT_TRUE(pt::CopyTextToClipboard("pasted line"));
    EXPECT_EQ(pt::ReadClipboardText(), "pasted line");
}

// The program's texts are the game's code page; the window system and other programs read UTF-8.
// The window's title and text copied out leave in UTF-8, and the clipboard's text comes back as
// the system gives it (the paste converts it, app/WindowProc.cpp).
TEST_F(WindowCalls, TitleAndCopiedTextLeaveInUtf8) {
    struct Case {
        const char* what;
        std::string codePage, utf8;
    };
    const Case cases[] = {
        {"plain", "Morvane - 64bits", "Morvane - 64bits"},
        {"accents, ligature, euro, apostrophe",
         "R\xE9glages \xE7"
         "a c\x9Cur 5 \x80 l\x92"
         "arc",
         "R\xC3\xA9glages \xC3\xA7"
         "a c\xC5\x93ur 5 \xE2\x82\xAC l\xE2\x80\x99"
         "arc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Window* window = pt::CreateProgramWindow(c.codePage, 64, 48);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        EXPECT_EQ(std::string(SDL_GetWindowTitle(window)), c.utf8);
        pt::DestroyProgramWindow(window);

        ASSERT_TRUE(pt::CopyTextToClipboard(c.codePage));
        char* clip = SDL_GetClipboardText();
        EXPECT_EQ(std::string(clip ? clip : ""), c.utf8);
        SDL_free(clip);
        EXPECT_EQ(pt::ReadClipboardText(), c.utf8);
    }
}

// Any other thread: the debug build stops at the call, naming it; a build without assertions lets
// it through (as SDL would, with whatever the platform then does).
TEST_F(WindowCalls, OnAnyOtherThreadEveryCallStopsTheDebugBuild) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are off in this build";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Call& c : EveryCall()) {
        SCOPED_TRACE(c.what);
        EXPECT_DEATH(
            {
                std::thread other(c.call);
                other.join();
            },
            std::string(c.what) + " called off the window thread");
    }
#endif
}

}  // namespace
