#include "Interface/character/CharacterModule.h"

#include "Interface/character/CharacterSheetMessages.h"
#include "Interface/character/V3_SpellDlg.h"
#include "Interface/character/CraftingMessages.h"
#include "Interface/character/QuestBookMessages.h"
#include "Interface/character/QuestBookPages.h"
#include "Interface/character/ReskinMessages.h"
#include "Interface/character/SkillMessages.h"
#include "Interface/character/SpellBookMessages.h"
#include "Interface/character/TrainerMessages.h"
#include "Interface/character/V3_MacroDlg.h"
#include "Interface/character/V3_ProfessionDlg.h"
#include "Interface/character/V3_StatsDlg.h"
#include "Interface/items/InventoryMessages.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "core/SaveGame.h"
#include "core/UserSettings.h"
#include "input/Mouse.h"
#include "input/WorldActions.h"
#include "platform/Input.h"

void CharacterModule::InstallWindows() {
    V3_SpellDlg::GetInstance();
    V3_StatsDlg::GetInstance();
}

void CharacterModule::InstallKeys() {
    AddWindowKey(UserSettings::kCharacterHotkey, [](void*) { V3_StatsDlg::GetInstance().OnHotkey(); });
    AddWindowKey(UserSettings::kSpellHotkey, [](void*) { V3_SpellDlg::GetInstance().OnHotkey(); });
    AddWindowKey(UserSettings::kMacroHotkey, [](void*) { V3_MacroDlg::GetInstance().OnHotkey(); });
    AddWindowKey(UserSettings::kProfessionHotkey, [](void*) { V3_ProfessionDlg::GetInstance().OnHotkey(); });
    // The macro bar's own keys, for the combinations no window key took.
    AddKeyTaker([](HotKey key) { return V3_MacroDlg::GetInstance().TriggerMacroKey(key); });
}

void CharacterModule::InstallMessages() {
    AddMessages(&RegisterCharacterSheetHandlers);
    AddMessages(&RegisterCraftingHandlers);
    AddMessages(&RegisterQuestBookHandlers);
    AddMessages(&RegisterReskinHandlers);
    AddMessages(&RegisterTrainerHandlers);
    AddMessages(&RegisterSpellBookHandlers);
    AddMessages(&RegisterSkillHandlers);
}

namespace {
// Ctrl held, either one.
bool CharacterModuleCtrlHeld() {
    qyx::platform::InputState s;
    qyx::platform::GetInputState(s);
    return (s.keys[0x1D] | s.keys[0x9D]) & 0x80;
}
}  // namespace

void CharacterModule::InstallHooks() {
    // The world mouse pass casts the spell book's selected spell and uses the skill list's skill;
    // the cursor takes the spell's targeting shape while Ctrl is held over a known spell.
    AddHookFields(
        "world actions' spells and skills", &GetWorldActionWindowHooks, &SetWorldActionWindowHooks,
        [](WorldActionWindowHooks& h) {
            h.spellKnown = [] { return V3_SpellDlg::GetInstance().IsSelectedSpellKnown(); };
            h.spellAwaitingTarget = [] { return V3_SpellDlg::GetInstance().IsAwaitingTarget(); };
            h.spellCursor = [] { return V3_SpellDlg::GetInstance().GetTargetingCursor(); };
            h.castSelectedSpell = [] { V3_SpellDlg::GetInstance().CastSelectedSpell(); };
            h.useSelectedSkill = [] { V3_StatsDlg::GetInstance().FindSkillRow(); };
        },
        [](WorldActionWindowHooks& h) {
            h.spellKnown = nullptr;
            h.spellAwaitingTarget = nullptr;
            h.spellCursor = nullptr;
            h.castSelectedSpell = nullptr;
            h.useSelectedSkill = nullptr;
        });
    AddHookFields(
        "cursor spell targeting", &MouseCursor::GetDrawHooks, &MouseCursor::SetDrawHooks,
        [](MouseCursor::DrawHooks& draw) {
            draw.spellTargeting = [] {
                return CharacterModuleCtrlHeld() && V3_SpellDlg::GetInstance().IsSelectedSpellKnown();
            };
            draw.spellCursor = [] { return V3_SpellDlg::GetInstance().GetTargetingCursor(); };
        },
        [](MouseCursor::DrawHooks& draw) {
            draw.spellTargeting = nullptr;
            draw.spellCursor = nullptr;
        });
    // The inventory's messages: a status refreshes the character sheet's values, and the sheet
    // shows the carried weight while it is open.
    AddHookFields(
        "inventory messages' character sheet", &GetInventoryMessageHooks, &SetInventoryMessageHooks,
        [](InventoryMessageHooks& h) {
            h.statusApplied = [] {
                V3_StatsDlg& stats = V3_StatsDlg::GetInstance();
                if (stats.IsVisible()) stats.UpdateCharCheet("OK-RQ_GetStatus");
            };
            h.sheetWeight = [] {
                V3_StatsDlg& stats = V3_StatsDlg::GetInstance();
                if (!stats.IsVisible()) return false;
                stats.UpdateWeightText();
                return true;
            };
        },
        [](InventoryMessageHooks& h) {
            h.statusApplied = nullptr;
            h.sheetWeight = nullptr;
        });
    // A key captured for a macro may not be one a macro already uses.
    AddHook(
        "macro key check",
        [] { V3_AskValueDlg::SetMacroKeyCheck([](HotKey key) { return V3_MacroDlg::GetInstance().IsKeyBound(key); }); },
        [] { V3_AskValueDlg::SetMacroKeyCheck({}); });
    // The macros go into the character's save.
    AddHook(
        "macros store",
        [] {
            SaveGame::GetInstance().SetStoreCallback(SaveGame::StoreStep::Macros,
                                                     [](SaveGame&) { V3_MacroDlg::GetInstance().StoreMacros(); });
        },
        [] { SaveGame::GetInstance().SetStoreCallback(SaveGame::StoreStep::Macros, nullptr); });
}

void CharacterModule::GiveFonts(const InterfaceFonts& fonts) {
    V3_ProfessionDlg::SetRowFont(fonts.crafting);
    QuestBookPage::SetRowFont(fonts.messageLong);
}

void CharacterModule::OnSessionClear() { V3_MacroDlg::GetInstance().ClearMacroButtons(); }

void CharacterModule::OnEnterGame(const SessionEntry& entry) {
    V3_MacroDlg& macros = V3_MacroDlg::GetInstance();
    if (entry.Restore()) {
        // The statistics window and the spell book read their saved macros when they are built;
        // one built before the character's files were read (or emptied by a reload) reads them now.
        V3_StatsDlg& stats = V3_StatsDlg::GetInstance();
        if (macros.MacrosOf(&stats.SkillMacroSource()).empty()) stats.ReloadSkillMacros();
        V3_SpellDlg& book = V3_SpellDlg::GetInstance();
        if (macros.MacrosOf(&book.SpellMacroSource()).empty()) book.RebuildMacroSlots();
    }
    V3_StatsDlg::GetInstance().UpdateCharCheet("OK-VRKInGame");
    // What the windows ask the server for at the entry, now that the connection exists.
    V3_StatsDlg::GetInstance().RequestSkills();
    V3_SpellDlg::GetInstance().RequestSpells();
}
