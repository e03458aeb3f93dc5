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

V3_GuildDlg::V3_GuildDlg() : SimpleToggleWindow(608, 455) {
    Attach();
    BoxUi::Hide();
}

V3_GuildDlg& V3_GuildDlg::GetInstance() {
    static V3_GuildDlg window;
    return window;
}

V3_InteractionRPDlg::V3_InteractionRPDlg() : SimpleToggleWindow(300, 200) {
    Attach();
    BoxUi::Hide();
}

V3_InteractionRPDlg& V3_InteractionRPDlg::GetInstance() {
    static V3_InteractionRPDlg window;
    return window;
}
