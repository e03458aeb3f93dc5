// The account chest, shared by the account's characters: a grid chest window (Interface/chests/GridChestDlg.h) with its own title, requests, name kind
// and remembered layout.
#pragma once
#include "Interface/chests/GridChestDlg.h"

class V3_AccountChestDlg : public GridChestDlg {
public:
    static constexpr GridChestValues kValues{
        972, 304, 305, 6, SaveGame::StoreStep::AccountChestGrid, gridlayout::AccountChestList(), 2, false};
    static V3_AccountChestDlg& GetInstance();

private:
    V3_AccountChestDlg() : GridChestDlg(kValues) {}
};
