#include "Interface/chests/V3_GuildChestDlg.h"

V3_GuildChestDlg& V3_GuildChestDlg::GetInstance() {
    static V3_GuildChestDlg window;
    return window;
}
