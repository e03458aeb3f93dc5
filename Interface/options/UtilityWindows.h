// The windows the UI root opens or tests besides the HUD (the options and settings windows, the
// prompts, the help book, the viewer and the item information window have their own headers,
// included here).
// Window singletons that add themselves to the root; their content
// comes with the windows themselves.
#pragma once
#include <atomic>
#include <functional>

#include "Interface/windowkit/HudWindows.h"
#include "Interface/options/V3_AskValueDlg.h"
#include "Interface/options/V3_AskValueSldDlg.h"
#include "Interface/options/V3_ConfirmDlg.h"
#include "Interface/options/V3_DisplayHelpDlg.h"
#include "Interface/options/V3_DisplaySpecialDlg.h"
#include "Interface/items/V3_ItemInfoDlg.h"
#include "Interface/options/V3OptionsDlg.h"
#include "Interface/options/V3_SettingsDlg.h"
#include "ui/ButtonUi.h"

// Registers the HUD windows and the windows above with the UI root, and the root's hooks into
// them (the main bar's Escape, the large map, the help book and the game-master panel). `hooks`
// brings what the interface cannot know itself (game-master flag, world, reload, chat typing).
struct InterfaceRootHooks {
    std::function<bool()> isGameMaster;
    std::function<int()> playerWorld;
    std::function<void()> reloadAroundPlayer;
};
void RegisterInterfaceWithRoot(const InterfaceRootHooks& hooks);
