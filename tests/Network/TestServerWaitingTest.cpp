// The test server's world waits for the player: its life goes on, but nothing opens a window or
// takes the character's life until the character says the word for it; the tour plays the
// timed sequence (the windows, the questions and the death at their beats) as the demo always has.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "tools/testserver/TestServer.h"

namespace {

// The messages that open a window, ask the player or take the character's life.
constexpr uint16_t kPartyInvitation = 78, kJoinRequest = 173, kRolePlayInvitation = 176, kWares = 41, kTrade = 120,
                   kSteal = 93, kPrompt = 157, kQuestion = 47, kReskin = 300, kDeathMode = 200;
const std::vector<uint16_t> kAsking = {kPartyInvitation, kJoinRequest, kRolePlayInvitation, kWares,  kTrade,
                                       kSteal,           kPrompt,      kQuestion,           kReskin, kDeathMode};

struct Played {
    uint16_t id;
    uint32_t beat;              // the beats played when it was sent
    std::vector<uint8_t> body;  // after the id
};

class World {
public:
    explicit World(TestServerOptions options)
        : server_(
              [&] {
                  options.worldLife = true;
                  options.clockEveryMs = 0;
                  return options;
              }(),
              [this](uint16_t id, const uint8_t* data, size_t size, const KWDeliveryClass&) {
                  sent_.push_back({id, beats_, std::vector<uint8_t>(data, data + size)});
              },
              clock_) {
        VRKPacket enter;
        enter.Put16(13).Put8(3).PutBytes(std::string("Ann")).Put32(7);
        Receive(enter);
    }

    // Plays beats of half a second.
    void Play(uint32_t beats) {
        for (uint32_t i = 0; i < beats; ++i) {
            EXPECT_FALSE(server_.Step(0).has_value());
            clock_.Advance(worldlife::kBeatMs);
            ++beats_;
        }
        EXPECT_FALSE(server_.Step(0).has_value());
    }

    // A line said in the chat (27).
    void Say(const std::string& line) {
        VRKPacket said;
        said.Put16(27).Put8(0).Put32(1000).Put32(7).Put32(0xFFFFFF).Put16(uint32_t(line.size())).PutBytes(line);
        Receive(said);
    }

    // The first beat at which each message of `ids` was sent (absent: never).
    std::map<uint16_t, uint32_t> FirstSent(const std::vector<uint16_t>& ids) const {
        std::map<uint16_t, uint32_t> first;
        for (const Played& p : sent_)
            for (uint16_t id : ids)
                if (p.id == id && !first.count(id)) first[id] = p.beat;
        return first;
    }
    size_t Count(uint16_t id) const {
        size_t n = 0;
        for (const Played& p : sent_) n += p.id == id;
        return n;
    }
    void Forget() { sent_.clear(); }
    const std::vector<Played>& Sent() const { return sent_; }

    // A step east (keyboard walk, 213).
    void StepEast() {
        VRKPacket step;
        step.Put16(213);
        Receive(step);
    }

private:
    void Receive(const VRKPacket& message) {
        std::vector<uint8_t> payload(message.Data() + 2, message.Data() + message.Size());
        TestServer::OnMessage(&server_, 0, 0, message.PeekId(), payload.data(), int32_t(payload.size()));
        EXPECT_FALSE(server_.Step(0).has_value());
    }

    ManualClock clock_{5000};
    std::vector<Played> sent_;
    uint32_t beats_ = 0;
    TestServer server_;
};

TEST(TestServerWaiting, TheWorldLivesButAsksNothingByItself) {
    World world(WaitingWorld(TestServerOptions{}));
    world.Play(300);  // two and a half minutes
    EXPECT_EQ(world.FirstSent(kAsking), (std::map<uint16_t, uint32_t>{}));
    // The creatures, the passer-by, the life and mana, the levels go on.
    EXPECT_GT(world.Count(10004), 100u);  // objects placed and moved
    EXPECT_GT(world.Count(37), 20u);      // life and mana
    EXPECT_GT(world.Count(27), 5u);       // the passer-by's lines
}

TEST(TestServerWaiting, EachWordAsksItsQuestionOrOpensItsWindow) {
    const struct {
        const char* word;
        uint16_t id;
    } cases[] = {
        {"party", kPartyInvitation}, {"roleplay", kJoinRequest}, {"roleplay invite", kRolePlayInvitation},
        {"merchant", kWares},        {"trade", kTrade},          {"steal", kSteal},
        {"prompt", kPrompt},         {"question", kQuestion},    {"reskin", kReskin},
        {"die", kDeathMode},
    };
    World world(WaitingWorld(TestServerOptions{}));
    world.Play(2);
    for (const auto& c : cases) {
        world.Forget();
        world.Say(c.word);
        world.Play(1);  // the death comes at the next beat
        const std::map<uint16_t, uint32_t> sent = world.FirstSent(kAsking);
        EXPECT_EQ(sent.size(), 1u) << c.word;
        EXPECT_TRUE(sent.count(c.id)) << c.word;
    }
    // Nothing else followed by itself.
    world.Forget();
    world.Play(200);
    EXPECT_EQ(world.FirstSent({kPartyInvitation, kJoinRequest, kRolePlayInvitation, kWares, kTrade, kSteal, kPrompt,
                               kQuestion, kReskin}),
              (std::map<uint16_t, uint32_t>{}));
}

// The big-endian 16- and 32-bit fields of a sent message's body.
uint16_t Field16(const Played& p, size_t at) { return uint16_t(p.body.at(at) << 8 | p.body.at(at + 1)); }
uint32_t Field32(const Played& p, size_t at) { return uint32_t(Field16(p, at)) << 16 | Field16(p, at + 2); }

// "fall": a dressed wayfarer arrives one cell east of where the character stands now, stands a
// second, and then takes her dying form; said again while she is on her way it changes nothing.
TEST(TestServerWaiting, AWayfarerFallsBesideTheCharacterWhenAsked) {
    constexpr uint32_t kFaller = 4201;
    World world(WaitingWorld(TestServerOptions{}));
    world.Play(2);
    world.StepEast();  // from the arrival (122, 341) to (123, 341)
    world.Forget();
    world.Say("fall");
    world.Say("fall");
    world.Play(6);
    std::vector<Played> hers;
    for (const Played& p : world.Sent()) {
        if ((p.id == 10004 && Field32(p, 6) == kFaller) || ((p.id == 10002 || p.id == 68) && Field32(p, 0) == kFaller))
            hers.push_back(p);
    }
    ASSERT_EQ(hers.size(), 3u);
    const Played &placed = hers[0], &worn = hers[1], &dying = hers[2];
    ASSERT_EQ(placed.id, 10004u);
    EXPECT_EQ(Field16(placed, 0), 124u);  // x
    EXPECT_EQ(Field16(placed, 2), 341u);  // y
    EXPECT_EQ(Field16(placed, 4), 10012u) << "a player character";
    EXPECT_EQ(placed.beat, 3u) << "at the next beat";
    EXPECT_EQ(worn.id, 68u) << "dressed, so that her layers draw";
    ASSERT_EQ(dying.id, 10002u);
    EXPECT_EQ(Field16(dying, 4), 16012u) << "her dying form";
    EXPECT_EQ(dying.body.at(6), 0u) << "not removed";
    EXPECT_EQ(dying.beat, placed.beat + 2) << "a second after she arrived";

    // Once she has fallen the word brings another.
    world.Forget();
    world.Say("fall");
    world.Play(1);
    size_t again = 0;
    for (const Played& p : world.Sent()) again += p.id == 10004 && Field32(p, 6) == kFaller;
    EXPECT_EQ(again, 1u);
}

TEST(TestServerWaiting, TheTourPlaysTheTimedSequence) {
    TestServerOptions options;
    options.socialBeat = 12;  // as scripts/run asks for it
    World world(options);
    world.Play(125);
    // Invitation 6 s, tailor 13 s, role-play 16.5 and 22.5 s, merchant 17 s, trade 25 s, prompt
    // 30 s, death 35 s, steal 55 s, question 60 s.
    EXPECT_EQ(world.FirstSent(kAsking), (std::map<uint16_t, uint32_t>{{kPartyInvitation, 12},
                                                                      {kReskin, 26},
                                                                      {kJoinRequest, 33},
                                                                      {kWares, 34},
                                                                      {kRolePlayInvitation, 45},
                                                                      {kTrade, 50},
                                                                      {kPrompt, 60},
                                                                      {kDeathMode, 70},
                                                                      {kSteal, 110},
                                                                      {kQuestion, 120}}));
}

}  // namespace
