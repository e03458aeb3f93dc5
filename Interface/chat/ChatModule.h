// The chat family's module: the chat log as a HUD window and the chat window; Ctrl and the
// chatter letter opens the chat window; the chat's typing keys and gate on the window thread; the
// messages of the channel and user lists, the channel lines, the lines said in the world and the
// private messages.
#pragma once
#include "Interface/windowkit/InterfaceModule.h"

class ChatModule final : public InterfaceModule {
public:
    const char* Name() const override { return "chat"; }

    void OnCharacterChosen() override;
    void OnSessionClear() override;
    void OnDisconnect() override;

protected:
    void InstallWindows() override;
    void InstallKeys() override;
    void InstallMessages() override;
    void InstallHooks() override;
};
