#include "input/WorldHotkeys.h"

#include <atomic>

#include "world/VisualObjectList.h"

namespace {

struct WorldKeys {
    std::atomic<VisualObjectList*> objects{nullptr};
    std::atomic<const IClock*> clock{nullptr};
    std::atomic<bool> toggled{false}, named{false};
    std::atomic<uint32_t> lastToggle{0}, lastNames{0};
};

WorldKeys& Keys() {
    static WorldKeys keys;
    return keys;
}

// True when the key may act now (the first use always may), and notes the time.
bool Due(std::atomic<bool>& used, std::atomic<uint32_t>& last, uint32_t gap) {
    const IClock* clock = Keys().clock.load();
    const uint32_t now = clock ? clock->NowMs() : TimeGetTime();
    if (used.load() && !TimeReached(now, last.load() + gap)) return false;
    used = true;
    last = now;
    return true;
}

void HostilityToggle(void*) {
    WorldKeys& k = Keys();
    VisualObjectList* objects = k.objects.load();
    if (!objects || !Due(k.toggled, k.lastToggle, kHostilityToggleGapMs)) return;
    objects->Lock();
    objects->RequestHostilityToggle();
    objects->Unlock();
}

void MissingNames(void*) {
    WorldKeys& k = Keys();
    VisualObjectList* objects = k.objects.load();
    if (!objects || !Due(k.named, k.lastNames, kMissingNamesGapMs)) return;
    objects->RequestMissingNames();  // takes the Objects lock itself
}

}  // namespace

void RegisterWorldHotkeys(HotKeyList& list, uint8_t combatKey, VisualObjectList& objects, const IClock& clock) {
    WorldKeys& k = Keys();
    k.objects = &objects;
    k.clock = &clock;
    k.toggled = false;
    k.named = false;
    if (combatKey != 0) list.Register(HotKey::Make(combatKey, true, false, false), HostilityToggle, nullptr);
    list.Register(HotKey::Make('N', true, true, false), MissingNames, nullptr);
}
