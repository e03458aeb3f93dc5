// The guild's shared chest: a grid chest window (Interface/chests/GridChestDlg.h) with its own title, requests, name kind
// and remembered layout.
#pragma once
#include "Interface/chests/GridChestDlg.h"

class V3_GuildChestDlg : public GridChestDlg {
public:
    static constexpr GridChestValues kValues{
        1107, 137, 138, 4, SaveGame::StoreStep::GuildChestGrid, gridlayout::GuildChestList(), 4, true};
    static V3_GuildChestDlg& GetInstance();

private:
    V3_GuildChestDlg() : GridChestDlg(kValues) {}
};
