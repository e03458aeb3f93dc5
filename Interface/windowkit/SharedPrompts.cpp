#include "Interface/windowkit/SharedPrompts.h"

#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/windowkit/V3_ComboDlg.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"

void BuildSharedPrompts() {
    V3_AskValueDlg::GetInstance();
    V3_AskValueSldDlg::GetInstance();
    V3_ConfirmDlg::GetInstance();
    V3_ComboDlg::GetInstance();
}

bool PromptVisible() { return V3_AskValueDlg::GetInstance().IsVisible() || V3_AskValueSldDlg::GetInstance().IsVisible(); }
