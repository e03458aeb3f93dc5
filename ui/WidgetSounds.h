// The widgets' shared sounds: one sound object for each of them, shared by every widget of the
// process (the press and release of buttons, preview buttons, lists, sliders and scroll bars; the
// opening and closing of boxes). Each is made through the UI sound hooks the first time a widget
// needs it, on whichever thread that is (the delivery thread makes windows on their first message
// too), and only once for the same hooks: threads asking at the same time wait for the one making
// it and get the same handle. Nothing is kept while none could be made (no sound hooks set, or the
// hooks made nothing): a later call tries again. Hooks set anew make the sound anew.
#pragma once
#include <cstddef>

#include "ui/UiState.h"

enum class WidgetSound : std::size_t {
    kPress,    // kPressSoundName
    kRelease,  // kReleaseSoundName
    kBox,      // kBoxSoundName
    kCount
};

// The shared handle of `sound`, made on first need; null while none could be made.
UiSoundHandle GetWidgetSound(WidgetSound sound);
