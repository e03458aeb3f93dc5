// The whole transport across a lossy relay on 127.0.0.1: reliable messages arrive exactly once,
// whole and in send order, however the link loses, repeats and reorders datagrams.
#include <gtest/gtest.h>

#include <mutex>
#include <random>
#include <thread>

#include "LossyRelay.h"
#include "NetTestUtil.h"
#include "Network/KWNetworkPacketM.h"

namespace {

constexpr uint16_t kReliableId = 500;
constexpr uint16_t kUnreliableId = 600;

struct Collected {
    std::mutex lock;
    std::vector<std::vector<uint8_t>> reliable;
    std::vector<std::vector<uint8_t>> unreliable;
    size_t ReliableCount() {
        std::lock_guard<std::mutex> g(lock);
        return reliable.size();
    }
};

}  // namespace

// A sender that keeps the pending limit full pushes 5,000 reliable messages of random sizes
// (1..8,000 bytes) with unreliable ones in between across a link that drops 20 %, repeats 5 % and
// reorders 25 % of the datagrams each way.
TEST(LossyLink, ReliableMessagesArriveExactlyOnceWholeAndInOrder) {
    Collected got;
    KWNetworkPacketM server;
    KWServingOptions o;
    o.onMessage = [&](const KWPeerAddress&, uint16_t id, const uint8_t* p, int32_t n) {
        std::lock_guard<std::mutex> g(got.lock);
        (id == kReliableId ? got.reliable : got.unreliable).emplace_back(p, p + n);
    };
    server.SetMaintenanceInterval(10);
    ASSERT_TRUE(server.StartServing(o));
    nettest::LossyRelay relay({0x7F000001, server.LocalPort()}, nettest::LinkFaults{}, 2026);
    ASSERT_TRUE(relay.Start());
    KWNetworkPacketM client;
    client.SetMaintenanceInterval(10);
    ASSERT_TRUE(client.StartConnecting("127.0.0.1", relay.Port(), nullptr, nullptr));
    const KWPeerAddress to{0x7F000001, relay.Port()};

    // Short timers keep the run in seconds; 20 retries ride out any run of losses.
    const KWDeliveryClass reliable{30, 20, false};
    const KWDeliveryClass unreliable{0, 0, false};
    constexpr int kMessages = 5000;
    std::mt19937 rng(7);
    std::vector<std::vector<uint8_t>> sent;
    sent.reserve(kMessages);
    int refusals = 0;
    for (int i = 0; i < kMessages; ++i) {
        const size_t size = 1 + rng() % 8000;
        sent.push_back(nettest::MakePayload(size, static_cast<uint32_t>(i), i % 3 == 0));
        // Refused while the pending table is full: wait for acks and offer it again.
        while (!client.SendTo(to, kReliableId, sent.back().data(), size, reliable)) {
            ++refusals;
            ASSERT_TRUE(client.IsRunning());
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const uint8_t tick[4] = {uint8_t(i >> 24), uint8_t(i >> 16), uint8_t(i >> 8), uint8_t(i)};
        ASSERT_TRUE(client.SendTo(to, kUnreliableId, tick, sizeof tick, unreliable));
    }
    EXPECT_GT(refusals, 0) << "the sender ran into the pending limit";

    const bool allArrived = nettest::WaitUntil([&] { return got.ReliableCount() >= kMessages; }, 60000);
    nettest::WaitUntil([&] { return client.PendingSends() == 0; }, 10000);
    nettest::WaitUntil([&] { return server.DeliveryBacklog() == 0; }, 10000);
    const auto stats = client.Stats();
    const auto serverStats = server.Stats();
    relay.Stop();
    const auto link = relay.Totals();
    client.Shutdown();
    server.Shutdown();

    EXPECT_TRUE(allArrived) << got.ReliableCount() << " of " << kMessages << " arrived; " << stats.sendsFailed
                            << " sends failed, " << client.PendingSends() << " still pending, "
                            << serverStats.Dropped(KWDropReason::Duplicate) << " duplicates dropped";
    ASSERT_EQ(got.reliable.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) ASSERT_EQ(got.reliable[i], sent[i]) << "message " << i << " in place";
    EXPECT_EQ(stats.sendsFailed, 0u);
    EXPECT_EQ(serverStats.HostileDropped(), 0u);

    // Unreliable ones: at most once each, some lost, never resent.
    std::vector<int> seen(kMessages, 0);
    for (const auto& u : got.unreliable) {
        ASSERT_EQ(u.size(), 4u);
        const uint32_t i = (uint32_t{u[0]} << 24) | (uint32_t{u[1]} << 16) | (uint32_t{u[2]} << 8) | u[3];
        ASSERT_LT(i, static_cast<uint32_t>(kMessages));
        EXPECT_EQ(++seen[i], 1) << "unreliable " << i;
    }
    EXPECT_LT(got.unreliable.size(), static_cast<size_t>(kMessages));
    EXPECT_GT(got.unreliable.size(), static_cast<size_t>(kMessages) / 2);
    EXPECT_GT(link.dropped, 0u);
    EXPECT_GT(link.duplicated, 0u);
    EXPECT_GT(link.reordered, 0u);
}
