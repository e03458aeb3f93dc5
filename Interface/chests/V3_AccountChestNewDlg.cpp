#include "Interface/chests/V3_AccountChestNewDlg.h"

V3_AccountChestNewDlg& V3_AccountChestNewDlg::GetInstance() {
    static V3_AccountChestNewDlg window;
    return window;
}
