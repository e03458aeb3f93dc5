#include "tools/testserver/WorldPlay.h"

#include <algorithm>
#include <array>

#include "tools/testserver/LoginScript.h"
#include "tools/testserver/MessageWriting.h"

namespace {

using namespace worldplay;

using testserver::PutString16;

// Message 27: facing, speech-only, speaker, colour, value, name, text, force-log, monster speech.
VRKPacket ChatLine(uint32_t speaker, const std::string& name, const std::string& text, uint32_t colour) {
    VRKPacket chat;
    chat.Put16(27).Put8(2).Put8(0).Put32(speaker).Put32(colour).Put32(0);
    PutString16(chat, name);
    PutString16(chat, text);
    chat.Put8(1).Put8(0);
    return chat;
}

VRKPacket WorldPlayObjectAt(int16_t x, int16_t y, uint16_t type, uint32_t id, uint8_t relationCode, uint8_t status) {
    VRKPacket p;
    p.Put16(10004).Put16(static_cast<uint16_t>(x)).Put16(static_cast<uint16_t>(y)).Put16(type).Put32(id);
    p.Put8(status).Put8(0).Put8(relationCode).Put8(100).Put8(255).Put8(255);
    return p;
}

// Message 69 as the passer-by's placement gives it (light 0, relation code 1, health 100): her
// standing toward the character's group, which the object information shows as her friendly kind.
VRKPacket WorldPlayStanding(uint32_t id) {
    VRKPacket p;
    p.Put16(69).Put32(0).Put16(0).Put16(0).Put32(id).Put8(0).Put8(0).Put8(1).Put8(100).Put8(255).Put8(255);
    return p;
}

// Message 68: the object id, the nine worn places and the tag.
VRKPacket Worn(uint32_t id, const std::array<uint16_t, 9>& outfit) {
    VRKPacket p;
    p.Put16(kAppearance).Put32(id);
    for (uint16_t v : outfit) p.Put16(v);
    p.Put16(0);
    return p;
}

// The passer-by's round: along the road west of the arrival and back, one tile per beat.
constexpr std::array<std::array<int8_t, 2>, 12> kRound = {
    {{-6, 1}, {-5, 1}, {-4, 1}, {-3, 1}, {-2, 1}, {-1, 1}, {0, 1}, {-1, 1}, {-2, 1}, {-3, 1}, {-4, 1}, {-5, 1}}};
// The last one holds what the client would read as colour tags, quotes and braces: a player's line
// shows exactly as typed.
const std::array<std::string, 5> kLines = {"Lovely evening for a walk!", "Have you seen the bridge over the river?",
                                           "The guide knows the roads well.", "Mind the mummy by the wall.",
                                           "I typed [:#00ff00:]green[/], \"quotes\" and {braces}: they show as typed."};

// The seed's mix, so that near seeds start far apart.
uint32_t Mix(uint32_t seed) {
    seed ^= seed >> 16;
    seed *= 0x7feb352dU;
    seed ^= seed >> 15;
    return seed;
}

}  // namespace

WorldPlay::WorldPlay(WorldPlayOptions options) : options_(std::move(options)) {}

std::pair<int16_t, int16_t> WorldPlay::PasserbyAt(uint32_t beat) const {
    const auto& step = kRound[(beat + Mix(options_.seed)) % kRound.size()];
    return {static_cast<int16_t>(options_.life.centreX + step[0]),
            static_cast<int16_t>(options_.life.centreY + step[1])};
}

const std::string& WorldPlay::PasserbyLine(uint32_t n) const {
    return kLines[(n + Mix(options_.seed + 1)) % kLines.size()];
}

VRKPacket WorldPlay::PasserbySays(const std::string& text) const {
    return ChatLine(kPasserbyId, options_.passerbyName, text, 0xFFFFFF);
}

uint16_t WorldPlay::PasserbyEmote(uint32_t n) const {
    return static_cast<uint16_t>(1 + (n * 7 + Mix(options_.seed + 2)) % 136);
}

namespace {
// Message 159: an emote over an object (the emote, then the object's id).
VRKPacket WorldPlayEmote(uint16_t emote, uint32_t object) {
    VRKPacket p;
    p.Put16(worldplay::kEmote).Put16(emote).Put32(object);
    return p;
}
}  // namespace

std::optional<std::vector<VRKPacket>> WorldPlay::Handle(const VRKPacket& message) {
    VRKPacket request = message;
    request.SetPosition(0);
    std::vector<VRKPacket> replies;
    try {
        const uint16_t id = request.Get16();
        if (id == kNameRequest) {
            const uint32_t object = request.Get32();
            if (object != kPasserbyId && object != kVisitorId && object != kFallerId) return std::nullopt;
            // id, name, name colour, name flags, guild, guild colour
            VRKPacket r;
            r.Put16(kNameRequest).Put32(object);
            PutString16(r, object == kVisitorId  ? options_.visitorName
                           : object == kFallerId ? options_.fallerName
                                                 : options_.passerbyName);
            r.Put32(0xFFFFFF).Put16(0);
            PutString16(r, "Wayfarers");
            r.Put32(0xC8C8C8).Put16(kPasserbyLevel);
            replies.push_back(std::move(r));
            return replies;
        }
        if (id == kHostility) {  // u32: 1 asks for the all-hostile mode, 0 to leave it
            const uint32_t on = request.Get32() != 0 ? 1 : 0;
            VRKPacket mode;
            mode.Put16(kHostility).Put32(on).Put32(1);  // the mode, and "apply it"
            replies.push_back(std::move(mode));
            return replies;
        }
        if (id == kEmote) {  // the character's emote: shown over it, as to everyone around
            replies.push_back(WorldPlayEmote(request.Get16(), LoginScript::kOwnId));
            return replies;
        }
        if (id == kAppearance) {  // object id, x, y: a character came into the client's view
            const uint32_t object = request.Get32();
            if (object != kPasserbyId && object != kVisitorId && object != kFallerId) return std::nullopt;
            replies.push_back(Worn(object, kPasserbyOutfit));
            return replies;
        }
        if (id == kCast) {  // u16 spell, u16 x, u16 y, u32 target
            const uint16_t spell = request.Get16();
            request.Get16();
            request.Get16();
            const uint32_t target = request.Get32();
            const uint32_t first = worldlife::kFirstMonsterId;
            // Any other cast is the spell book's alone (the rest of the server takes it).
            if (spell != kEmberDart || target < first || target >= first + worldlife::kMonsters) return std::nullopt;
            const Creature& c = creatures_[target - first];
            if (c.backAt != 0 || !c.seen) return replies;
            replies.push_back(testserver::EffectAt(kFireDartEffect, static_cast<int16_t>(c.x),
                                                   static_cast<int16_t>(c.y), LoginScript::kOwnId, target));
            for (VRKPacket& p : Strike(target, false)) replies.push_back(std::move(p));
            return replies;
        }
        if (id != kPickUp && id != kUse && id != kAttack) return std::nullopt;
        request.Get16();  // x
        request.Get16();  // y
        const uint32_t object = request.Get32();
        if (id == kAttack) return Attack(object);
        if (id == kPickUp) {
            if (object != worldlife::kSwordId || !SwordOnGround()) {
                replies.push_back(ChatLine(0, "", "There is nothing here to pick up.", 0xFFFFFF));
                return replies;
            }
            swordAwayUntil_ = beat_ + kSwordAwayBeats;
            VRKPacket gone;
            gone.Put16(10003).Put32(object);
            replies.push_back(std::move(gone));
            replies.push_back(ChatLine(0, "", "You pick up the Short Sword.", 0x32CD32));
            return replies;
        }
        // The door is the only thing here to use; a use of anything else (a carried item shares
        // the request) is left to the rest of the server.
        if (object != worldlife::kDoorId) return std::nullopt;
        doorOpen_ = !doorOpen_;
        VRKPacket door;
        door.Put16(10002).Put32(object).Put16(doorOpen_ ? worldlife::kOpenDoor : worldlife::kClosedDoor).Put8(0);
        replies.push_back(std::move(door));
        return replies;
    } catch (const VRKPacketException&) {
        return std::vector<VRKPacket>{};
    }
}

namespace {
// The byte of the health in an object-at-position message: after the id, x, y, type, object id,
// flag byte, light and relation code.
constexpr size_t kHealthByte = 2 + 2 + 2 + 2 + 4 + 1 + 1 + 1;
}  // namespace

std::vector<VRKPacket> WorldPlay::Attack(uint32_t object) {
    const uint32_t first = worldlife::kFirstMonsterId;
    if (object < first || object >= first + worldlife::kMonsters)
        return {ChatLine(0, "", "You cannot fight that.", 0xFFFFFF)};
    return Strike(object, true);
}

std::vector<VRKPacket> WorldPlay::Strike(uint32_t object, bool missile) {
    std::vector<VRKPacket> replies;
    Creature& c = creatures_[object - worldlife::kFirstMonsterId];
    if (c.backAt != 0 || !c.seen) return replies;  // not there to be hit
    c.life = static_cast<uint8_t>(c.life > kBlow ? c.life - kBlow : 0);
    if (c.life == 0) {
        c.backAt = beat_ + kFelledBeats;
        VRKPacket gone;
        gone.Put16(10003).Put32(object);
        replies.push_back(std::move(gone));
        replies.push_back(ChatLine(0, "", "The creature falls.", 0xFFD700));
        return replies;
    }
    // Relation code 3 and status 4, as the world life places the creatures.
    VRKPacket hit;
    hit.Put16(10004).Put16(c.x).Put16(c.y).Put16(c.type).Put32(object);
    hit.Put8(4).Put8(0).Put8(3).Put8(c.life).Put8(worldplay::kFightingMode).Put8(255);
    replies.push_back(std::move(hit));
    replies.push_back(
        ChatLine(0, "", "You strike the creature: " + std::to_string(c.life) + "% of its life is left.", 0xFF8C00));
    if (!missile) return replies;
    // The blow confirmed (96): the attacker (the player), the target and its life left.
    VRKPacket blow;
    blow.Put16(96).Put32(LoginScript::kOwnId).Put32(object).Put8(c.life);
    replies.push_back(std::move(blow));
    return replies;
}

void WorldPlay::ShapeWorldLife(std::vector<VRKPacket>& messages) {
    const uint32_t first = worldlife::kFirstMonsterId;
    std::vector<VRKPacket> kept;
    kept.reserve(messages.size());
    for (VRKPacket& m : messages) {
        const std::vector<uint8_t>& bytes = m.Bytes();
        if (bytes.size() > kHealthByte && (bytes[0] << 8 | bytes[1]) == 10004) {
            const uint32_t object =
                uint32_t(bytes[8]) << 24 | uint32_t(bytes[9]) << 16 | uint32_t(bytes[10]) << 8 | bytes[11];
            if (object >= first && object < first + worldlife::kMonsters) {
                Creature& c = creatures_[object - first];
                if (c.backAt != 0) {
                    if (beat_ < c.backAt) continue;  // still felled
                    c.backAt = 0;
                    c.life = 100;
                }
                c.seen = true;
                c.x = static_cast<uint16_t>(bytes[2] << 8 | bytes[3]);
                c.y = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
                c.type = static_cast<uint16_t>(bytes[6] << 8 | bytes[7]);
                std::vector<uint8_t> shaped = bytes;
                shaped[kHealthByte] = c.life;
                if (c.life < 100) shaped[kHealthByte + 1] = worldplay::kFightingMode;
                kept.emplace_back(shaped.data(), shaped.size());
                continue;
            }
        }
        kept.push_back(std::move(m));
    }
    messages = std::move(kept);
}

std::vector<VRKPacket> WorldPlay::Beat(uint32_t beat) {
    beat_ = beat;
    std::vector<VRKPacket> out;
    if (beat == 0) {
        swordAwayUntil_ = 0;
        doorOpen_ = false;
        creatures_ = {};
    }
    if (swordAwayUntil_ != 0 && beat >= swordAwayUntil_) {
        swordAwayUntil_ = 0;
        out.push_back(WorldPlayObjectAt(static_cast<int16_t>(options_.life.centreX + 1),
                                        static_cast<int16_t>(options_.life.centreY + 2), worldlife::kSwordType,
                                        worldlife::kSwordId, 3, 0));
    }
    const auto [x, y] = PasserbyAt(beat);
    // Relation code 1: a friendly character; status 2 as the guide's.
    out.push_back(WorldPlayObjectAt(x, y, kPasserbyType, kPasserbyId, 1, 2));
    if (beat == 0) {
        out.push_back(Worn(kPasserbyId, kPasserbyOutfit));
        out.push_back(WorldPlayStanding(kPasserbyId));
    }
    if (beat % kLineEveryBeats == kLineEveryBeats / 2)
        out.push_back(PasserbySays(PasserbyLine(beat / kLineEveryBeats)));
    // The guide's spells: a healing on the passer-by where it walks, then a greater one on himself.
    if (beat % kCastEveryBeats == kCastBeat) {
        const uint32_t guide = options_.life.guideId;
        if (beat / kCastEveryBeats % 2 == 0)
            out.push_back(testserver::EffectAt(kHealingEffect, x, y, guide, kPasserbyId));
        else
            out.push_back(testserver::EffectAt(kGreaterHealingEffect, static_cast<int16_t>(options_.life.centreX - 2),
                                               static_cast<int16_t>(options_.life.centreY - 2), guide, guide));
    }
    // The visitor arrives as a seraph of each kind in turn, and leaves again.
    if (beat >= kFirstVisitBeat) {
        const uint32_t since = (beat - kFirstVisitBeat) % kVisitEveryBeats;
        const uint32_t visit = (beat - kFirstVisitBeat) / kVisitEveryBeats;
        if (since == 0)
            out.push_back(testserver::CharacterAt(kVisitorId, static_cast<int16_t>(options_.life.centreX + kVisitorDx),
                                                  static_cast<int16_t>(options_.life.centreY + kVisitorDy),
                                                  kVisitorType, static_cast<uint16_t>(1 + visit % 3)));
        if (since == kVisitBeats) {
            VRKPacket gone;
            gone.Put16(10003).Put32(kVisitorId);
            out.push_back(std::move(gone));
        }
    }
    if (beat % kLineEveryBeats == kEmoteBeat)
        out.push_back(WorldPlayEmote(PasserbyEmote(beat / kLineEveryBeats), kPasserbyId));
    if (faller_ && !faller_->placed && beat >= faller_->arriveBeat) {
        out.push_back(WorldPlayObjectAt(faller_->x, faller_->y, kFallerType, kFallerId, 1, 2));
        out.push_back(Worn(kFallerId, kPasserbyOutfit));
        out.push_back(WorldPlayStanding(kFallerId));
        faller_->placed = true;
        faller_->fallBeat = beat + kFallBeats;
    }
    if (faller_ && faller_->placed && beat >= faller_->fallBeat) {
        // Her dying form: the client shows her dying and then her corpse, and removes it itself.
        VRKPacket dying;
        dying.Put16(10002).Put32(kFallerId).Put16(kFallerDying).Put8(0);
        out.push_back(std::move(dying));
        faller_.reset();
    }
    return out;
}

void WorldPlay::Fall(int16_t x, int16_t y) {
    if (faller_) return;
    faller_ = Faller{static_cast<int16_t>(x + 1), y, beat_ + 1};
}
