#include "Interface/social/SocialModule.h"

#include "Interface/social/ArenaFrame.h"
#include "Interface/social/ArenaMessages.h"
#include "Interface/social/GuildMessages.h"
#include "Interface/social/PartyMessages.h"
#include "Interface/social/RolePlayMessages.h"
#include "Interface/social/V3_ArenePointsDlg.h"
#include "Interface/social/V3_GroupeDlg.h"
#include "Interface/social/V3_GuildDlg.h"
#include "Interface/social/V3_GuildListDlg.h"
#include "Interface/social/V3_InteractionRPDlg.h"
#include "core/UserSettings.h"
#include "world/ObjectServices.h"

void SocialModule::InstallWindows() {
    AddHudWindow(HudRole::kArenaPoints, &V3_ArenePointsDlg::GetInstance(),
                 [] { V3_ArenePointsDlg::GetInstance().Open(); });
}

void SocialModule::InstallKeys() {
    AddWindowKey(UserSettings::kGroupPlayHotkey, [](void*) { V3_GroupeDlg::GetInstance().OnHotkey(); });
    AddWindowKey(UserSettings::kGuildHotkey, [](void*) { V3_GuildDlg::GetInstance().OnHotkey(); });
}

void SocialModule::InstallHooks() {
    // The world's objects ask the party window who is in the player's party.
    AddHookFields(
        "objects' party members", &GetObjectServiceHooks, &SetObjectServiceHooks,
        [](ObjectServiceHooks& services) { services.isPartyMember = &V3_GroupeDlg::IsPartyMember; },
        [](ObjectServiceHooks& services) { services.isPartyMember = nullptr; });
}

void SocialModule::InstallMessages() {
    AddMessages(&RegisterPartyHandlers);
    AddMessages(&RegisterRolePlayHandlers);
    AddMessages(&RegisterGuildHandlers);
    AddMessages(&RegisterArenaHandlers);
}

void SocialModule::GiveFonts(const InterfaceFonts& fonts) {
    V3_InteractionRPDlg::SetRowFonts(fonts.small, fonts.crafting);
    V3_GuildListDlg::SetRowFonts(fonts.small, fonts.crafting);
    arena::SetRowFonts(fonts.small, fonts.crafting);
}

void SocialModule::OnSessionClear() {
    V3_GuildDlg::GetInstance().ResetForNewSession();
    V3_GuildListDlg::GetInstance().ResetForNewSession();
}

void SocialModule::OnEnterGame(const SessionEntry&) {
    V3_GroupeDlg::GetInstance();
    V3_GuildDlg::GetInstance();
}
