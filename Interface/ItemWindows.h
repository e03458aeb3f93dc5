// The item, merchant, trade and storage chest windows as the UI root and the world mouse pass see
// them: window singletons that add themselves to the root, hidden until opened. Their content
// comes with the windows themselves.
#pragma once
#include "Interface/HudWindows.h"
#include "Interface/V3_AHDlg.h"
#include "Interface/V3_AHVendreDlg.h"
#include "Interface/V3_AccountChestDlg.h"
#include "Interface/V3_AccountChestNewDlg.h"
#include "Interface/V3_BuyDlg.h"
#include "Interface/V3_ChestDlg.h"
#include "Interface/V3_ChestNewDlg.h"
#include "Interface/V3_GuildChestDlg.h"
#include "Interface/V3_GuildChestNewDlg.h"
#include "Interface/V3_InvDlg.h"
#include "Interface/V3_TradeDlg.h"
#include "Interface/V3_VolDlg.h"

// True when any window over which the item information becomes the modal box is shown: the
// inventory, the auction house, the chests, trade and the merchant.
bool ItemWindowShown();
