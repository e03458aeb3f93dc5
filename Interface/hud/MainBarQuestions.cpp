#include "Interface/hud/MainBarQuestions.h"

#include <mutex>
#include <utility>

#include "Interface/hud/MainBarShared.h"
#include "Network/Comm.h"
#include "core/KWTimerUtils.h"
#include "core/LocalizedTextTable.h"
#include "core/WindowEvents.h"
#include "platform/WindowMessages.h"
#include "ui/UiState.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/WindowSounds.h"

namespace {

constexpr uint32_t kQuestionRefusalColour = 0x0000FF;
constexpr int kQuitText = 926, kQuitYesText = 927, kQuitNoText = 928;
constexpr int kServerQuestionText = 1342, kQuestionLogText = 1343;
constexpr uint16_t kLogout = 20, kQuestionAccept = 47, kGuildInfo = 126;
constexpr uint32_t kQuestionFollowUpMs = 100, kLogoutDelayMs = 10;

// The quit sound, made once and kept.
WindowSound g_quitSound{"Equip"};

}  // namespace

MainBarQuestions::MainBarQuestions(BoxUi& bar) : bar_(bar) {}

MainBarQuestions::~MainBarQuestions() = default;

void MainBarQuestions::AskExit(BoxUi* owner) {
    const MainBarHooks hooks = MainBarHooksNow();
    if (hooks.mandatoryPromptOpen && hooks.mandatoryPromptOpen()) return;
    CriticalSectionLock hold(InterfaceUiLock());
    if (hooks.openConfirm)
        hooks.openConfirm(owner, LocalizedTextTable::Get(kQuitText), kQuitYesText, kQuitNoText, kQuitConfirm);
}

void MainBarQuestions::AskExitFromButton() {
    const MainBarHooks hooks = MainBarHooksNow();
    if (hooks.openConfirm)
        hooks.openConfirm(&bar_, LocalizedTextTable::Get(kQuitText), kQuitYesText, kQuitNoText, kQuitConfirm);
}

void MainBarQuestions::OnConfirmResult(bool yes, int mode) {
    if (!yes) return;
    if (mode == kServerQuestion) {
        AcceptServerQuestion();
        return;
    }
    if (mode != kQuitConfirm) return;
    g_quitSound.Play(0);
    // The logout leaves a moment after the sound; the clicking thread does not wait for it.
    RunLater(kLogoutDelayMs, [] {
        MainBarSendIdOnly(kLogout);
        const MainBarHooks hooks = MainBarHooksNow();
        const bool recent = hooks.receivingRecently ? hooks.receivingRecently() : Comm::Get().IsReceivingRecently();
        if (recent) return;
        if (hooks.postClose)
            hooks.postClose(kQuitMarker);
        else
            qyx::platform::PostWindowMessage(kMsgClose, kQuitMarker);
    });
}

void MainBarQuestions::AcceptServerQuestion() {
    MainBarSendIdOnly(kQuestionAccept);
    RunLater(kQuestionFollowUpMs, [] { MainBarSendIdOnly(kGuildInfo); });
}

void MainBarQuestions::AskServerQuestion() {
    CriticalSectionLock hold(InterfaceUiLock());
    MainBarLogLine(LocalizedTextTable::Get(kQuestionLogText), kQuestionRefusalColour, Notices::Style::kLogOnly);
    const MainBarHooks hooks = MainBarHooksNow();
    if (hooks.openConfirm)
        hooks.openConfirm(&bar_, LocalizedTextTable::Get(kServerQuestionText), kQuitYesText, kQuitNoText,
                          kServerQuestion);
}

void MainBarQuestions::RunLater(uint32_t delayMs, std::function<void()> action) {
    const MainBarHooks hooks = MainBarHooksNow();
    if (hooks.runLater) {
        hooks.runLater(delayMs, std::move(action));
        return;
    }
    // The timer's callbacks run under its lock, and an answer clicked on the confirmation box
    // arrives here with the UI lock held by the root: from there the timer is armed under the UI
    // lock (UI lock, then timer lock). A later step therefore takes nothing of the UI, only the
    // connection's locks and the window message; one that took the UI lock would close a cycle
    // with the clicking thread. The UI lock taken here guards the timer's making and the slot only.
    KWTimerUtils* timer = nullptr;
    int slot = 0;
    {
        CriticalSectionLock hold(InterfaceUiLock());
        if (!timer_) timer_ = std::make_unique<KWTimerUtils>();
        slot = nextTimerSlot_;
        nextTimerSlot_ = nextTimerSlot_ % KWTimerUtils::kSlots + 1;
        timer = timer_.get();
    }
    timer->SetTimer(
        slot, int(delayMs),
        [timer, action = std::move(action)](void*, int firing) {
            timer->KillTimer(firing);
            action();
        },
        nullptr);
}
