#include "Interface/windowkit/SharedPrompts.h"

#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/windowkit/V3_ComboDlg.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"

void BuildSharedPrompts() {
    V3_AskValueDlg::GetInstance();
    V3_AskValueSldDlg::GetInstance();
    V3_ConfirmDlg::GetInstance();
    V3_ComboDlg::GetInstance();
}

bool PromptVisible() {
    return V3_AskValueDlg::GetInstance().IsVisible() || V3_AskValueSldDlg::GetInstance().IsVisible();
}

namespace {
constexpr int kSharedConfirmHelpOk = 738, kSharedConfirmHelpCancel = 739;
}  // namespace

void OpenSharedConfirm(BoxUi* owner, const std::string& message, int yesText, int noText, int32_t x, int32_t y,
                       int mode) {
    V3_ConfirmDlg& box = V3_ConfirmDlg::GetInstance();
    box.SetMessage(message);
    box.SetButtons(LocalizedTextTable::Get(yesText), LocalizedTextTable::Get(noText), kSharedConfirmHelpOk,
                   kSharedConfirmHelpCancel);
    box.SetOwner(owner);
    box.SetPosition(x, y);
    box.Open(mode);
    if (owner) owner->SetModalBox(&box);
}

void OpenCentredConfirm(BoxUi* owner, const std::string& message, int yesText, int noText, int mode) {
    const Global& g = Global::GetInstance();
    OpenSharedConfirm(owner, message, yesText, noText, (g.GetViewWidth() - V3_ConfirmDlg::kWidth) / 2,
                      (g.GetViewHeight() - V3_ConfirmDlg::kHeight) / 2, mode);
}
