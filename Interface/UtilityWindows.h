// The windows the UI root opens or tests besides the HUD: the options window (the prompts, the
// help book, the viewer and the item information window have their own headers, included here).
// Window singletons that add themselves to the root; their content
// comes with the windows themselves.
#pragma once
#include <atomic>
#include <functional>

#include "Interface/HudWindows.h"
#include "Interface/V3_AskValueDlg.h"
#include "Interface/V3_AskValueSldDlg.h"
#include "Interface/V3_ConfirmDlg.h"
#include "Interface/V3_DisplayHelpDlg.h"
#include "Interface/V3_DisplaySpecialDlg.h"
#include "Interface/V3_ItemInfoDlg.h"
#include "ui/ButtonUi.h"

// The options window. Here: what its option rows and its apply-all do to the status windows of
// the HUD (the bars' value texts, the life window's layout, the compact life display chosen).
class V3OptionsDlg : public LayoutWindow {
public:
    static V3OptionsDlg& GetInstance();
    // After entering the game again: every status window takes the options as they are.
    void ApplyAll();
    // The rows: each stores the option and updates the windows that show it.
    void SetShowHpMpValues(bool on);
    void SetShowMinHpMpValues(bool on);
    void SetShowMinAcValues(bool on);
    void SetHpBar(bool on);
    // A size already chosen turns the compact display off (0) and hides it; another size is
    // stored and shown (the others hide themselves at their next draw).
    void SelectMinLifeDlg(uint8_t size);
    // RADAR off hides both map windows; on, RADAR_OLD shows the old map window and hides the
    // radar, or the other way round.
    void ShowMinimaps();
    // The rows of the current category follow the options again (also those switched elsewhere).
    void RebuildList() { ++rebuilds_; }
    uint32_t RebuildCount() const { return rebuilds_.load(); }

private:
    V3OptionsDlg();
    std::atomic<uint32_t> rebuilds_{0};
};

// Registers the HUD windows and the windows above with the UI root, and the root's hooks into
// them (the main bar's Escape, the large map, the help book and the game-master panel). `hooks`
// brings what the interface cannot know itself (game-master flag, world, reload, chat typing).
struct InterfaceRootHooks {
    std::function<bool()> isGameMaster;
    std::function<int()> playerWorld;
    std::function<void()> reloadAroundPlayer;
};
void RegisterInterfaceWithRoot(const InterfaceRootHooks& hooks);
