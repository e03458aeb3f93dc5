// What the test server plays in the world beyond its script: the sword picked up and back, the
// door used, the creatures fought, the passer-by who walks, talks and tells its name, the guide's
// spells and the visitor who arrives as a seraph, all fixed by the seed.
#include "tools/testserver/WorldPlay.h"
#include "game/ObjectMessages.h"
#include "tests/Network/ServerRequests.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tools/testserver/LoginScript.h"

namespace {

using namespace worldplay;

VRKPacket WorldCellRequest(uint16_t id, uint32_t object) { return VRKPacket::CellRequest(id, 123, 343, object); }

std::string TextOfChatLine(VRKPacket p) {
    p.SetPosition(0);
    EXPECT_EQ(p.Get16(), 27u);
    p.Get8(), p.Get8(), p.Get32(), p.Get32(), p.Get32();
    auto text = [&] {
        const uint16_t n = p.Get16();
        std::string s(n, '\0');
        for (char& c : s) c = static_cast<char>(p.Get8());
        return s;
    };
    text();  // the name
    return text();
}

TEST(WorldPlay, TheSwordIsPickedUpOnceAndLiesThereAgainLater) {
    WorldPlay play;
    play.Beat(0);
    const auto picked = play.Handle(WorldCellRequest(kPickUp, worldlife::kSwordId));
    ASSERT_TRUE(picked.has_value());
    ASSERT_EQ(picked->size(), 2u);
    EXPECT_EQ(nettest::IdOf((*picked)[0]), 10003u) << "it leaves the ground";
    EXPECT_EQ(TextOfChatLine((*picked)[1]), "You pick up the Short Sword.");
    EXPECT_FALSE(play.SwordOnGround());

    const auto again = play.Handle(WorldCellRequest(kPickUp, worldlife::kSwordId));
    ASSERT_TRUE(again.has_value());
    ASSERT_EQ(again->size(), 1u);
    EXPECT_EQ(TextOfChatLine((*again)[0]), "There is nothing here to pick up.");

    bool back = false;
    for (uint32_t beat = 1; beat <= kSwordAwayBeats && !back; ++beat)
        for (VRKPacket p : play.Beat(beat)) {
            p.SetPosition(0);
            if (p.Get16() != 10004) continue;
            p.Get16(), p.Get16(), p.Get16();
            back = back || p.Get32() == worldlife::kSwordId;
        }
    EXPECT_TRUE(back);
    EXPECT_TRUE(play.SwordOnGround());
}

TEST(WorldPlay, UsingTheDoorOpensAndClosesIt) {
    WorldPlay play;
    play.Beat(0);
    for (uint16_t expected : {worldlife::kOpenDoor, worldlife::kClosedDoor, worldlife::kOpenDoor}) {
        const auto r = play.Handle(WorldCellRequest(kUse, worldlife::kDoorId));
        ASSERT_TRUE(r.has_value());
        ASSERT_EQ(r->size(), 1u);
        VRKPacket p = (*r)[0];
        p.SetPosition(0);
        EXPECT_EQ(p.Get16(), 10002u);
        EXPECT_EQ(p.Get32(), worldlife::kDoorId);
        EXPECT_EQ(p.Get16(), expected);
    }
    EXPECT_FALSE(play.Handle(WorldCellRequest(kUse, 99)).has_value()) << "the use of a carried item is the inventory's";
}

TEST(WorldPlay, OtherRequestsAndMalformedOnesAreNotAnswered) {
    WorldPlay play;
    EXPECT_FALSE(play.Handle(WorldCellRequest(20, 0)).has_value()) << "the script's";
    VRKPacket name;
    name.Put16(kNameRequest).Put32(2000).Put16(0).Put16(0).Put16(0);
    EXPECT_FALSE(play.Handle(name).has_value()) << "the guide's name is the script's";
    VRKPacket shortPickUp;
    shortPickUp.Put16(kPickUp).Put16(1);
    const auto r = play.Handle(shortPickUp);
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->empty());
    EXPECT_TRUE(play.SwordOnGround());
}

// The health byte (or, `combat`, the combat-mode byte after it) of the world life's placement of a
// creature, or -1 when the beat does not place it.
int PlacedHealth(const std::vector<VRKPacket>& beat, uint32_t creature, bool combat = false) {
    for (VRKPacket p : beat) {
        p.SetPosition(0);
        if (p.Get16() != 10004) continue;
        p.Get16(), p.Get16(), p.Get16();
        if (p.Get32() != creature) continue;
        p.Get8(), p.Get8(), p.Get8();
        const int health = p.Get8();
        return combat ? p.Get8() : health;
    }
    return -1;
}

// Each blow takes a quarter of the creature's life, which its placements then show; the fourth
// fells it (removed, not placed) until it comes back whole. Others cannot be fought.
TEST(WorldPlay, CreaturesLoseLifeToBlowsFallAndComeBack) {
    const WorldLifeOptions life;
    WorldPlay play;
    const uint32_t wolf = worldlife::kFirstMonsterId + 1;
    auto playBeat = [&](uint32_t beat) {
        play.Beat(beat);
        std::vector<VRKPacket> messages = WorldLifeBeat(life, beat);
        play.ShapeWorldLife(messages);
        return messages;
    };
    const std::vector<VRKPacket> first = playBeat(0);
    ASSERT_EQ(PlacedHealth(first, wolf), 100);
    EXPECT_EQ(PlacedHealth(first, wolf, true), 255) << "whole, it is in no combat mode";
    for (int left : {75, 50, 25}) {
        const auto r = play.Handle(WorldCellRequest(kAttack, wolf));
        ASSERT_TRUE(r.has_value());
        ASSERT_EQ(r->size(), 3u);
        VRKPacket hit = (*r)[0];
        EXPECT_EQ(PlacedHealth({hit}, wolf), left) << "the health bar shows the blow at once";
        EXPECT_EQ(PlacedHealth({hit}, wolf, true), worldplay::kFightingMode) << "struck, it fights";
        EXPECT_EQ(TextOfChatLine((*r)[1]),
                  "You strike the creature: " + std::to_string(left) + "% of its life is left.");
        VRKPacket blow = (*r)[2];  // the own attack confirmed on its target
        blow.SetPosition(0);
        EXPECT_EQ(blow.Get16(), 96u);
        EXPECT_EQ(blow.Get32(), 1000u);
        EXPECT_EQ(blow.Get32(), wolf);
        EXPECT_EQ(blow.Get8(), left);
    }
    const std::vector<VRKPacket> later = playBeat(1);
    EXPECT_EQ(PlacedHealth(later, wolf), 25) << "the world life keeps showing what is left";
    EXPECT_EQ(PlacedHealth(later, wolf, true), worldplay::kFightingMode) << "and the creature's combat mode";
    const auto fell = play.Handle(WorldCellRequest(kAttack, wolf));
    ASSERT_TRUE(fell.has_value());
    ASSERT_EQ(fell->size(), 2u);
    EXPECT_EQ(nettest::IdOf((*fell)[0]), 10003u);
    EXPECT_EQ(TextOfChatLine((*fell)[1]), "The creature falls.");
    EXPECT_EQ(play.CreatureLife(1), 0);
    EXPECT_TRUE(play.Handle(WorldCellRequest(kAttack, wolf))->empty()) << "nothing there to hit";
    EXPECT_EQ(PlacedHealth(playBeat(2), wolf), -1) << "felled: not placed";
    EXPECT_EQ(PlacedHealth(playBeat(2), worldlife::kFirstMonsterId), 100) << "the others walk on";
    const std::vector<VRKPacket> back = playBeat(1 + kFelledBeats);
    EXPECT_EQ(PlacedHealth(back, wolf), 100) << "back whole";
    EXPECT_EQ(PlacedHealth(back, wolf, true), 255) << "and out of combat mode";

    const auto guide = play.Handle(WorldCellRequest(kAttack, kPasserbyId));
    ASSERT_TRUE(guide.has_value());
    ASSERT_EQ(guide->size(), 1u);
    EXPECT_EQ(TextOfChatLine((*guide)[0]), "You cannot fight that.");
    VRKPacket shortAttack;
    shortAttack.Put16(kAttack).Put16(1).Put16(2);
    EXPECT_TRUE(play.Handle(shortAttack)->empty());
}

TEST(WorldPlay, ThePasserbyWalksTalksAndTellsItsName) {
    WorldPlay play;
    VRKPacket name;
    name.Put16(kNameRequest).Put32(kPasserbyId).Put16(0).Put16(0).Put16(0);
    const auto named = play.Handle(name);
    ASSERT_TRUE(named.has_value());
    ASSERT_EQ(named->size(), 1u);
    VRKPacket n = (*named)[0];
    n.SetPosition(0);
    EXPECT_EQ(n.Get16(), kNameRequest);
    EXPECT_EQ(n.Get32(), kPasserbyId);
    EXPECT_EQ(n.Get16(), 4u);
    for (int i = 0; i < 4; ++i) n.Get8();
    n.Get32(), n.Get16();  // colour, flags
    EXPECT_EQ(n.Get16(), 9u);
    for (int i = 0; i < 9; ++i) n.Get8();
    n.Get32();  // the guild's colour
    EXPECT_EQ(n.Get16(), kPasserbyLevel) << "her level for the object information";
    EXPECT_EQ(n.GetRemaining(), 0u);

    int lines = 0;
    std::pair<int16_t, int16_t> last = play.PasserbyAt(0);
    for (uint32_t beat = 0; beat < 3 * kLineEveryBeats; ++beat) {
        const auto at = play.PasserbyAt(beat);
        EXPECT_LE(std::abs(at.first - last.first) + std::abs(at.second - last.second), 1) << "a tile a beat at most";
        last = at;
        for (const VRKPacket& p : play.Beat(beat))
            if (nettest::IdOf(p) == 27) {
                ++lines;
                EXPECT_FALSE(TextOfChatLine(p).empty());
            }
    }
    EXPECT_EQ(lines, 3);
}

// Once a round the passer-by shows an emote over her head (159: the emote, then her id), and the
// character's own emote request comes back as 159 on the character.
TEST(WorldPlay, ThePasserbyShowsEmotesAndTheOwnEmoteComesBack) {
    WorldPlay play;
    std::vector<uint32_t> beats;
    for (uint32_t beat = 0; beat < 3 * kLineEveryBeats; ++beat)
        for (VRKPacket p : play.Beat(beat)) {
            if (nettest::IdOf(p) != kEmote) continue;
            beats.push_back(beat);
            p.SetPosition(2);
            const uint16_t emote = p.Get16();
            EXPECT_GE(emote, 1u);
            EXPECT_LE(emote, 136u);
            EXPECT_EQ(p.Get32(), kPasserbyId);
        }
    EXPECT_EQ(beats,
              (std::vector<uint32_t>{kEmoteBeat, kLineEveryBeats + kEmoteBeat, 2 * kLineEveryBeats + kEmoteBeat}));

    VRKPacket own;
    own.Put16(kEmote).Put16(12);
    const auto echo = play.Handle(own);
    ASSERT_TRUE(echo.has_value());
    ASSERT_EQ(echo->size(), 1u);
    VRKPacket e = (*echo)[0];
    e.SetPosition(0);
    EXPECT_EQ(e.Get16(), kEmote);
    EXPECT_EQ(e.Get16(), 12u);
    EXPECT_EQ(e.Get32(), LoginScript::kOwnId);
}

// A client that sees the passer-by without knowing its clothes asks with request 68 (object id,
// x, y); the answer is message 68 with what it wears, the same as at the arrival.
TEST(WorldPlay, ThePasserbyIsDressedOnArrivalAndOnRequest) {
    auto wornOf = [](VRKPacket p) {
        p.SetPosition(0);
        EXPECT_EQ(p.Get16(), 68u);
        EXPECT_EQ(p.Get32(), kPasserbyId);
        std::array<uint16_t, 9> ids{};
        for (uint16_t& v : ids) v = p.Get16();
        p.Get16();  // the tag
        EXPECT_EQ(p.GetRemaining(), 0u);
        return ids;
    };
    WorldPlay play;
    int dressed = 0;
    for (const VRKPacket& p : play.Beat(0))
        if (nettest::IdOf(p) == 68) {
            EXPECT_EQ(wornOf(p), kPasserbyOutfit);
            ++dressed;
        }
    EXPECT_EQ(dressed, 1);
    EXPECT_NE(kPasserbyOutfit[5], 0) << "it carries a weapon";

    VRKPacket ask;
    ask.Put16(kAppearance).Put32(kPasserbyId).Put16(120).Put16(344);
    const auto answer = play.Handle(ask);
    ASSERT_TRUE(answer.has_value());
    ASSERT_EQ(answer->size(), 1u);
    EXPECT_EQ(wornOf((*answer)[0]), kPasserbyOutfit);

    VRKPacket other;
    other.Put16(kAppearance).Put32(kPasserbyId + 1).Put16(0).Put16(0);
    EXPECT_FALSE(play.Handle(other).has_value()) << "anyone else is the rest of the server's";
    VRKPacket cut;
    cut.Put16(kAppearance).Put16(1);
    EXPECT_TRUE(play.Handle(cut)->empty()) << "a malformed request gets no reply";
}

// The guide casts a healing on the passer-by where it walks and a greater one on himself in turn;
// the visitor arrives as each kind of seraph in turn and leaves. Every message reads whole with
// the client's decoders, and the arrival beat (the golden frames' world) has neither.
TEST(WorldPlay, TheGuideCastsSpellsAndAVisitorArrivesAsASeraphInTurn) {
    WorldPlay play;
    const WorldLifeOptions life;
    std::vector<std::string> casts, visits;
    for (uint32_t beat = 0; beat <= kFirstVisitBeat + 2 * kVisitEveryBeats + kVisitBeats; ++beat)
        for (VRKPacket p : play.Beat(beat)) {
            p.SetPosition(0);
            const uint16_t id = p.Get16();
            if (id == objmsg::kSpellEffect) {
                const SpellEffectMessage e = DecodeSpellEffect(p);
                EXPECT_EQ(p.GetRemaining(), 0u);
                EXPECT_TRUE(IsSpellEffectType(e.type));
                EXPECT_EQ(e.casterId, life.guideId);
                if (e.type == kHealingEffect) {
                    EXPECT_EQ(e.targetId, kPasserbyId);
                    const auto [x, y] = play.PasserbyAt(beat);
                    EXPECT_EQ(e.x, x) << "on the passer-by's cell";
                    EXPECT_EQ(e.y, y);
                } else {
                    EXPECT_EQ(e.targetId, life.guideId);
                }
                casts.push_back(std::to_string(beat) + " " + std::to_string(e.type));
            } else if (id == objmsg::kCharacter) {
                const CharacterMessage c = DecodeCharacter(p);
                EXPECT_EQ(p.GetRemaining(), 0u);
                EXPECT_EQ(c.id, kVisitorId);
                EXPECT_EQ(c.type, kVisitorType);
                ASSERT_NE(SeraphFormsOf(c.appearance), nullptr) << c.appearance;
                visits.push_back(std::to_string(beat) + " arrives as " + std::to_string(c.appearance));
            } else if (id == objmsg::kObjectRemoved && p.Get32() == kVisitorId) {
                visits.push_back(std::to_string(beat) + " leaves");
            }
        }
    ASSERT_GE(casts.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(casts.begin(), casts.begin() + 4),
              (std::vector<std::string>{"6 30001", "18 30132", "30 30001", "42 30132"}));
    EXPECT_EQ(visits, (std::vector<std::string>{"16 arrives as 1", "56 leaves", "96 arrives as 2", "136 leaves",
                                                "176 arrives as 3", "216 leaves"}));

    // The visitor tells its name and what it wears.
    VRKPacket name;
    name.Put16(kNameRequest).Put32(kVisitorId);
    const auto named = play.Handle(name);
    ASSERT_TRUE(named.has_value());
    ASSERT_EQ(named->size(), 1u);
    VRKPacket ask;
    ask.Put16(kAppearance).Put32(kVisitorId).Put16(124).Put16(339);
    const auto worn = play.Handle(ask);
    ASSERT_TRUE(worn.has_value());
    ASSERT_EQ(worn->size(), 1u);
    EXPECT_EQ(nettest::IdOf((*worn)[0]), kAppearance);
}

TEST(WorldPlay, TheCombatModeIsGrantedAsAsked) {
    WorldPlay play;
    for (uint32_t asked : {1u, 0u}) {
        VRKPacket ask;
        ask.Put16(kHostility).Put32(asked);
        const auto answer = play.Handle(ask);
        ASSERT_TRUE(answer.has_value());
        ASSERT_EQ(answer->size(), 1u);
        VRKPacket m = (*answer)[0];
        m.SetPosition(0);
        EXPECT_EQ(m.Get16(), 198u);
        EXPECT_EQ(m.Get32(), asked);
        EXPECT_EQ(m.Get32(), 1u) << "applied";
    }
}

TEST(WorldPlay, TheSeedFixesThePlay) {
    auto run = [](uint32_t seed) {
        WorldPlay play(WorldPlayOptions{WorldLifeOptions{}, seed});
        std::string all;
        for (uint32_t beat = 0; beat < 2 * kLineEveryBeats; ++beat)
            for (VRKPacket p : play.Beat(beat)) all += std::string(p.Bytes().begin(), p.Bytes().end());
        return all;
    };
    EXPECT_EQ(run(5), run(5));
    EXPECT_NE(run(5), run(6));
}

}  // namespace
