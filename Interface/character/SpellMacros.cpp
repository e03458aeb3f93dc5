// The spell book's macros: the plus button of a line makes the line's spell a macro of the macro
// window, a macro casts the known spell of its id, and the macros are kept in and rebuilt from
// the character's saved records.
#include <optional>

#include "Interface/character/CharacterWindows.h"
#include "Interface/character/SpellCasting.h"
#include "core/LocalizedTextTable.h"
#include "core/SaveGame.h"
#include "ui/GameIcons.h"
#include "ui/RootBoxUI.h"

namespace {
constexpr int kTextEmptyLine = 375, kTextSpellGone = 376;
}  // namespace

V3_SpellDlg::SpellMacroUI* V3_SpellDlg::NewSpellMacro(const spellbook::SpellInfo& spell, uint16_t iconId) {
    auto* macro = new SpellMacroUI;
    macro->spell = spell;
    macro->iconId = iconId;
    CV2Sprite* sprite = SpellIcons().Get(iconId);
    macro->SetExternalSprite(sprite);
    if (sprite) macro->SetRect(UIRect(0, 0, sprite->GetWidth(), sprite->GetHeight()));
    return macro;
}

void V3_SpellDlg::AddLineMacro(int32_t line) {
    std::optional<spellbook::SpellInfo> spell;
    {
        CriticalSectionLock ui(RootBoxUI::GetInstance().GetLock());
        std::lock_guard<std::mutex> hold(mutex_);
        if (const spellbook::SpellInfo* s = pages_.Line(line)) spell = *s;
    }
    if (!spell || spell->id == 0) {
        GetSpellCastWorld().Notice(LocalizedTextTable::Get(kTextEmptyLine), false);
        return;
    }
    SpellMacroUI* macro = NewSpellMacro(*spell, uint16_t(spell->iconId));
    V3_MacroDlg::GetInstance().AddMacro(macro, spell->name, &spellMacroEvent_, true);
}

void V3_SpellDlg::SpellMacroEvent::Run(MacroDataUI* macro) {
    auto* spellMacro = dynamic_cast<SpellMacroUI*>(macro);
    if (!spellMacro) return;
    V3_SpellDlg& book = V3_SpellDlg::GetInstance();
    std::optional<spellbook::SpellInfo> known;
    {
        CriticalSectionLock ui(RootBoxUI::GetInstance().GetLock());
        std::lock_guard<std::mutex> hold(book.mutex_);
        if (const spellbook::SpellInfo* s = book.pages_.FindById(spellMacro->spell.id)) known = *s;
    }
    if (!known) {
        GetSpellCastWorld().Notice(LocalizedTextTable::Get(kTextSpellGone), true);
        return;
    }
    book.CastSpell(*known, spellMacro->flag, false);
}

void V3_SpellDlg::SpellMacroEvent::Store(const std::vector<MacroDataUI*>& macros) {
    SaveGame& save = SaveGame::GetInstance();
    for (MacroDataUI* m : macros)
        if (auto* spellMacro = dynamic_cast<SpellMacroUI*>(m))
            save.AddSpellMacro(MacroRecordOf(*spellMacro, spellMacro->iconId, spellMacro->spell.id, spellMacro->spell.name));
}

void V3_SpellDlg::BuildSpellMacros() {
    SaveGame& save = SaveGame::GetInstance();
    for (size_t i = 0; i < save.SpellMacroCount(); ++i) {
        const std::optional<MacroSaveRecord> r = save.GetSpellMacro(i);
        if (!r) continue;
        spellbook::SpellInfo spell;
        spell.id = uint16_t(r->sourceId);
        const auto iconId = uint16_t(r->iconId);
        if (spell.id == 0 || iconId == 0) continue;
        SpellMacroUI* macro = NewSpellMacro(spell, iconId);
        macro->spell.name = RestoreMacroRecord(*macro, *r);
        V3_MacroDlg::GetInstance().AddMacro(macro, macro->spell.name, &spellMacroEvent_, false);
    }
}
