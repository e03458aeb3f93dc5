#include "ui/WidgetSounds.h"

#include <array>
#include <mutex>

namespace {

// A handle is kept only when one was made, and only for the hooks that made it (their serial).
struct WidgetSoundSlot {
    std::mutex lock;
    UiSoundHandle handle = nullptr;
    uint32_t hooksSerial = 0;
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
    WidgetSoundSlot& slot = g_widgetSoundSlots[static_cast<std::size_t>(sound)];
    // The serial is read before the making: hooks replaced meanwhile make the sound again next time.
    const uint32_t serial = UiSoundHooksSerial();
    std::lock_guard<std::mutex> hold(slot.lock);
    if (slot.handle && slot.hooksSerial == serial) return slot.handle;
    // Null without hooks (or when they made nothing): nothing is kept, the next call tries again.
    UiSoundHandle made = CreateUiSound(WidgetSoundName(sound));
    if (made) {
        slot.handle = made;
        slot.hooksSerial = serial;
    }
    return made;
}
