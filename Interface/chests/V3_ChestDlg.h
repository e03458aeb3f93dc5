// The personal chest: a grid chest window (Interface/chests/GridChestDlg.h) with its own title, requests, name kind
// and remembered layout.
#pragma once
#include "Interface/chests/GridChestDlg.h"

class V3_ChestDlg : public GridChestDlg {
public:
    static constexpr GridChestValues kValues{939, 107,  108, 1, SaveGame::StoreStep::ChestGrid, gridlayout::ChestList(),
                                             0,   false};
    static V3_ChestDlg& GetInstance();

private:
    V3_ChestDlg() : GridChestDlg(kValues) {}
};
