// The spell macros: made from a spell of the book or from the character's saved records, run by
// casting the known spell of their id, and stored back into the records.
#include "Interface/character/SpellMacros.h"

#include <optional>
#include <string>

#include "Interface/character/SpellCasting.h"
#include "Interface/character/V3_MacroDlg.h"
#include "core/LocalizedTextTable.h"
#include "core/SaveGame.h"
#include "ui/GameIcons.h"

namespace {

constexpr int kSpellMacrosTextSpellGone = 376;

SpellMacroUI* NewSpellMacro(const spellbook::SpellInfo& spell, uint16_t iconId) {
    auto* macro = new SpellMacroUI;
    macro->spell = spell;
    macro->iconId = iconId;
    CV2Sprite* sprite = SpellIcons().Get(iconId);
    macro->SetExternalSprite(sprite);
    if (sprite) macro->SetRect(UIRect(0, 0, sprite->GetWidth(), sprite->GetHeight()));
    return macro;
}

}  // namespace

void SpellMacroEvent::Run(MacroDataUI* macro) {
    auto* spellMacro = dynamic_cast<SpellMacroUI*>(macro);
    if (!spellMacro) return;
    if (cast_ && cast_(spellMacro->spell.id, spellMacro->flag)) return;
    GetSpellCastWorld().Notice(LocalizedTextTable::Get(kSpellMacrosTextSpellGone), true);
}

void SpellMacroEvent::Store(const std::vector<MacroDataUI*>& macros) {
    SaveGame& save = SaveGame::GetInstance();
    for (MacroDataUI* m : macros)
        if (auto* spellMacro = dynamic_cast<SpellMacroUI*>(m))
            save.AddSpellMacro(
                MacroRecordOf(*spellMacro, spellMacro->iconId, spellMacro->spell.id, spellMacro->spell.name));
}

void SpellMacroEvent::AddToMacroWindow(const spellbook::SpellInfo& spell) {
    SpellMacroUI* macro = NewSpellMacro(spell, uint16_t(spell.iconId));
    V3_MacroDlg::GetInstance().AddMacro(macro, spell.name, this, true);
}

void SpellMacroEvent::RestoreSaved() {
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
        V3_MacroDlg::GetInstance().AddMacro(macro, macro->spell.name, this, false);
    }
}
