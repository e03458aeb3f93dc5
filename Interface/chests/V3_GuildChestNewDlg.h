// The list form of the guild chest.
#pragma once
#include "Interface/chests/ListChestDlg.h"

class V3_GuildChestNewDlg : public ListChestDlg {
public:
    static V3_GuildChestNewDlg& GetInstance();

private:
    V3_GuildChestNewDlg() : ListChestDlg(kGuildListChest) {}
};
