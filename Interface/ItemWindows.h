// The item, merchant, trade and storage chest windows as the UI root and the world mouse pass see
// them: window singletons that add themselves to the root, hidden until opened. Their content
// comes with the windows themselves.
#pragma once
#include "Interface/HudWindows.h"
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

#define MORVANE_PLAIN_WINDOW(Name, width, height)      \
    class Name : public LayoutWindow {                 \
    public:                                            \
        static Name& GetInstance() {                   \
            static Name window;                        \
            return window;                             \
        }                                              \
                                                       \
    private:                                           \
        Name() : LayoutWindow(width, height) { Attach(); } \
    };

MORVANE_PLAIN_WINDOW(V3_AHDlg, 640, 480)
MORVANE_PLAIN_WINDOW(V3_AHVendreDlg, 320, 240)

#undef MORVANE_PLAIN_WINDOW

// True when any window over which the item information becomes the modal box is shown: the
// inventory, the auction house, the chests, trade and the merchant.
bool ItemWindowShown();
