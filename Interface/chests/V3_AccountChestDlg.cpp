#include "Interface/chests/V3_AccountChestDlg.h"

V3_AccountChestDlg& V3_AccountChestDlg::GetInstance() {
    static V3_AccountChestDlg window;
    return window;
}
