// The options family's module: the options, settings, picture and help windows; Ctrl and the
// options, settings and world-map letters open them; F1 opens or hides the help book, or, with
// GRAPHIC/USE_F1_TO_REFRESH on, reloads the world around the player instead.
#pragma once
#include "Interface/windowkit/InterfaceModule.h"

class OptionsModule final : public InterfaceModule {
public:
    const char* Name() const override { return "options"; }

    void OnAfterReload() override;
    void OnExit() override;

protected:
    void InstallWindows() override;
    void InstallKeys() override;
};
