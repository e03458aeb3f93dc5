#include "game/LevelMessage.h"

#include <atomic>

namespace {
std::atomic<LevelMessageTarget*> g_levelMessageTarget{nullptr};
}  // namespace

LevelMessage DecodeLevelMessage(VRKPacket& p) {
    LevelMessage m;
    m.level = p.Get16();
    const uint64_t high = p.Get32();
    const uint64_t low = p.Get32();
    m.experienceNext = static_cast<int64_t>((high << 32) | low);
    if (p.GetRemaining() >= 12) {
        LevelMessage::Vitals v;
        v.life = p.Get32();
        v.lifeMax = p.Get32();
        v.mana = p.Get16();
        v.manaMax = p.Get16();
        m.vitals = v;
    }
    return m;
}

void SetLevelMessageTarget(LevelMessageTarget* target) { g_levelMessageTarget.store(target); }
LevelMessageTarget* GetLevelMessageTarget() { return g_levelMessageTarget.load(); }

void ApplyLevelMessage(const LevelMessage& m, LevelMessageTarget& target) {
    const bool rose = m.level > target.Level();
    const int64_t previousNext = target.ExperienceNext();
    // The new level starts where the old one ended; a level that did not rise keeps its start.
    target.SetLevelValues(m.level, m.experienceNext, rose ? std::optional<int64_t>(previousNext) : std::nullopt,
                          m.vitals);
    if (!rose) return;
    target.RaiseLevelUpNotice();
    target.PlayLevelUpEffect();
}

void ApplyListedLevel(uint16_t level, LevelMessageTarget& target) {
    target.SetLevelValues(level, target.ExperienceNext(), std::nullopt, std::nullopt);
}

void HandleLevelMessage(VRKPacket& packet) {
    const LevelMessage m = DecodeLevelMessage(packet);
    if (LevelMessageTarget* t = g_levelMessageTarget.load()) ApplyLevelMessage(m, *t);
}
