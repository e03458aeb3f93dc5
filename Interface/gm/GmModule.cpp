#include "Interface/gm/GmModule.h"

#include "Interface/gm/GmPanelMessages.h"
#include "Interface/gm/V3_GMDlg.h"
#include "game/PlayerRecord.h"

namespace {
constexpr uint32_t kGmModulePanelKey = 120;  // F9
}  // namespace

void GmModule::InstallWindows() {
    V3_GMDlg::GetInstance();
    // F9, whatever the modifiers, for a game master only (the player record's flag, message 97):
    // hides the panel, else opens its first page on the player's world. For anyone else the key
    // goes on to the windows.
    AddRootKey(kGmModulePanelKey, [] {
        const PlayerRecord& player = GetPlayer();
        if (!player.gameMaster.load()) return false;
        V3_GMDlg& panel = V3_GMDlg::GetInstance();
        if (panel.IsVisible())
            panel.Hide();
        else
            panel.ShowPage(true, 0, static_cast<int>(player.world.load()));
        return true;
    });
}

void GmModule::InstallMessages() { AddMessages(&RegisterGmPanelHandlers); }

void GmModule::GiveFonts(const InterfaceFonts& fonts) { V3_GMDlg::SetFonts(fonts.small, fonts.messageLong); }
