// The main bar's two yes/no questions: the quit confirmation (its yes logs out, and closes the
// program when the server has gone quiet) and the server's question of message 47 (its yes sends
// request 47, then 126 a moment later).
#include <mutex>

#include "Interface/hud/MainBarShared.h"
#include "Interface/hud/V3_MainBarDlg.h"
#include "Network/Comm.h"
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

void V3_MainBarDlg::AskExit(BoxUi* owner) {
    const MainBarHooks hooks = MainBarHooksNow();
    if (hooks.mandatoryPromptOpen && hooks.mandatoryPromptOpen()) return;
    CriticalSectionLock hold(InterfaceUiLock());
    if (hooks.openConfirm)
        hooks.openConfirm(owner, LocalizedTextTable::Get(kQuitText), kQuitYesText, kQuitNoText, kQuitConfirm);
}

void V3_MainBarDlg::BtnExitEvent::LeftClicked() {
    auto* bar = static_cast<V3_MainBarDlg*>(GetOwner());
    const MainBarHooks hooks = MainBarHooksNow();
    if (bar && hooks.openConfirm)
        hooks.openConfirm(bar, LocalizedTextTable::Get(kQuitText), kQuitYesText, kQuitNoText, kQuitConfirm);
}

void V3_MainBarDlg::OnConfirmResult(bool yes, int mode) {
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

void V3_MainBarDlg::AcceptServerQuestion() {
    MainBarSendIdOnly(kQuestionAccept);
    RunLater(kQuestionFollowUpMs, [] { MainBarSendIdOnly(kGuildInfo); });
}

void V3_MainBarDlg::AskServerQuestion() {
    CriticalSectionLock hold(InterfaceUiLock());
    MainBarLogLine(LocalizedTextTable::Get(kQuestionLogText), kQuestionRefusalColour, false, true);
    const MainBarHooks hooks = MainBarHooksNow();
    if (hooks.openConfirm)
        hooks.openConfirm(this, LocalizedTextTable::Get(kServerQuestionText), kQuitYesText, kQuitNoText,
                          kServerQuestion);
}
