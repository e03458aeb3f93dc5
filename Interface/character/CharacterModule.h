// The character family's module: the spell book and the character sheet; Ctrl and the character,
// spell, macro and profession letters open their windows, and the macro bar takes the keys no
// binding took; the character sheet, crafting, quest book, appearance, trainer, spell book and
// skill messages; the crafting and quest book row fonts.
#pragma once
#include "Interface/windowkit/InterfaceModule.h"

class CharacterModule final : public InterfaceModule {
public:
    const char* Name() const override { return "character"; }
    void GiveFonts(const InterfaceFonts& fonts) override;

    void OnSessionClear() override;
    void OnEnterGame(const SessionEntry& entry) override;

protected:
    void InstallWindows() override;
    void InstallKeys() override;
    void InstallMessages() override;
    void InstallHooks() override;
};
