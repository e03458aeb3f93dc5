#include "tools/testserver/Skills.h"

#include <mutex>
#include <string>

namespace testskills {
namespace {

struct DemoSkill {
    uint16_t id;
    uint8_t kind;
    uint16_t value;
    uint16_t baseValue;
    const char* name;
    const char* tooltip;
};

constexpr DemoSkill kSkills[] = {
    {12, 0, 34, 30, "Attack", "Your skill with weapons."},
    {11, 0, 18, 20, "Dodge", "Your chance to step aside."},
    {9, 1, 25, 25, "Meditate", "Rest the mind to win mana back."},
    {4, 2, 15, 15, "First Aid", "Bind the wounds of someone, or your own."},
    {26, 3, 7, 10, "Picklock", "Open a locked chest."},
    {22, 3, 12, 12, "Immobilization", "Hold a foe in place."},
    {35, 0, 40, 32, "Bow", "Your skill with bows."},
};

std::mutex g_lock;
std::vector<std::vector<uint8_t>> g_uses;

}  // namespace

VRKPacket SkillList() {
    VRKPacket p;
    p.Put16(kSkillList).Put16(uint16_t(std::size(kSkills)));
    for (const DemoSkill& s : kSkills) {
        const std::string name = s.name, tooltip = s.tooltip;
        p.Put16(s.id).Put8(s.kind).Put16(s.value).Put16(s.baseValue);
        p.Put16(uint32_t(name.size())).PutBytes(name);
        p.Put16(uint32_t(tooltip.size())).PutBytes(tooltip);
    }
    return p;
}

bool Answer(uint16_t id, const VRKPacket& request, std::vector<VRKPacket>& replies) {
    if (id == kSkillList && request.Size() == 2) {
        replies.push_back(SkillList());
        return true;
    }
    if (id == kUse && request.Size() == 12) {
        std::lock_guard<std::mutex> hold(g_lock);
        g_uses.emplace_back(request.Data(), request.Data() + request.Size());
        return true;
    }
    return false;
}

std::vector<std::vector<uint8_t>> TakeUses() {
    std::lock_guard<std::mutex> hold(g_lock);
    std::vector<std::vector<uint8_t>> out;
    out.swap(g_uses);
    return out;
}

}  // namespace testskills
