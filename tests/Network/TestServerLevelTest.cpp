// The character's level across every message of the whole test server that carries it, read as
// the client reads them: the level message (37), the status (43), the enter-game reply's
// experience (13) and the character list (26). The level starts at the character's own level in
// the list, rises by one at each rise of the world life (first in a level message, which is what
// shows the level-up notice) and never falls back, through a death and a character switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Interface/items/InventoryMessages.h"
#include "core/Clock.h"
#include "game/AccountCharacters.h"
#include "game/GameFlow.h"
#include "game/LevelMessage.h"
#include "tools/testserver/TestServer.h"
#include "tests/Network/ServerRequests.h"

namespace {

// One message that carries the level, as the client reads it.
struct CarriedLevel {
    uint32_t beat;
    uint16_t id;  // 37 or 43
    uint16_t level;
    int64_t experience;  // 43 only
};

// The whole server in the world on a clock moved by hand, one world-life beat at a time.
class LevelRun {
public:
    explicit LevelRun(TestServerOptions options)
        : server_(
              [&] {
                  options.worldLife = true;
                  options.clockEveryMs = 0;
                  options.idleLimitMs = options.timeLimitMs = 24 * 3600 * 1000;
                  return options;
              }(),
              [this](uint16_t id, const uint8_t* payload, size_t length, const KWDeliveryClass&) {
                  VRKPacket p;
                  p.SetFromReceived(id, payload, length);
                  Read(p);
              },
              clock_) {}

    void Request(const VRKPacket& request) {
        VRKPacket body = nettest::Body(request);
        std::vector<uint8_t> payload(body.GetRemaining());
        body.GetBytes(payload.data(), payload.size());
        TestServer::OnMessage(&server_, 0, 0, request.PeekId(), payload.data(), int32_t(payload.size()));
        ASSERT_FALSE(server_.Step(0).has_value());
    }
    // Plays the world life up to and including `last`.
    void PlayTo(uint32_t last) {
        for (; beat_ <= last; ++beat_) {
            ASSERT_FALSE(server_.Step(0).has_value());
            clock_.Advance(worldlife::kBeatMs);
        }
    }
    uint32_t Beat() const { return beat_; }
    const std::vector<CarriedLevel>& Carried() const { return carried_; }
    int64_t EnteringExperience() const { return enteringExperience_; }
    const CharacterListReply& List() const { return list_; }

private:
    void Read(VRKPacket& p) {
        p.SetPosition(2);
        switch (p.PeekId()) {
            case levelmsg::kLevel: carried_.push_back({beat_, 37, DecodeLevelMessage(p).level, 0}); break;
            case 43: {
                const StatusMessage s = DecodeStatus(p);
                carried_.push_back({beat_, 43, s.level, int64_t(s.experience)});
                break;
            }
            case 13: enteringExperience_ = DecodeEnterGameReply(p).experience; break;
            case 26: list_ = DecodeCharacterList(p); break;
            default: break;
        }
    }

    ManualClock clock_{5000};
    std::vector<CarriedLevel> carried_;
    int64_t enteringExperience_ = -1;
    CharacterListReply list_;
    uint32_t beat_ = 0;
    TestServer server_;
};

VRKPacket Bare(uint16_t id) {
    VRKPacket p;
    p.Put16(id);
    return p;
}

// The beats at which the carried level went up, each with the id of the message that first
// carried the new level; every fall is a failure named with its beat and message.
std::vector<std::pair<uint32_t, uint16_t>> Rises(const std::vector<CarriedLevel>& carried, size_t from = 0) {
    std::vector<std::pair<uint32_t, uint16_t>> rises;
    for (size_t i = from + 1; i < carried.size(); ++i) {
        const CarriedLevel &before = carried[i - 1], &now = carried[i];
        EXPECT_GE(now.level, before.level) << "the level fell at beat " << now.beat << " in message " << now.id << " ("
                                           << before.level << " in " << before.id << " before)";
        if (now.level > before.level) {
            EXPECT_EQ(now.level, before.level + 1) << "beat " << now.beat;
            rises.push_back({now.beat, now.id});
        }
    }
    return rises;
}

// Level L runs from 1000 (L - 1)^2 to 1000 L^2: the status's experience lies in the range of the
// level it carries.
void ExpectExperienceWithinItsLevel(const std::vector<CarriedLevel>& carried) {
    for (const CarriedLevel& c : carried) {
        if (c.id != 43) continue;
        EXPECT_GE(c.experience, int64_t(c.level - 1) * (c.level - 1) * 1000) << "beat " << c.beat;
        EXPECT_LE(c.experience, int64_t(c.level) * c.level * 1000) << "beat " << c.beat;
    }
}

TEST(TestServerLevels, EveryMessageCarriesTheCharactersOwnLevelRisingAtEachRiseOnly) {
    // The tour: its death at beat 70 sends the level too.
    LevelRun run{TestServerOptions{}};
    run.Request(nettest::EnterRequest("Ann"));  // listed at level 5
    const uint32_t first = worldlife::kFirstLevelBeat, every = worldlife::kLevelEveryBeats;
    run.PlayTo(first + 4 * every + 20);

    const std::vector<CarriedLevel>& carried = run.Carried();
    ASSERT_FALSE(carried.empty());
    EXPECT_EQ(carried.front().level, 5) << "the entry's status carries Ann's own level";
    EXPECT_EQ(run.EnteringExperience(), 16000) << "the start of level 5";
    // Each rise first comes in a level message, which shows the notice; the status follows.
    EXPECT_EQ(Rises(carried), (std::vector<std::pair<uint32_t, uint16_t>>{{first, 37},
                                                                          {first + every, 37},
                                                                          {first + 2 * every, 37},
                                                                          {first + 3 * every, 37},
                                                                          {first + 4 * every, 37}}));
    EXPECT_EQ(carried.back().level, 10);
    ExpectExperienceWithinItsLevel(carried);
    // Asked for, the status says the level of now.
    run.Request(Bare(43));
    EXPECT_EQ(carried.back().id, 43);
    EXPECT_EQ(carried.back().level, 10);
}

TEST(TestServerLevels, ASwitchedCharacterRisesFromItsOwnLevelAndTheListKeepsTheLevelReached) {
    LevelRun run{WaitingWorld(TestServerOptions{})};
    const uint32_t first = worldlife::kFirstLevelBeat, every = worldlife::kLevelEveryBeats;
    run.Request(nettest::EnterRequest("Ann"));
    run.PlayTo(first + every + 10);  // two rises: 7
    ASSERT_EQ(run.Carried().back().level, 7);

    // To Bob (level 3): the switch is accepted and he enters.
    run.Request(Bare(38));
    size_t bobFrom = run.Carried().size();
    run.Request(nettest::EnterRequest("Bob"));
    ASSERT_GT(run.Carried().size(), bobFrom);
    EXPECT_EQ(run.Carried()[bobFrom].level, 3) << "Bob enters at his own level";
    EXPECT_EQ(run.EnteringExperience(), 4000) << "the start of level 3";
    run.PlayTo(first + 2 * every + 10);
    EXPECT_EQ(Rises(run.Carried(), bobFrom), (std::vector<std::pair<uint32_t, uint16_t>>{{first + 2 * every, 37}}));
    EXPECT_EQ(run.Carried().back().level, 4);
    ExpectExperienceWithinItsLevel(
        std::vector<CarriedLevel>(run.Carried().begin() + long(bobFrom), run.Carried().end()));

    // The list now says the levels reached, and Ann comes back at hers.
    run.Request(Bare(26));
    ASSERT_EQ(run.List().entries.size(), 2u);
    EXPECT_EQ(run.List().entries[0].name, "Ann");
    EXPECT_EQ(run.List().entries[0].level, 7);
    run.Request(Bare(38));
    const size_t annFrom = run.Carried().size();
    run.Request(nettest::EnterRequest("Ann"));
    run.PlayTo(first + 3 * every + 10);
    ASSERT_GT(run.Carried().size(), annFrom);
    EXPECT_EQ(run.Carried()[annFrom].level, 7);
    EXPECT_EQ(Rises(run.Carried(), annFrom), (std::vector<std::pair<uint32_t, uint16_t>>{{first + 3 * every, 37}}));
    run.Request(Bare(26));
    EXPECT_EQ(run.List().entries[1].level, 4) << "Bob keeps his";
}

}  // namespace
