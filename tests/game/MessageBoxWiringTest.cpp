// The program's message boxes of other threads: the exit's error box from the shutdown thread and
// the sound's Retry/Cancel question from the loader thread are shown on the window thread (SDL
// shows boxes there only), and the asking thread waits for the answer. Here the test's thread is
// the window thread, pumping its events as the program's loop and its wait for the shutdown do;
// the boxes SDL is handed are read from their trace lines (the dummy video driver shows none).
#include <gtest/gtest.h>

#include <SDL3/SDL.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/wiring/Wiring.h"
#include "core/ExitState.h"
#include "core/LocalizedTextTable.h"
#include "core/ProcessState.h"
#include "platform/Platform.h"
#include "platform/SessionEnd.h"
#include "platform/TraceLog.h"
#include "platform/WindowThread.h"
#include "tests/platform/MessageBoxRecorder.h"

namespace {

namespace pt = qyx::platform;
using Answer = startup::SoundQuestionAnswer;

class MessageBoxWiring : public MessageBoxRecorder {
protected:
    void TearDown() override {
        MessageBoxRecorder::TearDown();
        LocalizedTextTable::Instance().LoadFromText("{}", 0);
        g_boQuitApp = false;
    }

    // The window thread's events until `done`, bounded.
    static void PumpUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            SDL_Event event;
            SDL_WaitEventTimeout(&event, 20);
        }
    }
};

// An exit with error 1: the shutdown thread's step 10 hands the box to the window thread, which
// shows it while it waits for the shutdown (as FinishRun's wait does), and the shutdown goes on
// once the box is closed.
TEST_F(MessageBoxWiring, TheExitErrorBoxIsShownOnTheWindowThread) {
    std::atomic<bool> quit{false};
    ExitState exit(quit);
    ExitState::Hooks hooks;
    hooks.showErrorBox = &startup::ShowExitErrorBox;
    std::atomic<bool> closedAfterTheBox{false};
    hooks.closeAll = [&] { closedAfterTheBox = !Boxes().empty(); };
    exit.SetHooks(hooks);
    ExitState::Timeouts timeouts;
    timeouts.threadFlagStepMs = 1;
    timeouts.threadFlagSteps = 1;
    timeouts.finalStepMs = 20;
    timeouts.finalSteps = 1000;
    exit.SetTimeouts(timeouts);
    exit.SetError(1,
                  "Connexion perdue avec le serveur \x96 r\xE9"
                  "essayez.");
    exit.RequestExit(false);
    EXPECT_EQ(exit.WaitForShutdown([] { SDL_PumpEvents(); }), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{
                           "message box \"Morvane\": Connexion perdue avec le serveur \xE2\x80\x93 r\xC3\xA9"
                           "essayez."});
    EXPECT_EQ(OnWindowThread(), std::vector<bool>{true});
    EXPECT_TRUE(closedAfterTheBox.load());
}

// The sound did not start: the loader's question comes from the language file (UTF-8, read into
// the game's code page) and reaches the box in UTF-8 on the window thread; with no box to show,
// the answer is Cancel. A question still waiting for the window thread when the program leaves is
// never shown.
TEST_F(MessageBoxWiring, TheSoundQuestionIsAskedOnTheWindowThreadInItsOwnLetters) {
    ASSERT_TRUE(LocalizedTextTable::Instance().LoadFromText(
        R"({"en": {"503": "Le son n’a pas démarré : réessayer ? Garçon, œuvre, 5 €.", "504": "Problème de son"}})", 0));
    std::atomic<int> answer{-1};
    std::thread loader([&] { answer = static_cast<int>(startup::AskRetrySound()); });
    PumpUntil([&] { return answer.load() != -1; });
    loader.join();
    EXPECT_EQ(answer.load(), static_cast<int>(Answer::kWithoutSound)) << "Cancel";
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{
                  "message box \"Problème de son\": Le son n’a pas démarré : réessayer ? Garçon, œuvre, 5 €."});
    EXPECT_EQ(OnWindowThread(), std::vector<bool>{true});

    std::atomic<int> asked{-1};
    std::thread leaving([&] {
        g_boQuitApp = true;  // the program leaves before the window thread takes its events
        asked = static_cast<int>(startup::AskRetrySound());
    });
    leaving.join();
    for (int i = 0; i < 5; ++i) {
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    EXPECT_EQ(asked.load(), static_cast<int>(Answer::kProgramLeaving)) << "the loading stops";
    EXPECT_EQ(Boxes().size(), 1u) << "no second box";
}

// A termination signal while the question waits leaves its box unanswered: the loader hears that
// the program is leaving (and stops loading), not a Cancel that would go on without sound.
TEST_F(MessageBoxWiring, ASoundQuestionLeftOnASignalSaysTheProgramIsLeaving) {
    struct sigaction saved[3]{};
    const int signals[3] = {SIGINT, SIGTERM, SIGHUP};
    for (int i = 0; i < 3; ++i) sigaction(signals[i], nullptr, &saved[i]);
    ASSERT_TRUE(pt::InstallExitSignalHandlers());
    pt::TakeExitSignal();
    std::atomic<int> answer{-1};
    std::thread loader([&] { answer = static_cast<int>(startup::AskRetrySound()); });
    // The signal comes while the question waits for its turn on the window thread.
    ::raise(SIGTERM);
    PumpUntil([&] { return answer.load() != -1; });
    loader.join();
    EXPECT_EQ(answer.load(), static_cast<int>(Answer::kProgramLeaving));
    EXPECT_EQ(Boxes().size(), 1u) << "the question reached its box";
    EXPECT_NE(pt::TakeExitSignal(), 0) << "the signal is left for the window thread's loop";
    for (int i = 0; i < 3; ++i) sigaction(signals[i], &saved[i], nullptr);
}

}  // namespace
