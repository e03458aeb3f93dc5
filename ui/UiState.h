// Process-wide state of the interface, read and written under the root's UI lock: the click
// classifier, the one drag in progress, the modal box, the clock the interface times with, and
// the sounds the widgets play (the sound engine registers how a named sound is made and played).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "core/Clock.h"
#include "ui/UIRect.h"

class GameUi;
class BoxUi;
class EventVisitor;

// Tells a single click from a double click (250 ms, both inclusive) and knows whether the left
// button is held. Left and right share the click state.
class UiClick {
public:
    static constexpr uint32_t kClickMs = 250;
    enum State : int { kNone = 0, kClick = 1, kDoubleClick = 2 };

    static bool IsButtonHeld();
    static bool IsClick();
    static bool IsDoubleClick();
    static int GetState();
    // Applied by the root at the start of each button slot, before any routing.
    static void OnPress(bool left, uint32_t now);
    static void OnRelease(bool left, uint32_t now);
    // Back to the start values.
    static void Clear();
};

// The one element on the pointer while a drag runs, with where it came from.
class UiDrag {
public:
    // False (the running drag unchanged) when a drag already runs.
    static bool Begin(GameUi* element, EventVisitor* event, GameUi* source, UIPoint start);
    static GameUi* GetItem();
    static EventVisitor* GetEvent();
    static GameUi* GetSource();
    static UIPoint GetStartPoint();
    // Clears the element, the event and the source; the start point and the picked item stay.
    static void End();
    static GameUi* GetPickedItem();
    static void SetPickedItem(GameUi* element);
};

// The clock of the click, drag-pacing and repeat times; the system clock unless a test sets one.
IClock& UiClock();
void SetUiClock(IClock* clock);

// The modal box: while one is set every hit test returns it.
BoxUi* GetModalBox();
void SetModalBoxPointer(BoxUi* box);
// Boxes asked to become modal while hidden behind another modal box, oldest first; each waits
// once. The first of them opens as the modal box when the modal box closes.
void AddWaitingModalBox(BoxUi* box);
void RemoveWaitingModalBox(BoxUi* box);
// The oldest waiting box, taken off the list (null when none).
BoxUi* TakeWaitingModalBox();

// How the widgets make and play their shared sounds: `create` makes a named sound effect once
// (flags 2) and gives back a handle, `play` plays a handle with a play context. Without hooks the
// widgets are silent.
using UiSoundHandle = void*;
struct UiSoundHooks {
    std::function<UiSoundHandle(const std::string& name)> create;
    std::function<void(UiSoundHandle, uint8_t context)> play;
};
void SetUiSoundHooks(UiSoundHooks hooks);
UiSoundHooks GetUiSoundHooks();
// Counts the calls of SetUiSoundHooks: a handle made under an earlier count belongs to hooks that
// have been replaced since, and a sound kept across the change is to be made again.
uint32_t UiSoundHooksSerial();
// A shared sound made through the hooks on first need; null without hooks.
UiSoundHandle CreateUiSound(const std::string& name);
void PlayUiSound(UiSoundHandle sound, uint8_t context = 1);

// Sound names of the widgets and windows.
inline constexpr const char* kPressSoundName = "Generic Drop Item";
inline constexpr const char* kReleaseSoundName = "Button Release Sound";
inline constexpr const char* kBoxSoundName = "UI Box open and close";
