#include "Interface/options/TabbedWindowOpener.h"

#include "Interface/character/V3_MacroDlg.h"
#include "Interface/character/V3_ProfessionDlg.h"
#include "Interface/character/V3_SpellDlg.h"
#include "Interface/character/V3_StatsDlg.h"
#include "Interface/items/V3_InvDlg.h"
#include "Interface/options/V3OptionsDlg.h"
#include "Interface/options/V3_SettingsDlg.h"
#include "Interface/social/V3_GroupeDlg.h"
#include "Interface/social/V3_GuildDlg.h"

void OpenTabbedWindow(int tab) {
    switch (tab) {
        case 0: V3_StatsDlg::GetInstance().Toggle(); break;
        case 1: V3_InvDlg::GetInstance().Toggle(); break;
        case 2: V3_SpellDlg::GetInstance().Toggle(); break;
        case 3: V3_ProfessionDlg::GetInstance().Toggle(); break;
        case 4: V3_GuildDlg::GetInstance().Toggle(); break;
        case 5: V3_GroupeDlg::GetInstance().Toggle(); break;
        case 6: V3_MacroDlg::GetInstance().Toggle(); break;
        case 7: V3OptionsDlg::GetInstance().Toggle(); break;
        case 8: V3_SettingsDlg::GetInstance().Toggle(); break;
        default: break;
    }
}
