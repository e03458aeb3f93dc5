// The program's message boxes asked for on threads other than the window thread. SDL shows boxes on
// its main thread only: each box is handed to the window thread, which shows it from its event loop
// (or, once the loop has ended, while it waits for the shutdown thread), and the asking thread
// waits for the player's answer.
#include <string>

#include "app/wiring/Wiring.h"
#include "core/LocalizedTextTable.h"
#include "core/ProcessState.h"
#include "platform/SessionEnd.h"
#include "platform/WindowCalls.h"
#include "platform/WindowThread.h"

namespace startup {

namespace pt = qyx::platform;

namespace {
constexpr int kSoundFailedTitle = 504;
constexpr int kSoundFailedText = 503;
constexpr int kRetry = 1;
}  // namespace

void ShowExitErrorBox(const std::string& message) {
    pt::MessageBoxRequest box;
    box.title = kWindowTitle;
    box.text = message;
    // The quit flag is up by now: only a display gone lets the box go unshown.
    pt::RunOnWindowThreadAndWait([&box] { pt::ShowMessageBox(box); }, [] { return pt::IsDisplayLost(); });
}

SoundQuestionAnswer AskRetrySound() {
    pt::MessageBoxRequest box;
    box.kind = pt::MessageBoxRequest::Kind::kWarning;
    box.title = LocalizedTextTable::Get(kSoundFailedTitle);
    box.text = LocalizedTextTable::Get(kSoundFailedText);
    box.buttons = {{kRetry, "Retry", true, false}, {0, "Cancel", false, true}};
    int chosen = -1;
    bool left = false;
    // A program that leaves before the box is up asks no more. A box left unanswered is told from
    // a Cancel on the window thread, as it returns: the signal it was left on is still waiting
    // there to be taken.
    const bool asked = pt::RunOnWindowThreadAndWait(
        [&] {
            chosen = pt::ShowMessageBox(box);
            left = chosen == -1 && (pt::ExitSignalPending() || pt::IsDisplayLost());
        },
        [] { return g_boQuitApp.load() || pt::IsDisplayLost(); });
    if (left || (!asked && (g_boQuitApp.load() || pt::IsDisplayLost()))) return SoundQuestionAnswer::kProgramLeaving;
    return chosen == kRetry ? SoundQuestionAnswer::kRetry : SoundQuestionAnswer::kWithoutSound;
}

}  // namespace startup
