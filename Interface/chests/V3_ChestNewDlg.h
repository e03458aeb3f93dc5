// The list form of the personal chest, kept for one character.
#pragma once
#include "Interface/chests/ListChestDlg.h"

class V3_ChestNewDlg : public ListChestDlg {
public:
    static V3_ChestNewDlg& GetInstance();

private:
    V3_ChestNewDlg() : ListChestDlg(kPersonalListChest) {}
};
