#include "tools/testserver/Spells.h"

#include <string>

namespace testspells {
namespace {

struct DemoSpell {
    uint16_t id;
    uint8_t kind;
    uint16_t value;
    uint32_t timeMs;
    uint16_t order;
    uint16_t elementCode;  // 0 dark, 1 fire, 2 earth, 3 air, 4 water, 5 light, 6 neutral
    uint16_t flagCode;
    uint32_t icon;
    const char* name;
    const char* description;
};

constexpr DemoSpell kSpells[] = {
    {101, 0, 12, 1500, 2, 1, 1, 101, "Ember Dart", "A dart of fire thrown at one foe."},
    {102, 6, 30, 90000, 9, 1, 2, 102, "Ash Rain", "Burning ash falls on a place."},
    {103, 0, 8, 0, 1, 4, 1, 103, "Frost Needle", ""},
    {104, 4, 20, 60000, 5, 4, 1, 104, "Tidal Mend", "Heals a friend."},
    {105, 5, 25, 120000, 3, 3, 2, 105, "Gale Step", "Carries the caster on the wind."},
    {106, 3, 18, 1000, 4, 2, 1, 106, "Stone Skin", "Hardens a friend's skin."},
    {107, 18, 40, 300000, 6, 5, 1, 107, "Dawn Light", "Lights the surroundings."},
    {108, 16, 15, 5000, 7, 6, 2, 108, "Quiet Ward", "A ward on the ground."},
    {109, 0, 22, 30000, 1, 0, 1, 109, "Night Grasp", "Binds a foe in shadow."},
};

std::mutex g_lock;
std::vector<std::vector<uint8_t>> g_casts;

}  // namespace

VRKPacket KnownSpells() {
    VRKPacket p;
    const uint16_t count = uint16_t(std::size(kSpells) + 1);
    p.Put16(kKnownSpells).Put8(0).Put16(80).Put16(120).Put16(count);
    p.Put16(0);  // an empty entry, as the server sends for a forgotten spell
    for (const DemoSpell& s : kSpells) {
        const std::string description = s.description, name = s.name;
        p.Put16(s.id).Put8(s.kind).Put8(0).Put16(s.value).Put32(s.timeMs).Put16(s.order);
        p.Put16(s.elementCode).Put16(s.flagCode).Put32(s.icon);
        p.Put16(uint32_t(description.size())).PutBytes(description);
        p.Put16(uint32_t(name.size())).PutBytes(name);
    }
    return p;
}

bool Answer(uint16_t id, const VRKPacket& request, std::vector<VRKPacket>& replies) {
    if (id == kKnownSpells && request.Size() == 3) {
        replies.push_back(KnownSpells());
        return true;
    }
    if (id == kCast && request.Size() == 12) {
        std::lock_guard<std::mutex> hold(g_lock);
        g_casts.emplace_back(request.Data(), request.Data() + request.Size());
        return true;
    }
    return false;
}

std::vector<std::vector<uint8_t>> TakeCasts() {
    std::lock_guard<std::mutex> hold(g_lock);
    std::vector<std::vector<uint8_t>> out;
    out.swap(g_casts);
    return out;
}

}  // namespace testspells
