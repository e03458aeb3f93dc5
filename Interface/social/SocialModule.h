// The social family's module: the arena score as a HUD window; Ctrl and the group-play and guild
// letters open the party and guild windows; the party, role-play, guild and arena messages; the
// row fonts of the role-play, guild list and arena windows; the party window answers the world's
// objects which of them are party members.
#pragma once
#include "Interface/windowkit/InterfaceModule.h"

class SocialModule final : public InterfaceModule {
public:
    const char* Name() const override { return "social"; }
    void GiveFonts(const InterfaceFonts& fonts) override;

    void OnSessionClear() override;
    void OnEnterGame(const SessionEntry& entry) override;

protected:
    void InstallWindows() override;
    void InstallKeys() override;
    void InstallMessages() override;
    void InstallHooks() override;
};
