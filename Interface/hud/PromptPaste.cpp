#include "Interface/hud/PromptPaste.h"

#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/hud/V3_MainBarDlg.h"

PasteTargets PromptPasteTargets() {
    PasteTargets targets;
    targets.askValueVisible = [] { return V3_AskValueDlg::GetInstance().IsVisible(); };
    targets.askValueChar = [](char c) { V3_AskValueDlg::GetInstance().OnChar(c); };
    targets.askValueSldVisible = [] { return V3_AskValueSldDlg::GetInstance().IsVisible(); };
    targets.askValueSldChar = [](char c) { V3_AskValueSldDlg::GetInstance().OnChar(c); };
    targets.chatVisible = [] { return V3_MainBarDlg::GetInstance().IsVisible(); };
    targets.chatChar = [](char c) { V3_MainBarDlg::GetInstance().OnChar(c); };
    return targets;
}
