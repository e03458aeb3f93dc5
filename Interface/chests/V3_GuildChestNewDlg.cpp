#include "Interface/chests/V3_GuildChestNewDlg.h"

V3_GuildChestNewDlg& V3_GuildChestNewDlg::GetInstance() {
    static V3_GuildChestNewDlg window;
    return window;
}
