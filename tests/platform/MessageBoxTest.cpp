// The system message boxes: their text laid out for the screen the box is on (the system's box
// does not wrap, and a line wider than the screen runs off it), the game's code page handed to SDL
// as UTF-8, a command to copy kept whole on a line of its own, and a box asked for on another
// thread shown on the window thread while that thread waits for the answer.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ControlEscape.h"
#include "platform/MessageBoxText.h"
#include "platform/Platform.h"
#include "platform/SessionEnd.h"
#include "platform/TraceLog.h"
#include "platform/WindowCalls.h"
#include "platform/WindowThread.h"
#include "tests/OwnProgramChild.h"
#include "tests/Prerequisites.h"
#include "tests/platform/MessageBoxRecorder.h"
#include "tests/platform/PrivateXServer.h"

namespace {

namespace pt = qyx::platform;

// Characters of a UTF-8 line.
size_t Characters(const std::string& utf8) {
    size_t n = 0;
    for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

TEST(MessageBoxText, LinesBreakAtSpacesWithinTheWidth) {
    struct Case {
        const char* text;
        size_t width;
        const char* wrapped;
    };
    const std::vector<Case> cases = {
        {"short enough", 20, "short enough"},
        {"the quick brown fox jumps over the lazy dog", 15, "the quick brown\nfox jumps over\nthe lazy dog"},
        {"exactly ten", 11, "exactly ten"},
        {"one two\nthree four five", 9, "one two\nthree\nfour five"},
        {"kept\n\nparagraphs", 20, "kept\n\nparagraphs"},
        // A word longer than a line: cut after its last '/' inside the line, else at the width.
        {"in /home/player/games/Morvane now", 16, "in\n/home/player/\ngames/Morvane\nnow"},
        {"abcdefghijklmnopqrstuvwxyz", 10, "abcdefghij\nklmnopqrst\nuvwxyz"},
        {"", 10, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pt::WrapBoxText(c.text, c.width), c.wrapped);
    }
}

// A command wider than the box breaks only at the spaces between its shell words (never inside
// quotes, never at an escaped space), each line but the last ending in a backslash; a word wider
// than a line is cut inside its quotes. Pasted into a shell, the lines run the same words as the
// command on one line.
TEST(MessageBoxText, ACommandBreaksBetweenShellWordsAndStaysOneCommand) {
    struct Case {
        std::string command;
        size_t width;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"printf '[%s]' short", 40, {"printf '[%s]' short"}},
        {"printf '[%s]' 'a folder with spaces' && printf '[%s]' ./morvane 'Main'",
         30,
         {"printf '[%s]' \\", "'a folder with spaces' && \\", "printf '[%s]' ./morvane \\", "'Main'"}},
        {"printf '[%s]' 'it'\\''s here' a\\ b c", 18, {"printf '[%s]' \\", "'it'\\''s here' \\", "a\\ b c"}},
        {"printf '[%s]' 'a word longer than the line' x",
         12,
         {"printf \\", "'[%s]' \\", "'a word l'\\", "'onger th'\\", "'an the l'\\", "'ine' x"}},
        // A path longer than a line: cut inside its quotes, after a '/' where it can be.
        {"printf '[%s]' '/home/player/games/Jeux de Zo\xC3\xAB/Morvane' ./morvane",
         22,
         {"printf '[%s]' \\", "'/home/player/'\\", "'games/Jeux de Zo\xC3\xAB/'\\", "'Morvane' ./morvane"}},
        {"printf '[%s]' 'it'\\''s a long name of a folder'",
         14,
         {"printf \\", "'[%s]' \\", "'it'\\''s a '\\", "'long name '\\", "'of a folde'\\", "'r'"}},
        {"printf '[%s]' '\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9' z",
         18,
         {"printf '[%s]' \\", "'\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9' z"}},
    };
    const auto run = [](const std::string& script) {
        std::string out;
        if (FILE* shell = ::popen(("sh -c " + qyx::platform::ShellWord(script)).c_str(), "r")) {
            char buffer[256];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, shell)) > 0;) out.append(buffer, n);
            ::pclose(shell);
        }
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const std::string broken = pt::BreakCommand(c.command, c.width);
        std::string expected;
        for (const std::string& line : c.lines) expected += (expected.empty() ? "" : "\n") + line;
        EXPECT_EQ(broken, expected);
        for (size_t start = 0; start <= broken.size();) {
            const size_t end = std::min(broken.find('\n', start), broken.size());
            EXPECT_LE(Characters(broken.substr(start, end - start)), c.width);
            start = end + 1;
        }
        EXPECT_EQ(run(broken), run(c.command));
        EXPECT_NE(run(c.command), "");
    }
}

// The box's text and title as they reach SDL, read from the box's trace line (control characters
// are escaped there: a line break is "\x0a").
class MessageBoxes : public MessageBoxRecorder {
protected:
    void TearDown() override {
        SDL_ResetHint(SDL_HINT_DISPLAY_USABLE_BOUNDS);
        MessageBoxRecorder::TearDown();
    }

    // The lines of the one box traced, after its title.
    std::vector<std::string> BoxLines(const std::string& title) {
        const std::vector<std::string> boxes = Boxes();
        EXPECT_EQ(boxes.size(), 1u);
        if (boxes.size() != 1) return {};
        const std::string head = "message box \"" + title + "\": ";
        EXPECT_EQ(boxes[0].rfind(head, 0), 0u) << boxes[0];
        std::vector<std::string> lines;
        const std::string text = boxes[0].substr(head.size());
        for (size_t start = 0;;) {
            const size_t end = text.find("\\x0a", start);
            lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 4;
        }
        return lines;
    }
};

// The game's text in its code page reaches SDL in UTF-8, title, text and buttons alike; the
// command, the system's own text, passes byte for byte. The dummy video driver has no boxes: the
// call answers -1 at once.
TEST_F(MessageBoxes, TheGameTextReachesTheBoxInUtf8AndTheCommandByteForByte) {
    pt::MessageBoxRequest box;
    box.title = "R\xE9glages";
    box.text =
        "Pr\xE9"
        "f\xE9rences: le gar\xE7on, l'\x9C"
        "uf, 5 \x80, l\x92heure";
    box.command = "cd '/home/Zo\xC3\xAB/jeu' && ./morvane";
    box.buttons = {{1,
                    "R\xE9"
                    "essayer",
                    true, false},
                   {0, "Annuler", false, true}};
    EXPECT_EQ(pt::ShowMessageBox(box), -1);
    EXPECT_EQ(
        BoxLines("R\xC3\xA9glages"),
        (std::vector<std::string>{"Pr\xC3\xA9"
                                  "f\xC3\xA9rences: le gar\xC3\xA7on, l'\xC5\x93uf, 5 \xE2\x82\xAC, l\xE2\x80\x99heure",
                                  "cd '/home/Zo\xC3\xAB/jeu' && ./morvane"}));
}

// On a screen 1024 or 1280 pixels wide, every line of a long text fits it even at 7 pixels a
// character (the width of the system box's 12-pixel font, with room to spare), and uses more than
// half of it (the wider screen the longer lines); the command follows on lines of its own, broken
// only between shell words where it is wider than the box, and comes back whole when its lines are
// joined as the shell joins them.
TEST_F(MessageBoxes, TheTextIsWrappedToTheScreenAndTheCommandBrokenBetweenItsWords) {
    std::string text = "You have no permission to write the game folder: the update cannot be installed.\n";
    for (int i = 0; i < 6; ++i) text += "/home/player/games/Morvane can be written by owner and the group games, ";
    text += "not by player; to update it, run as owner:";
    const std::string folder = "/home/player/" + std::string(50, 'g') + "/Morvane Zo\xC3\xAB";
    const std::string command = "cd '" + folder + "' && ./morvane --qyx-apply-patch 'Main server'";
    std::vector<size_t> widestOfScreen;
    for (const int screen : {1024, 1280}) {
        SCOPED_TRACE(screen);
        ForgetBoxes();
        const std::string bounds = "0,0," + std::to_string(screen) + ",700";
        SDL_SetHint(SDL_HINT_DISPLAY_USABLE_BOUNDS, bounds.c_str());
        pt::MessageBoxRequest box;
        box.title = "Morvane";
        box.text = text;
        box.command = command;
        box.parent = pt::GetPlatformWindow();
        pt::ShowMessageBox(box);
        const std::vector<std::string> lines = BoxLines("Morvane");
        size_t first = 0;
        while (first < lines.size() && lines[first].rfind("cd '", 0) != 0) ++first;
        ASSERT_GT(first, 3u);
        ASSERT_LT(first, lines.size());
        size_t widest = 0;
        std::string joined;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(Characters(lines[i]) * 7, static_cast<size_t>(screen)) << lines[i];
            if (i >= first) continue;
            widest = std::max(widest, Characters(lines[i]));
            joined += (i == 0 ? "" : i == 1 ? "\n" : " ") + lines[i];
        }
        EXPECT_GT(widest * 7 * 2, static_cast<size_t>(screen));
        widestOfScreen.push_back(widest);
        EXPECT_EQ(joined, text) << "only spaces became line breaks";
        std::string pasted;
        for (size_t i = first; i < lines.size(); ++i) {
            const bool goesOn = i + 1 < lines.size();
            EXPECT_EQ(lines[i].ends_with(" \\"), goesOn) << lines[i];
            pasted += goesOn ? lines[i].substr(0, lines[i].size() - 2) + " " : lines[i];
        }
        EXPECT_EQ(pasted, command);
    }
    ASSERT_EQ(widestOfScreen.size(), 2u);
    EXPECT_GT(widestOfScreen[1], widestOfScreen[0]) << "the wider screen takes longer lines";
}

// A box asked for on another thread is shown on the window thread, with its next events, and the
// asking thread waits for the answer. A box still waiting for its turn when the asker gives it up
// is never shown.
TEST_F(MessageBoxes, ABoxOfAnotherThreadIsShownOnTheWindowThreadOrDroppedBeforeItsTurn) {
    std::atomic<int> answer{0};
    std::atomic<bool> handed{false};
    std::thread asker([&] {
        pt::MessageBoxRequest box;
        box.title = "Morvane";
        box.text = "The sound could not start.";
        int chosen = 7;
        handed = pt::RunOnWindowThreadAndWait([&] { chosen = pt::ShowMessageBox(box); }, nullptr);
        answer = chosen;
    });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (answer.load() == 0 && std::chrono::steady_clock::now() < giveUp) {
        SDL_Event event;
        SDL_WaitEventTimeout(&event, 20);
    }
    asker.join();
    EXPECT_TRUE(handed.load());
    EXPECT_EQ(answer.load(), -1) << "the dummy driver's answer, handed back";
    EXPECT_EQ(BoxLines("Morvane"), std::vector<std::string>{"The sound could not start."});
    EXPECT_EQ(OnWindowThread(), std::vector<bool>{true});

    std::atomic<bool> leaving{false};
    bool shown = false;
    std::thread dropped(
        [&] { EXPECT_FALSE(pt::RunOnWindowThreadAndWait([&] { shown = true; }, [&] { return leaving.load(); })); });
    leaving = true;  // the window thread takes no events meanwhile
    dropped.join();
    for (int i = 0; i < 5; ++i) {
        SDL_Event event;
        SDL_WaitEventTimeout(&event, 10);
    }
    EXPECT_FALSE(shown);
}

// A box given up while it waits for its turn is not shown when the window thread then takes it
// before the asker has looked again (the program leaving while the sound question waits).
TEST_F(MessageBoxes, ABoxGivenUpIsNotShownWhenTheWindowThreadTakesItAfterwards) {
    std::atomic<bool> asked{false}, leaving{false}, shown{false}, done{false};
    std::thread asker([&] {
        const bool ran = pt::RunOnWindowThreadAndWait([&] { shown = true; },
                                                      [&] {
                                                          asked = true;
                                                          return leaving.load();
                                                      });
        EXPECT_FALSE(ran);
        done = true;
    });
    while (!asked.load()) std::this_thread::yield();
    leaving = true;  // and the window thread takes the handed work at once
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done.load() && std::chrono::steady_clock::now() < giveUp) {
        SDL_Event event;
        SDL_WaitEventTimeout(&event, 1);
    }
    asker.join();
    EXPECT_FALSE(shown.load());
}

// A real box on an X server of the test's own, in a child process: a termination signal that comes
// while the box waits for the player ends the wait (the box unanswered, -1; a box still waiting a
// minute later fails the test), and stays pending for the window thread's loop, which runs the
// program's exit.
constexpr int kLeftOnTheSignal = 41;
constexpr int kAnsweredOrKept = 42;

void ShowABoxUntilASignalComes() {
    if (!pt::InstallExitSignalHandlers()) ::_exit(2);
    pt::PlatformConfig config;
    config.width = 64;
    config.height = 48;
    config.vsync = false;
    if (!pt::StartSdlOnWindow(config)) ::_exit(3);
    std::atomic<bool> shown{false};
    pt::SetTraceSink([&shown](const std::string& line) {
        if (line.rfind("message box ", 0) == 0) shown = true;
    });
    std::thread signaller([&shown] {
        while (!shown.load()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(700));  // the box is drawn meanwhile
        ::kill(::getpid(), SIGTERM);
        std::this_thread::sleep_for(std::chrono::seconds(60));
        ::_exit(kAnsweredOrKept);  // the box still waits
    });
    signaller.detach();
    pt::MessageBoxRequest box;
    box.title = "Morvane";
    box.text = "The sound could not start.";
    box.buttons = {{1, "Retry", true, false}, {0, "Cancel", false, true}};
    box.parent = pt::GetPlatformWindow();
    const int chosen = pt::ShowMessageBox(box);
    ::_exit(chosen == -1 && pt::TakeExitSignal() == SIGTERM ? kLeftOnTheSignal : kAnsweredOrKept);
}

// The child: this program started afresh on the test's display (threads that other tests left in
// the test process may hold locks a plain fork would keep held in the child). Skipped in every
// other run.
constexpr const char* kBoxSignalProbe = "MORVANE_BOX_SIGNAL_PROBE";
TEST(MessageBoxOnTheScreenProbe, ShowsABoxUntilASignalComes) {
    if (!std::getenv(kBoxSignalProbe)) GTEST_SKIP() << "only run as the child of the box's signal test";
    ShowABoxUntilASignalComes();
}

TEST(MessageBoxOnTheScreen, ATerminationSignalEndsTheWaitAndStaysForTheLoop) {
    PrivateXServer server;
    MORVANE_REQUIRE_PREREQUISITE(server.Display() >= 0, "no Xvfb");
    morvane_test::OwnProgramChild child;
    ASSERT_TRUE(child.StartKeepingOutput("MessageBoxOnTheScreenProbe.ShowsABoxUntilASignalComes",
                                         {{"DISPLAY", ":" + std::to_string(server.Display())},
                                          {"SDL_VIDEO_DRIVER", "x11"},
                                          {"SDL_RENDER_DRIVER", "software"},
                                          {kBoxSignalProbe, "1"}}));
    const int status = child.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kLeftOnTheSignal) << "status " << status << "\n"
                                                                              << child.Output();
}

}  // namespace
