#include "tools/testserver/HudPlay.h"

#include <string>

namespace {

VRKPacket Effect(uint32_t id, uint32_t duration, uint32_t maximum, uint32_t icon, const std::string& name,
                 uint16_t itemType, bool fromItem) {
    VRKPacket p;
    p.Put16(83).Put32(id).Put32(duration).Put32(maximum).Put32(icon).Put16(uint32_t(name.size())).PutBytes(name);
    p.Put16(itemType).Put8(fromItem ? 1 : 0);
    return p;
}

VRKPacket Prompt() {
    VRKPacket p;
    p.Put16(157);
    return p;
}

VRKPacket Question() {
    VRKPacket p;
    p.Put16(47).Put8(1);
    return p;
}

}  // namespace

std::vector<VRKPacket> HudPlayBeat(uint32_t beat, const HudPlayBeats& beats) {
    std::vector<VRKPacket> out;
    if (beat == hudplay::kEffectsBeat) {
        // Each with the spell icon of its kind: light's boost, light's healing, air's boost, earth's
        // defence.
        out.push_back(Effect(901, 0xFFFFFFFF, 0xFFFFFFFF, 21, "Blessing of the Road", 0, false));
        // From the healing potions the character carries: a click on it drinks another.
        out.push_back(Effect(902, 600'000, 600'000, 24, "Regeneration", 241, true));
        out.push_back(Effect(903, 25'000, 30'000, 3, "Haste", 0, false));
        out.push_back(Effect(hudplay::kWithdrawnEffect, 120'000, 120'000, 14, "Stone Skin", 0, false));
    }
    if (beat == hudplay::kWithdrawBeat) {
        VRKPacket p;
        p.Put16(84).Put32(hudplay::kWithdrawnEffect);
        out.push_back(p);
    }
    if (beats.prompt != 0 && beat == beats.prompt) out.push_back(Prompt());
    if (beats.question != 0 && beat == beats.question) out.push_back(Question());
    return out;
}

std::vector<VRKPacket> HudPlayBySaying(const std::string& line) {
    if (line == "prompt") return {Prompt()};
    if (line == "question") return {Question()};
    return {};
}
