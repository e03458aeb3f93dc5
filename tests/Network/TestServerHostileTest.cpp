// The test server's hostile mode: nothing hostile before the world, then a steady stream of
// well-framed messages that goes round every handled id, the same for the same seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "tools/testserver/Hostile.h"
#include "tools/testserver/TestServer.h"

namespace {

using testhostile::HostileMessages;
using testhostile::HostilePace;

struct Sent {
    uint16_t id;
    std::vector<uint8_t> payload;
    bool operator==(const Sent&) const = default;
};

// A server with no world life, so that everything it sends in the world beyond the entry's
// replies and the clock is hostile.
class HostileServer {
public:
    HostileServer(uint32_t seed, uint32_t perSecond)
        : server_(
              [&] {
                  TestServerOptions options = WaitingWorld(TestServerOptions{});
                  options.worldLife = false;
                  options.clockEveryMs = 0;
                  options.seed = seed;
                  options.hostilePerSecond = perSecond;
                  return options;
              }(),
              [this](uint16_t id, const uint8_t* payload, size_t length, const KWDeliveryClass&) {
                  sent_.push_back({id, std::vector<uint8_t>(payload, payload + length)});
              },
              clock_) {}

    void Enter() {
        VRKPacket enter;
        enter.Put16(13).Put8(3).PutBytes(std::string("Ann")).Put32(7);
        std::vector<uint8_t> payload(enter.Data() + 2, enter.Data() + enter.Size());
        TestServer::OnMessage(&server_, 0, 0, 13, payload.data(), int32_t(payload.size()));
        EXPECT_FALSE(server_.Step(0).has_value());
    }
    // Runs for `ms`, a step every 50 ms as the server's loop does, the client's keep-alive with it.
    void Run(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 50) {
            clock_.Advance(50);
            if (t % 1000 == 0) {
                const uint8_t none = 0;
                TestServer::OnMessage(&server_, 0, 0, 10, &none, 0);
            }
            EXPECT_FALSE(server_.Step(0).has_value());
        }
    }
    // What was sent, without the replies the script gives anyway.
    std::vector<Sent> Hostile() const {
        std::vector<Sent> out;
        const std::vector<uint16_t>& ids = testhostile::MessageIds();
        for (const Sent& s : sent_)
            if (std::binary_search(ids.begin(), ids.end(), s.id)) out.push_back(s);
        return out;
    }
    void Forget() { sent_.clear(); }
    // The clock moves on without a step: a server held up.
    void Stall(uint32_t ms) { clock_.Advance(ms); }
    uint64_t HostileSent() const { return server_.HostileSent(); }
    size_t SentCount() const { return sent_.size(); }

private:
    ManualClock clock_{5000};
    std::vector<Sent> sent_;
    TestServer server_;
};

TEST(TestServerHostile, NothingHostileBeforeTheWorldThenASteadyStream) {
    HostileServer server(7, 20);
    server.Run(5000);
    EXPECT_EQ(server.SentCount(), 0u) << "nothing is sent to a client that has not logged in";
    server.Enter();
    server.Forget();
    // The entry's own replies are gone; from here the stream is 20 a second.
    for (int second = 0; second < 5; ++second) {
        const size_t before = server.Hostile().size();
        server.Run(1000);
        const size_t in = server.Hostile().size() - before;
        EXPECT_GE(in, 19u) << "second " << second;
        EXPECT_LE(in, 21u) << "second " << second;
    }
}

// The server counts the hostile messages it sends: a stall drops what it held back, so the count
// is not the rate times the time.
TEST(TestServerHostile, TheCountIsWhatWasSentAcrossAStall) {
    HostileServer server(5, 20);
    server.Enter();
    server.Forget();
    EXPECT_EQ(server.HostileSent(), 0u);
    server.Run(3000);
    server.Stall(10000);
    server.Run(2000);
    const size_t sent = server.Hostile().size();
    EXPECT_EQ(server.HostileSent(), sent);
    EXPECT_LT(sent, 20u * 15u) << "the stall's messages were dropped, not sent";
    EXPECT_GE(sent, 20u * 5u);
}

TEST(TestServerHostile, EveryRoundSendsEveryIdOnce) {
    const std::vector<uint16_t>& ids = testhostile::MessageIds();
    HostileMessages messages(3);
    for (int round = 0; round < 3; ++round) {
        std::multiset<uint16_t> seen;
        for (size_t i = 0; i < ids.size(); ++i) seen.insert(messages.Next().PeekId());
        EXPECT_EQ(seen, std::multiset<uint16_t>(ids.begin(), ids.end())) << "round " << round;
    }
}

TEST(TestServerHostile, TheSameSeedSendsTheSameAndAnotherSeedOther) {
    auto run = [](uint32_t seed) {
        HostileServer server(seed, 50);
        server.Enter();
        server.Forget();
        server.Run(4000);
        return server.Hostile();
    };
    const std::vector<Sent> a = run(11), b = run(11), c = run(12);
    ASSERT_GE(a.size(), 190u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(TestServerHostile, FieldsLeanTowardsTheValuesThatBreakReaders) {
    // Over many messages: empty ones, long ones (sent deflated), and 16-bit lengths that claim
    // more than the message holds.
    HostileMessages messages(5);
    size_t empty = 0, longOnes = 0, longest = 0;
    for (int i = 0; i < 2000; ++i) {
        const VRKPacket p = messages.Next();
        ASSERT_GE(p.Size(), 2u);
        empty += p.Size() == 2;
        longOnes += p.Size() > 2048;
        longest = std::max(longest, p.Size());
    }
    EXPECT_GT(empty, 40u);
    EXPECT_GT(longOnes, 4u);
    EXPECT_LT(longest, 64u * 1024) << "a message stays within what the transport carries";
}

TEST(TestServerHostile, MessagesThatPlaceTheCharacterKeepItOnTheMap) {
    // The client ends a connection whose server places its character off the map or in a world
    // it does not have: the placing messages carry a cell of the map in the first world.
    const struct {
        uint16_t id;
        size_t skip;  // bytes before the cell
        bool world;   // a world follows the cell
    } cases[] = {{1, 0, false}, {9, 0, false}, {57, 0, true}, {13, 8, true}};
    for (const auto& c : cases) {
        HostileMessages messages(9, {c.id});
        std::set<uint16_t> xs;
        for (int i = 0; i < 300; ++i) {
            VRKPacket p = messages.Next();
            p.SetPosition(2 + c.skip);
            const uint16_t x = p.Get16(), y = p.Get16();
            EXPECT_LE(x, 3071) << c.id;
            EXPECT_LE(y, 3071) << c.id;
            if (c.world) {
                EXPECT_EQ(p.Get16(), 0u) << c.id;
            }
            xs.insert(x);
        }
        EXPECT_GT(xs.size(), 100u) << c.id << ": the cells are random";
        EXPECT_TRUE(xs.count(0) && xs.count(3071)) << c.id << ": the edges come too";
    }
}

TEST(TestServerHostile, APaceNeverBurstsAfterAStall) {
    HostilePace pace(20);
    EXPECT_EQ(pace.Due(1000), 0u);
    EXPECT_EQ(pace.Due(1500), 10u);
    EXPECT_EQ(pace.Due(61500), 20u) << "a minute's stall sends one second's worth";
    EXPECT_EQ(pace.Due(62000), 10u);
    pace.Pause();
    EXPECT_EQ(pace.Due(90000), 0u) << "after a pause the pace starts again from nothing";
    EXPECT_EQ(pace.Due(90100), 2u);
}

}  // namespace
