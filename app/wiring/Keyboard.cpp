// Wiring of the keyboard: the keyboard device behind the game flow's key reads (with the trade
// window that holds the walk keys back) and the character screens' input set-up (the mouse thread
// and the keyboard device), and the dispatcher's teleport-pending flag that holds the hotkeys back.
#include "app/wiring/Wiring.h"
#include "game/CharacterScreens.h"
#include "game/GameFlow.h"
#include "game/VRKSocket.h"
#include "input/DirectXInput.h"
#include "input/HotKeyList.h"
#include "input/WorldActions.h"

namespace startup {

namespace {

// The login and character screens' order: the input object once, then the keyboard device,
// acquired.
void PrepareKeyboard() {
    DirectXInput& input = DirectXInput::Instance();
    if (!input.IsCreated()) input.Create();
    if (input.DeviceKind() != DirectXInput::kKeyboardDevice) input.CreateDevice(GUID_SysKeyboard);
    input.Acquire();
}

}  // namespace

void WireKeyboard() {
    HotKeyList::Instance().SetBlockedCheck([] { return GetGameFlow().positionUpdate.load(); });
    CharacterScreenHooks hooks = GetCharacterScreenHooks();
    // The screens draw the game cursor, which shows only while the mouse thread finds the pointer
    // in the window: after a launcher hand-off nothing else has sampled the mouse yet. The thread's
    // start shows the UI root, which clears the walk-mode cursor: it is over before the screens
    // choose their pointer shape.
    hooks.prepareInput = [] {
        StartProgramMouseThread(true);
        PrepareKeyboard();
    };
    SetCharacterScreenHooks(std::move(hooks));
}

void AddInputGameThreadHooks(VRKSocketHooks& hooks) {
    hooks.readKeys = [](uint8_t* keys) {
        DirectXInput& input = DirectXInput::Instance();
        // Entered without the character screens (a reload): the device is made as they would.
        if (input.DeviceKind() != DirectXInput::kKeyboardDevice) PrepareKeyboard();
        input.GetKeyboardState(*reinterpret_cast<uint8_t(*)[256]>(keys));
    };
    // The keys walk only while the trade window is closed: the answer the world's mouse pass reads
    // too, which the items family gives.
    hooks.tradeWindowShown = [] { return GetWorldActionEnv().TradeVisible(); };
}

void AcquireInput(bool acquire) {
    DirectXInput& input = DirectXInput::Instance();
    if (!input.IsCreated()) return;
    if (acquire)
        input.Acquire();
    else
        input.Unacquire();
}

}  // namespace startup
