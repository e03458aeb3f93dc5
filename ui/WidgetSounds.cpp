#include "ui/WidgetSounds.h"

#include <array>
#include <mutex>

namespace {

struct WidgetSoundSlot {
    std::once_flag made;
    UiSoundHandle handle = nullptr;
};
std::array<WidgetSoundSlot, static_cast<std::size_t>(WidgetSound::kCount)> g_widgetSoundSlots;

const char* WidgetSoundName(WidgetSound sound) {
    switch (sound) {
        case WidgetSound::kPress: return kPressSoundName;
        case WidgetSound::kRelease: return kReleaseSoundName;
        case WidgetSound::kBox: return kBoxSoundName;
        case WidgetSound::kCount: break;
    }
    return kPressSoundName;
}

}  // namespace

UiSoundHandle GetWidgetSound(WidgetSound sound) {
    if (sound >= WidgetSound::kCount) return nullptr;
    // Without hooks there is nothing to make: the slot stays open for the call after they are set.
    if (!HasUiSoundHooks()) return nullptr;
    WidgetSoundSlot& slot = g_widgetSoundSlots[static_cast<std::size_t>(sound)];
    std::call_once(slot.made, [&slot, sound] { slot.handle = CreateUiSound(WidgetSoundName(sound)); });
    return slot.handle;
}
