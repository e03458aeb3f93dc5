#include "Interface/SocialWindows.h"

#include "ui/RootBoxUI.h"
#include "ui/WindowLayout.h"

void SimpleToggleWindow::Toggle(int) {
    CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
    if (IsVisible()) {
        Hide();
        return;
    }
    ++opened_;
    Show(true, true);
}

V3_InteractionPVPDlg::V3_InteractionPVPDlg() : SimpleToggleWindow(300, 200) {
    Attach();
    BoxUi::Hide();
}

V3_InteractionPVPDlg& V3_InteractionPVPDlg::GetInstance() {
    static V3_InteractionPVPDlg window;
    return window;
}
