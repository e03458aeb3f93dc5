// The level message (37): the character's level, the experience the next level needs, life and
// mana with their maxima. When the level rose, the level-up notice shows for five seconds and a
// level-up effect plays on the own character's cell.
//
// The message is decoded whole before anything changes. Level and experience are required; life
// and mana follow when the server sends them (a shorter message leaves them as they were).
#pragma once
#include <cstdint>
#include <optional>

#include "Network/VRKPacket.h"

namespace levelmsg {
constexpr uint16_t kLevel = 37;  // the own level, experience and vitals; a level up shows its notice and effect
constexpr uint16_t kLevelUpEffect = 30304;
constexpr int8_t kLevelUpEffectLight = 100;
}  // namespace levelmsg

struct LevelMessage {
    uint16_t level = 0;
    int64_t experienceNext = 0;  // two 32-bit halves on the wire, high first
    struct Vitals {
        uint32_t life = 0, lifeMax = 0;
        uint16_t mana = 0, manaMax = 0;
    };
    std::optional<Vitals> vitals;
};

// Throws VRKPacketException when level or experience are missing.
LevelMessage DecodeLevelMessage(VRKPacket& packet);

// What the handler changes: the player's values, the notice and the effect.
class LevelMessageTarget {
public:
    virtual ~LevelMessageTarget() = default;
    virtual uint32_t Level() const = 0;
    virtual int64_t ExperienceNext() const = 0;
    // Applies the new values; levelStart (when the level rose) is the experience at which the new
    // level began.
    virtual void SetLevelValues(uint16_t level, int64_t experienceNext, std::optional<int64_t> levelStart,
                                const std::optional<LevelMessage::Vitals>& vitals) = 0;
    virtual void RaiseLevelUpNotice() = 0;
    virtual void PlayLevelUpEffect() = 0;
};
void SetLevelMessageTarget(LevelMessageTarget* target);
LevelMessageTarget* GetLevelMessageTarget();

// Applies a decoded message to a target: the notice and the effect come only when the level is
// higher than the target's.
void ApplyLevelMessage(const LevelMessage& message, LevelMessageTarget& target);
// A level that is no rise (the chosen character's list entry on a switch): the level changes,
// the experience thresholds and the vitals stay, and no notice shows.
void ApplyListedLevel(uint16_t level, LevelMessageTarget& target);
// The dispatcher's handler (read position after the id).
void HandleLevelMessage(VRKPacket& packet);
