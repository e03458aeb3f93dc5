#include "Interface/chests/V3_ChestDlg.h"

V3_ChestDlg& V3_ChestDlg::GetInstance() {
    static V3_ChestDlg window;
    return window;
}
