// The whole transport across a lossy relay on 127.0.0.1: reliable messages arrive exactly once,
// whole and in send order, however the link loses, repeats and reorders datagrams.
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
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
    std::optional<KWPeerAddress> from;
    void Add(uint16_t id, const uint8_t* p, int32_t n) {
        std::lock_guard<std::mutex> g(lock);
        (id == kReliableId ? reliable : unreliable).emplace_back(p, p + n);
    }
    size_t ReliableCount() {
        std::lock_guard<std::mutex> g(lock);
        return reliable.size();
    }
    static void Callback(void* context, int, int, uint16_t id, const uint8_t* p, int32_t n) {
        static_cast<Collected*>(context)->Add(id, p, n);
    }
};

// Sends `payloads` reliably, offering each again while the pending table is full.
// Returns how often a send was refused.
int SendKeepingTheLimitFull(KWNetworkPacketM& m, const KWPeerAddress& to,
                            const std::vector<std::vector<uint8_t>>& payloads, bool interleaveUnreliable) {
    // The resend interval stays above a slow machine's round trip, so resends do not swamp the
    // link; 20 retries ride out any run of losses.
    const KWDeliveryClass reliable{100, 20, false};
    const KWDeliveryClass unreliable{0, 0, false};
    int refusals = 0;
    for (size_t i = 0; i < payloads.size(); ++i) {
        while (!m.SendTo(to, kReliableId, payloads[i].data(), payloads[i].size(), reliable)) {
            ++refusals;
            if (!m.IsRunning()) return refusals;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (interleaveUnreliable) {
            const uint8_t tick[4] = {uint8_t(i >> 24), uint8_t(i >> 16), uint8_t(i >> 8), uint8_t(i)};
            m.SendTo(to, kUnreliableId, tick, sizeof tick, unreliable);
        }
    }
    return refusals;
}

std::vector<std::vector<uint8_t>> RandomMessages(int count, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<std::vector<uint8_t>> out;
    for (int i = 0; i < count; ++i)
        out.push_back(nettest::MakePayload(1 + rng() % 8000, seed * 100000u + static_cast<uint32_t>(i), i % 3 == 0));
    return out;
}

}  // namespace

// A sender that keeps the pending limit full pushes 5,000 reliable messages of random sizes
// (1..8,000 bytes) with unreliable ones in between across a link that drops 20 %, repeats 5 % and
// reorders 25 % of the datagrams each way; at the same time the serving side sends 2,000 reliable
// messages the other way.
TEST(LossyLink, ReliableMessagesArriveExactlyOnceWholeAndInOrder) {
    Collected got, back;
    KWNetworkPacketM server;
    KWServingOptions o;
    o.onMessage = [&](const KWPeerAddress& from, uint16_t id, const uint8_t* p, int32_t n) {
        {
            std::lock_guard<std::mutex> g(got.lock);
            if (!got.from) got.from = from;
        }
        got.Add(id, p, n);
    };
    server.SetMaintenanceInterval(10);
    ASSERT_TRUE(server.StartServing(o));
    nettest::LossyRelay relay({0x7F000001, server.LocalPort()}, nettest::LinkFaults{}, 2026);
    ASSERT_TRUE(relay.Start());
    KWNetworkPacketM client;
    client.SetMaintenanceInterval(10);
    ASSERT_TRUE(client.StartConnecting("127.0.0.1", relay.Port(), &Collected::Callback, &back));

    constexpr int kMessages = 5000, kBack = 2000;
    const auto sent = RandomMessages(kMessages, 7);
    const auto sentBack = RandomMessages(kBack, 8);
    std::thread serverSender([&] {
        std::optional<KWPeerAddress> peer;
        nettest::WaitUntil(
            [&] {
                std::lock_guard<std::mutex> g(got.lock);
                peer = got.from;
                return peer.has_value();
            },
            20000);
        if (peer) SendKeepingTheLimitFull(server, *peer, sentBack, false);
    });
    const int refusals = SendKeepingTheLimitFull(client, {0x7F000001, relay.Port()}, sent, true);
    serverSender.join();
    EXPECT_GT(refusals, 0) << "the sender ran into the pending limit";

    const bool allArrived =
        nettest::WaitUntil([&] { return got.ReliableCount() >= kMessages && back.ReliableCount() >= kBack; }, 60000);
    nettest::WaitUntil([&] { return client.PendingSends() == 0 && server.PendingSends() == 0; }, 10000);
    nettest::WaitUntil([&] { return server.DeliveryBacklog() == 0 && client.DeliveryBacklog() == 0; }, 10000);
    const auto stats = client.Stats();
    const auto serverStats = server.Stats();
    relay.Stop();
    const auto link = relay.Totals();
    client.Shutdown();
    server.Shutdown();

    EXPECT_TRUE(allArrived) << got.ReliableCount() << " of " << kMessages << " and " << back.ReliableCount() << " of "
                            << kBack << " arrived; " << stats.sendsFailed + serverStats.sendsFailed << " sends failed, "
                            << serverStats.Dropped(KWDropReason::Duplicate) << " duplicates dropped";
    ASSERT_EQ(got.reliable.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) ASSERT_EQ(got.reliable[i], sent[i]) << "message " << i << " in place";
    ASSERT_EQ(back.reliable.size(), sentBack.size());
    for (size_t i = 0; i < sentBack.size(); ++i)
        ASSERT_EQ(back.reliable[i], sentBack[i]) << "message " << i << " back, in place";
    EXPECT_EQ(stats.sendsFailed + serverStats.sendsFailed, 0u);
    EXPECT_EQ(serverStats.HostileDropped() + stats.HostileDropped(), 0u);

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
