// What the local test server plays in the world beyond its script and the world life: the short
// sword can be picked up (request 11: it leaves the ground, a line says so, and a while later it
// lies there again), the door opens and closes when used (request 23), and another player walks
// a round along the road near the arrival, dressed (tools/testserver/PasserbyOutfit.h), saying a
// line now and then, shows an emote over her head now and then (159), and answers a name request
// (152) with its name, guild and level and an appearance request (68) with what it wears; her
// standing (69) comes with her arrival. The character's own emote
// (request 159) comes back as message 159 on the character. The combat-mode key's request (198) is granted at once. The creatures can be
// fought (request 24): each blow takes a quarter of the creature's life, shown on its health bar and
// confirmed as the player's attack on it (96), and puts it in combat mode (kFightingMode, its marker
// shown while it is hovered) until it is whole again; the last one fells it; it comes back whole a
// while later. The spell book's Ember Dart cast on a creature (request 32) strikes it the same
// way, shown as a dart of fire (64) in place of the blow's missile. Every kCastEveryBeats the guide casts a spell (64): a healing on the passer-by, the
// next time a greater healing on himself. A visitor arrives as a seraph (98 with a seraph
// appearance: white, dark and the tavro in turn) at kFirstVisitBeat and every kVisitEveryBeats
// after, stays kVisitBeats and leaves (10003); it answers the name and appearance requests as the
// passer-by does. Asked (Fall), a wayfarer dressed as the passer-by arrives beside the character
// and takes her dying form a second later. The seed picks where on its round the passer-by starts and the order of its
// lines; the same seed always plays the same.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Network/VRKPacket.h"
#include "tools/testserver/PasserbyOutfit.h"
#include "tools/testserver/WorldLife.h"

namespace worldplay {
constexpr uint16_t kPickUp = 11, kUse = 23, kAttack = 24, kNameRequest = 152, kAppearance = 68, kHostility = 198,
                   kEmote = 159, kCast = 32;
// The spell book's "Ember Dart" cast on a creature: a dart of fire (a spell missile, effect 64)
// strikes it as a blow does.
constexpr uint16_t kEmberDart = 101, kFireDartEffect = 30014;
// The life a blow takes (of 100), and the beats a felled creature stays away.
constexpr uint8_t kBlow = 25;
// The combat mode of a creature struck and not yet whole again (255: none).
constexpr uint8_t kFightingMode = 1;
constexpr uint32_t kFelledBeats = 20;
constexpr uint32_t kPasserbyId = 4001;
constexpr uint16_t kPasserbyType = 10012;
// The level the passer-by's name reply (152) gives after her guild colour.
constexpr uint16_t kPasserbyLevel = 12;
// Beats a picked-up sword stays away.
constexpr uint32_t kSwordAwayBeats = 40;
// The passer-by says a line every this many beats, and shows an emote at this beat of each such
// round.
constexpr uint32_t kLineEveryBeats = 24;
// The guide's spells: the beat of the cycle, the cycle, and the effects.
constexpr uint32_t kCastBeat = 6, kCastEveryBeats = 12;
constexpr uint16_t kHealingEffect = 30001, kGreaterHealingEffect = 30132;
// The visitor who arrives as a seraph, where it stands (from the arrival cell), and when.
constexpr uint32_t kVisitorId = 4101;
constexpr uint16_t kVisitorType = 10011;
constexpr int16_t kVisitorDx = 2, kVisitorDy = -2;
constexpr uint32_t kFirstVisitBeat = 16, kVisitEveryBeats = 80, kVisitBeats = 40;
constexpr uint32_t kEmoteBeat = 4;
// The wayfarer who falls beside the character when asked ("fall"): she arrives one cell east of
// it at the next beat, stands kFallBeats beats and then takes her dying form (10002 with 16012).
constexpr uint32_t kFallerId = 4201;
constexpr uint16_t kFallerType = 10012, kFallerDying = 16012;
constexpr uint32_t kFallBeats = 2;
}  // namespace worldplay

struct WorldPlayOptions {
    WorldLifeOptions life;
    uint32_t seed = 1;
    std::string passerbyName = "Mira";
    std::string visitorName = "Aurel";
    std::string fallerName = "Tamsin";
};

class WorldPlay {
public:
    explicit WorldPlay(WorldPlayOptions options = {});

    // The replies to a request this play answers, or nothing when the request is not one of its
    // own (the script answers it then). Malformed requests get no reply.
    std::optional<std::vector<VRKPacket>> Handle(const VRKPacket& request);
    // The messages of world-life beat n (0 is the arrival).
    std::vector<VRKPacket> Beat(uint32_t beat);
    // Shapes the world life's messages of the beat being played by the fights: a creature shows
    // the life it has left, and a felled one is not placed until it comes back.
    void ShapeWorldLife(std::vector<VRKPacket>& messages);

    bool SwordOnGround() const { return swordAwayUntil_ == 0; }
    // The wayfarer falls beside the character standing at (x, y) (kFallerId): nothing while one
    // is already on her way.
    void Fall(int16_t x, int16_t y);
    // The passer-by's cell at a beat.
    std::pair<int16_t, int16_t> PasserbyAt(uint32_t beat) const;
    // The line the passer-by says at its n-th saying.
    const std::string& PasserbyLine(uint32_t n) const;
    // The chat line (27) in which the passer-by says `text`.
    VRKPacket PasserbySays(const std::string& text) const;
    // The emote (1 to 136) the passer-by shows at her n-th emote.
    uint16_t PasserbyEmote(uint32_t n) const;
    // A creature's life (0 to 100; 0 while felled), by its place in the herd.
    uint8_t CreatureLife(int i) const { return creatures_[static_cast<size_t>(i)].life; }

private:
    WorldPlayOptions options_;
    uint32_t beat_ = 0;            // the last beat played
    uint32_t swordAwayUntil_ = 0;  // 0: on the ground
    bool doorOpen_ = false;
    struct Faller {
        int16_t x = 0, y = 0;
        uint32_t arriveBeat = 0, fallBeat = 0;
        bool placed = false;
    };
    std::optional<Faller> faller_;
    struct Creature {
        uint8_t life = 100;
        uint32_t backAt = 0;  // while felled: the beat it comes back
        bool seen = false;    // placed at least once: x and y hold its cell
        uint16_t x = 0, y = 0, type = 0;
    };
    std::array<Creature, worldlife::kMonsters> creatures_{};
    std::vector<VRKPacket> Attack(uint32_t object);
    // A blow at a creature: its life falls and shows; `missile` confirms it as the player's attack
    // (96) once it stands.
    std::vector<VRKPacket> Strike(uint32_t object, bool missile);
};
