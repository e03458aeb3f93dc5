#include "Interface/character/SpellBookMessages.h"

#include "Interface/character/V3_SpellDlg.h"
#include "Interface/character/SpellBook.h"
#include "world/VRKPlayer.h"

void HandleKnownSpellsMessage(VRKPacket& packet) {
    spellbook::KnownSpells known = spellbook::DecodeKnownSpells(packet);
    VRKPlayer& player = VRKPlayer::Instance();
    VRKPlayer::Set(player.m_mana, known.mana);
    VRKPlayer::Set(player.m_manaMax, known.maxMana);
    V3_SpellDlg::GetInstance().SetSpells(std::move(known.spells));
}

void RegisterSpellBookHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    registerHandler(spellbook::kSpellsMessage, &HandleKnownSpellsMessage);
}
