// A world for the pick tests of the spell book and the skill list: a pointer, the windows under
// it, the units and objects around the player, the left button's single waiting callback, the
// cursor, the requests sent and the notices written.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Interface/character/SpellCasting.h"

namespace pickworld {

constexpr uint32_t kOwn = 0x01020304;
constexpr int16_t kOwnX = 100, kOwnY = 200;

inline std::vector<uint8_t> PacketBytes(VRKPacket p) {
    std::vector<uint8_t> out;
    while (p.GetRemaining()) out.push_back(p.Get8());
    return out;
}

// The world a pick sees: a pointer, the windows under it, the units and objects around the player.
class FakeWorld : public SpellCastWorld {
public:
    uint32_t OwnId() override { return kOwn; }
    int16_t OwnX() override { return kOwnX; }
    int16_t OwnY() override { return kOwnY; }
    void PointerPosition(int32_t& x, int32_t& y) override { x = px, y = py; }
    void ScreenToTile(int32_t x, int32_t y, int32_t& tx, int32_t& ty) override { tx = x / 10, ty = y / 10; }
    bool AtTargetFrame(int32_t, int32_t) override { return overTargetFrame; }
    bool PartyMemberAt(int32_t, int32_t, uint32_t& id) override {
        id = partyMember;
        return partyMember != 0;
    }
    bool AtLifeDragBar(int32_t, int32_t) override { return overLifeBar; }
    uint32_t HoverId() override { return hover; }
    uint32_t LockedTarget() override { return locked; }
    uint32_t CurrentTarget() override { return current; }
    void SetCurrentTarget(uint32_t id) override { current = id; }
    void LockObjects() override { ++locks; }
    void UnlockObjects() override { --locks; }
    bool UnitPos(uint32_t id, int16_t& dx, int16_t& dy) override {
        auto it = units.find(id);
        if (it == units.end()) return false;
        dx = it->second.first, dy = it->second.second;
        return true;
    }
    bool ObjectPos(uint32_t id, int16_t& dx, int16_t& dy) override {
        auto it = objects.find(id);
        if (it == objects.end()) return false;
        dx = it->second.first, dy = it->second.second;
        return true;
    }
    void SetRelationMode(int32_t mode) override { relationMode = mode; }
    bool ArmLeftClick(void* object, MouseButtonCallback fn) override {
        if (armed) return false;
        armed = fn, armedObject = object;
        return true;
    }
    void SetCursor(CV2Sprite* sprite) override { cursor = sprite; }
    CV2Sprite* CurrentCursor() override { return cursor; }
    void Send(const VRKPacket& packet) override { sent.push_back(PacketBytes(packet)); }
    void Notice(const std::string& text, bool onScreen) override { notices.push_back(text + (onScreen ? "!" : "")); }

    // The completed single left click: the waiting pick runs once and is gone.
    bool Click() {
        if (!armed) return false;
        MouseButtonCallback fn = armed;
        armed = nullptr;
        fn(armedObject, 0);
        return true;
    }

    int32_t px = 55, py = 77;  // tile (5, 7)
    bool overTargetFrame = false, overLifeBar = false;
    uint32_t partyMember = 0, hover = 0, locked = 0, current = 0;
    std::map<uint32_t, std::pair<int16_t, int16_t>> units, objects;
    int32_t relationMode = 0;
    int locks = 0;
    MouseButtonCallback armed = nullptr;
    void* armedObject = nullptr;
    CV2Sprite* cursor = nullptr;
    std::vector<std::vector<uint8_t>> sent;
    std::vector<std::string> notices;
};

}  // namespace pickworld
