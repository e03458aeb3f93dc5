// The list form of the account chest, shared by the characters of one account.
#pragma once
#include "Interface/chests/ListChestDlg.h"

class V3_AccountChestNewDlg : public ListChestDlg {
public:
    static V3_AccountChestNewDlg& GetInstance();

private:
    V3_AccountChestNewDlg() : ListChestDlg(kAccountListChest) {}
};
