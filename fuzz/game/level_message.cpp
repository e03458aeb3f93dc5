// Arbitrary bytes as the body of the level message: a short body must throw VRKPacketException
// and change nothing; any other body applies whole.
#include <cstddef>
#include <cstdint>

#include "game/LevelMessage.h"

namespace {
class SinkPlayer : public LevelMessageTarget {
public:
    uint32_t Level() const override { return level; }
    int64_t ExperienceNext() const override { return next; }
    void SetLevelValues(uint16_t l, int64_t n, std::optional<int64_t> start,
                        const std::optional<LevelMessage::Vitals>&) override {
        level = l;
        next = n;
        if (start) levelStart = *start;
    }
    void RaiseLevelUpNotice() override { ++notices; }
    void PlayLevelUpEffect() override { ++effects; }
    uint32_t level = 1;
    int64_t next = 0, levelStart = 0;
    uint64_t notices = 0, effects = 0;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SinkPlayer player;
    SetLevelMessageTarget(&player);
    VRKPacket packet(data, size);
    try {
        HandleLevelMessage(packet);
    } catch (const VRKPacketException&) {
    }
    if (player.notices != player.effects) __builtin_trap();
    return 0;
}
