// One world object: a unit, an item on the ground, a missile or the player's own character.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <string>

namespace objtype {
constexpr uint16_t kMan = 10011;
constexpr uint16_t kWoman = 10012;
constexpr uint16_t kMissile = 30027;
}  // namespace objtype

// An attack queued on an attacker, played by the object's update.
struct QueuedAttack {
    uint32_t target = 0;
    uint8_t healthPercent = 0;
    uint8_t facing = 1;
};

class VRKObject {
public:
    VRKObject() = default;
    ~VRKObject() = default;

    // Shows a speech line over the object until it expires.
    void Say(const std::string& text, uint32_t colour, int /*unused1*/ = 0, int /*unused2*/ = 0);
    void SetAppearance(const std::array<uint16_t, 9>& appearance) { this->appearance = appearance; }

    uint32_t id = 0;
    uint16_t type = 0;
    uint32_t skin = 0;
    int32_t x = 0, y = 0;  // world cell
    uint8_t facing = 1;    // keypad code
    uint8_t state = 0;     // 1 once placed
    uint8_t labelStyle = 0;  // 4 monster
    uint8_t healthPercent = 100;

    // Speech.
    std::string speech;  // player text as typed: drawn with the literal text forms only
    uint32_t speechColour = 0;
    uint32_t lastSpeechTime = 0;
    int32_t speechTicks = 0;

    // Light and relation (message 69), shown value (message 159).
    uint8_t light = 0;
    uint8_t relation = 0;
    uint8_t lightA = 0, lightB = 0, lightC = 0;
    uint16_t value = 0;
    int32_t valueCountdown = 0;
    bool nameLabel = false;

    // Attack state: a flag a missile launch raises, two counters it resets, one it caps at 3.
    uint8_t attacking = 0;
    uint8_t attackStep = 0;
    uint8_t attackFrame = 0;
    uint8_t attackCount = 0;
    std::deque<QueuedAttack> attacks;

    // Movement toward a cell, one cell per tick of the given pace.
    bool moving = false;
    int32_t moveX = 0, moveY = 0;
    uint32_t attackerId = 0, targetId = 0;  // missiles

    std::array<uint16_t, 9> appearance{};
};
