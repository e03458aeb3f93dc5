#include "Interface/chests/V3_ChestNewDlg.h"

V3_ChestNewDlg& V3_ChestNewDlg::GetInstance() {
    static V3_ChestNewDlg window;
    return window;
}
