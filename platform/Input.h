// The input snapshot: SDL's keyboard, mouse and window events turned into a DirectInput-shaped
// record (256 key bytes by DirectInput key code, four buttons, position, inside and focus flags)
// and a wheel sum in units of 120 per notch. Written on the window thread, read from any thread.
#pragma once
#include <SDL3/SDL_events.h>

#include <cstdint>

namespace qyx::platform {

struct InputState {
    uint8_t keys[256];   // 0x80 while down, indexed by DirectInput key code
    uint8_t buttons[4];  // left, right, middle, first extra; 0x80 while down
    int32_t x;           // mouse position in frame-buffer pixels
    int32_t y;
    uint8_t mouseInside;  // 1 while the mouse is over the window
    uint8_t focused;      // 1 while the window has keyboard focus
    uint8_t numLock;      // 1 while NumLock is on, as the last key event found it
};

// The DirectInput key code of an SDL scancode; 0 for keys the game does not know.
uint8_t ScancodeToDik(SDL_Scancode scancode);

// The Windows virtual-key code of an SDL key (letters and digits as their upper-case character,
// F1 = 112 ... F24 = 135, keypad digits 96 ... 105, the punctuation keys of a US layout 186 ...
// 222); 0 for keys the game does not know.
uint32_t KeycodeToVirtualKey(SDL_Keycode key);

// Applies one SDL event to the snapshot (events of other kinds are ignored). A change of the
// pointer, a button, the wheel, the pointer's inside flag or the focus wakes the mouse thread
// (MouseInputWake, platform/WakeSignal.h); a change of a key or the focus wakes the game thread
// (GameThreadWake).
void HandleInputEvent(const SDL_Event& event);
// Copies the snapshot.
void GetInputState(InputState& out);

// Where one reader of the buttons stands in their transitions. A press and a release the window
// thread handles together (a tap on a touchpad, a click sent by a tool or a remote desktop) leave
// the snapshot's buttons as they were; the transitions keep both, so that every reader that samples
// the buttons sees each press and each release once, in order.
struct ButtonReader {
    uint64_t next = 0;     // the next transition to take
    bool started = false;  // a reader starts at the transitions made after its first take
};
// The snapshot as GetInputState copies it, but with the buttons, the position and the inside flag
// of the oldest transition `reader` has not taken yet, which it takes (with none waiting, the
// snapshot as it is). True while further transitions wait for this reader. The last 64 transitions
// are kept; a reader further behind skips to the oldest kept.
bool TakeInputSample(ButtonReader& reader, InputState& out);
// True while transitions wait for `reader` (TakeInputSample would take one); takes nothing.
bool HasWaitingTransition(const ButtonReader& reader);
// Zeroes a record before it is filled.
void ClearInputState(InputState& state);
// A cleared record filled with the snapshot; its 256 key bytes are copied to `keys`.
void ReadInputSnapshot(uint8_t (&keys)[256]);
// The wheel amount summed since the last call (120 per notch); sets it back to 0.
int32_t TakeMouseWheel();
// Clears keys, buttons, position, wheel and fraction and sets the two flags (platform start);
// the transitions not yet taken are dropped for every reader; wakes both threads.
void ResetInputState(bool mouseInside, bool focused);

}  // namespace qyx::platform
