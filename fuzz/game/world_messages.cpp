// Arbitrary bytes through the world-message handlers. The first byte picks the message; the rest
// is its body after the id. A short body must throw VRKPacketException and nothing else.
#include <cstddef>
#include <cstdint>

#include "game/WorldMessages.h"

namespace {
class SinkTarget : public WorldMessageTarget {
public:
    uint32_t OwnId() const override { return 1; }
    int32_t PlayerX() const override { return 1500; }
    int32_t PlayerY() const override { return 1500; }
    uint32_t MaskIndex() const override { return 40; }
    bool GetObjectPos(uint32_t id, int16_t& dx, int16_t& dy) override {
        if (id > 1000) return false;
        dx = static_cast<int16_t>(int(id % 41) - 20);
        dy = static_cast<int16_t>(int(id % 37) - 18);
        return true;
    }
    void SetHealthPercent(uint32_t, uint8_t) override {}
    uint8_t TurnToward(uint32_t, uint32_t) override { return 2; }
    void SetOwnFacing(uint8_t) override {}
    void ResetOwnAttackState() override {}
    void AddMissile(int32_t, int32_t, int32_t, uint8_t, uint32_t, uint32_t, int32_t, int32_t) override {}
    void PlayAttackSounds(uint32_t, uint8_t) override {}
    bool CountHit(uint32_t, bool probe) override { return probe; }
    void QueueAttack(uint32_t, uint32_t, uint8_t, uint8_t) override {}
    int32_t TakeLocalObjectId() override { return counter--; }
    void SetObjectLight(uint32_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t) override {}
    void SetObjectValue(uint32_t, uint16_t) override {}
    void SetObjectGuild(uint32_t, const std::string& text, uint32_t) override { bytes += text.size(); }
    void SetObjectName(uint32_t, const std::string& name, int16_t, uint32_t, uint16_t) override {
        bytes += name.size();
    }
    void SetGameClock(const GameClockMessage& m) override { bytes += m.year; }

    size_t bytes = 0;
    int32_t counter = -10000;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static SinkTarget target;
    SetWorldMessageTarget(&target);
    static void (*const handlers[])(VRKPacket&) = {&HandleMissileToCell, &HandleMissileToObject, &HandleMessage69,
                                                   &HandleMessage159,    &HandleObjectName,      &HandleGameClock};
    VRKPacket packet(data + 1, size - 1);
    try {
        handlers[data[0] % (sizeof(handlers) / sizeof(handlers[0]))](packet);
    } catch (const VRKPacketException&) {
    }
    return 0;
}
