#include "SoundEngine/NamedSounds.h"

#include <memory>
#include <mutex>
#include <vector>

#include "SoundEngine/SoundObject.h"

namespace {

constexpr int kNamedSoundFlags = 2;

struct NamedSounds {
    std::mutex lock;
    std::vector<std::unique_ptr<SoundObject>> sounds;
};

// Never destroyed: handles may be asked for until the shutdown frees them, after the ordinary
// statics of this area may be gone.
NamedSounds& Registry() {
    static auto* registry = new NamedSounds;
    return *registry;
}

}  // namespace

void* CreateNamedSound(const std::string& name) {
    auto sound = std::make_unique<SoundObject>();
    sound->Create(name.c_str(), kNamedSoundFlags);
    NamedSounds& r = Registry();
    std::lock_guard<std::mutex> hold(r.lock);
    r.sounds.push_back(std::move(sound));
    return r.sounds.back().get();
}

void PlayNamedSound(void* handle, uint8_t context) {
    if (handle) static_cast<SoundObject*>(handle)->Play(context);
}

void ReleaseNamedSounds() {
    std::vector<std::unique_ptr<SoundObject>> freed;
    {
        NamedSounds& r = Registry();
        std::lock_guard<std::mutex> hold(r.lock);
        freed.swap(r.sounds);
    }
}

size_t CountNamedSounds() {
    NamedSounds& r = Registry();
    std::lock_guard<std::mutex> hold(r.lock);
    return r.sounds.size();
}
