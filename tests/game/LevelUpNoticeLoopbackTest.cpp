// End to end over the real transport on loopback: the test server's world (its whole script, the
// world life and the character's life, experience and status) in this process on a clock moved
// by hand, the client in the world wired as at start-up. Over five levels the level under the
// life window's portrait never falls, and the level-up notice shows from each rise for five
// seconds and clears, whatever else of the server's carries the level in between.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "Network/Comm.h"
#include "Network/KWNetworkPacketM.h"
#include "core/Clock.h"
#include "core/Global.h"
#include "tests/game/FreshFlow.h"
#include "tools/testserver/TestServer.h"
#include "world/Tileset.h"
#include "world/VRKPlayer.h"

namespace {

// The level messages (37) and the statuses (43) the client's dispatcher has handled.
std::atomic<uint64_t> g_levelCarriersHandled{0};

bool CarriesTheLevel(uint16_t id) { return id == 37 || id == 43; }

void CountingProcessPacket(VRKPacket& packet) {
    const uint16_t id = packet.PeekId();
    ProcessPacket(packet);
    if (CarriesTheLevel(id)) g_levelCarriersHandled.fetch_add(1);
}

// The test server served on a free loopback port, stepped by a thread of its own until the world
// is entered and by the test's own thread, one beat at a time, after that.
class InProcessServer {
public:
    explicit InProcessServer(ManualClock& clock)
        : server_(
              Options(),
              [this](uint16_t id, const uint8_t* payload, size_t length, const KWDeliveryClass& delivery) {
                  Send(id, payload, length, delivery);
              },
              clock) {
        KWServingOptions serving;
        serving.address = "127.0.0.1";
        serving.port = 0;
        serving.onMessage = [this](const KWPeerAddress& peer, uint16_t id, const uint8_t* payload, int32_t length) {
            {
                std::lock_guard<std::mutex> lock(clientMutex_);
                if (!client_) client_ = peer;
                if (*client_ != peer) return;
            }
            TestServer::OnMessage(&server_, 0, 0, id, payload, length);
        };
        if (transport_.StartServing(serving)) port_ = transport_.LocalPort();
        stepper_ = std::thread([this] {
            while (!stopStepping_.load()) server_.Step(5);
        });
    }
    ~InProcessServer() {
        StopStepping();
        transport_.Shutdown();
    }
    uint16_t Port() const { return port_; }
    void StopStepping() {
        stopStepping_ = true;
        if (stepper_.joinable()) stepper_.join();
    }
    // One step on the caller's thread: what has arrived and the beats now due.
    bool Step() { return !server_.Step(0).has_value(); }
    uint64_t LevelCarriersSent() const { return levelCarriersSent_.load(); }

private:
    static TestServerOptions Options() {
        TestServerOptions options = WaitingWorld(TestServerOptions{});
        options.worldLife = true;
        options.clockEveryMs = 0;
        options.quietLimitMs = 0;
        options.idleLimitMs = options.timeLimitMs = 24 * 3600 * 1000;
        return options;
    }
    void Send(uint16_t id, const uint8_t* payload, size_t length, const KWDeliveryClass& delivery) {
        std::optional<KWPeerAddress> to;
        {
            std::lock_guard<std::mutex> lock(clientMutex_);
            to = client_;
        }
        if (!to) return;
        transport_.SendTo(*to, id, payload, length, delivery);
        if (CarriesTheLevel(id)) levelCarriersSent_.fetch_add(1);
    }

    KWNetworkPacketM transport_;
    std::mutex clientMutex_;
    std::optional<KWPeerAddress> client_;
    std::atomic<uint64_t> levelCarriersSent_{0};
    TestServer server_;
    uint16_t port_ = 0;
    std::atomic<bool> stopStepping_{false};
    std::thread stepper_;
};

TEST(LevelUpNoticeLoopback, OverFiveLevelsTheNoticeShowsFiveSecondsFromEachRiseAndClears) {
    StartFromAFreshFlow();
    // The server's world life and the client's notice on one clock.
    ManualClock clock(5000);
    InProcessServer server(clock);
    ASSERT_NE(server.Port(), 0);
    Global::GetInstance().SetViewSize(1024, 768);
    Tileset::Instance().ExpireBanner(clock.NowMs() + Tileset::kBannerMs + 1);
    ASSERT_FALSE(Tileset::Instance().BannerUp());

    Comm& comm = Comm::Get();
    startup::WorldEntryOptions world = QuietWorldEntry();
    world.clock = &clock;
    g_levelCarriersHandled = 0;
    ASSERT_TRUE(EnterTheWorldAt(comm, server.Port(), std::move(world), &CountingProcessPacket));
    ASSERT_TRUE(WaitUntil(
        [] {
            return GetGameFlow().entryComplete.load() && GetClientState().inGame.load() == 1 &&
                   !GetGameFlow().positionUpdate.load() && GetPlayer().x.load() == 122 && GetPlayer().y.load() == 341;
        },
        20))
        << "not in the world";
    server.StopStepping();
    // Every level and status the server sent has been handled.
    const auto caughtUp = [&] {
        return WaitUntil([&] { return g_levelCarriersHandled.load() >= server.LevelCarriersSent(); }, 20);
    };
    ASSERT_TRUE(caughtUp()) << "the entry's status never came";

    // Beat by beat: the server plays the beat, the client handles every level and status it sent,
    // and the game loop's expiry runs at the beat's time.
    const uint32_t first = worldlife::kFirstLevelBeat, every = worldlife::kLevelEveryBeats;
    const uint32_t last = first + 4 * every + 20;
    const uint32_t kNoticeBeats = Tileset::kBannerMs / worldlife::kBeatMs;
    uint32_t shown = VRKPlayer::Get(VRKPlayer::Instance().m_level);
    EXPECT_EQ(shown, 5u) << "Ann enters at her own level";
    std::vector<uint32_t> rises;
    for (uint32_t beat = 1; beat <= last && !HasFailure(); ++beat) {
        clock.Advance(worldlife::kBeatMs);
        ASSERT_TRUE(server.Step());
        ASSERT_TRUE(caughtUp()) << "beat " << beat << ": the client handled " << g_levelCarriersHandled.load() << " of "
                                << server.LevelCarriersSent();
        Tileset::Instance().ExpireBanner(clock.NowMs());

        const uint32_t level = VRKPlayer::Get(VRKPlayer::Instance().m_level);
        EXPECT_GE(level, shown) << "the level under the portrait fell at beat " << beat;
        if (level > shown) rises.push_back(beat);
        shown = level;
        const bool fresh = !rises.empty() && beat - rises.back() <= kNoticeBeats;
        EXPECT_EQ(Tileset::Instance().BannerUp(), fresh)
            << "beat " << beat
            << (fresh ? ": no notice after the rise at beat " : ": a notice long after the rise at beat ")
            << (rises.empty() ? 0 : rises.back());
    }
    EXPECT_EQ(rises,
              (std::vector<uint32_t>{first, first + every, first + 2 * every, first + 3 * every, first + 4 * every}));
    EXPECT_EQ(shown, 10u) << "Ann's own level 5 and five rises";
    EXPECT_FALSE(Tileset::Instance().BannerUp()) << "cleared after the last rise";
    EXPECT_EQ(PacketDispatcher::Instance().Failed(), 0u);

    LeaveTheWorld(comm);
    Tileset::Instance().ExpireBanner(clock.NowMs() + Tileset::kBannerMs + 1);
}

}  // namespace
