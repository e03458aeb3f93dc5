#include "Interface/character/Skills.h"

#include "Interface/windowkit/WindowColours.h"

namespace skills {

std::vector<SkillInfo> DecodeSkillList(VRKPacket& p) {
    const uint16_t count = p.Get16();
    constexpr size_t kSmallestEntry = 11;  // id, kind, value, base value, two empty texts
    std::vector<SkillInfo> out;
    out.reserve(p.CheckedCount(count, kSmallestEntry));
    for (uint16_t i = 0; i < count; ++i) {
        SkillInfo s;
        s.id = p.Get16();
        s.kind = p.Get8();
        s.value = p.Get16();
        s.baseValue = p.Get16();
        s.name = p.GetString();
        s.tooltip = p.GetString();
        out.push_back(std::move(s));
    }
    return out;
}

uint32_t RowColour(uint16_t value, uint16_t baseValue) {
    if (value > baseValue) return 0x0AAA32;
    if (value < baseValue) return 0x0000FF;
    return windowcolour::kValue;
}

std::string ValueText(const SkillInfo& skill) {
    return std::to_string(skill.value) + " / " + std::to_string(skill.baseValue);
}

VRKPacket UseRequest(uint16_t skillId, uint16_t x, uint16_t y, uint32_t target) {
    VRKPacket p;
    p.Put16(kUseRequest).Put16(skillId).Put16(x).Put16(y).Put32(target);
    return p;
}

SkillList& SkillList::Instance() {
    static SkillList list;
    return list;
}

void SkillList::Replace(std::vector<SkillInfo> skills) {
    CriticalSectionLock hold(lock_);
    skills_ = std::move(skills);
}

std::vector<SkillInfo> SkillList::Copy() {
    CriticalSectionLock hold(lock_);
    return skills_;
}

size_t SkillList::Count() {
    CriticalSectionLock hold(lock_);
    return skills_.size();
}

}  // namespace skills
