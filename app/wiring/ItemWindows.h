// The item, merchant, trade and storage chest windows as the UI root and the world mouse pass see
// them: window singletons that add themselves to the root, hidden until opened. Their content
// comes with the windows themselves.
#pragma once
#include "Interface/hud/WorldHud.h"
#include "Interface/windowkit/HudWindows.h"
#include "Interface/items/V3_AHDlg.h"
#include "Interface/items/V3_AHVendreDlg.h"
#include "Interface/chests/V3_AccountChestDlg.h"
#include "Interface/chests/V3_AccountChestNewDlg.h"
#include "Interface/items/V3_BuyDlg.h"
#include "Interface/chests/V3_ChestDlg.h"
#include "Interface/chests/V3_ChestNewDlg.h"
#include "Interface/chests/V3_GuildChestDlg.h"
#include "Interface/chests/V3_GuildChestNewDlg.h"
#include "Interface/items/V3_InvDlg.h"
#include "Interface/items/V3_TradeDlg.h"
#include "Interface/items/V3_VolDlg.h"
