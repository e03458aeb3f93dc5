// The game connection through a server that stops answering: the client talks to a real server on
// 127.0.0.1 through a relay that passes nothing either way while the server is silent. The
// client's clock is moved by hand, so minutes of silence pass in a moment; its transport's
// maintenance runs at each step. Only the alive rule (two minutes without a message) ends the
// session: a shorter stall goes on, and what was sent meanwhile arrives once, in order.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "NetTestUtil.h"
#include "Network/Comm.h"
#include "Network/KWNetworkPacketM.h"
#include "tests/Network/StalledLink.h"

namespace {

constexpr uint16_t kStallAnswerId = 66;

struct StallMessage {
    uint16_t id;
    std::vector<uint8_t> payload;
    bool operator==(const StallMessage&) const = default;
};

class CommStall : public ::testing::Test {
protected:
    void SetUp() override {
        // Each message is answered, so the client hears from the server whenever it gets through.
        ASSERT_TRUE(link_.Start(kStallAnswerId, [this](uint16_t id, const uint8_t* p, int32_t n) {
            std::lock_guard<std::mutex> g(lock_);
            received_.push_back({id, std::vector<uint8_t>(p, p + n)});
        }));
        Send(40, 0);
        ASSERT_TRUE(nettest::WaitUntil([&] { return comm_.IsReceivingRecently(); }));
    }
    void TearDown() override { link_.Stop(); }

    void Send(uint16_t id, uint8_t value) {
        VRKPacket p;
        p.Put16(id);
        p.Put8(value);
        comm_.SendPacket(p);
        if (Comm::DeliveryClassFor(id).Reliable()) sent_.push_back({id, {value}});
    }
    // Moves the client's clock on by `ms` in steps of 100 ms, running its transport's maintenance
    // and the keep-alive at each step; `each` runs after every step.
    void Pass(uint32_t ms, const std::function<void()>& each = nullptr) {
        for (uint32_t t = 0; t < ms; t += 100) {
            link_.Step();
            if (each) each();
        }
    }
    // What the server received, keep-alives (10, sent whenever the client was idle) left out.
    std::vector<StallMessage> Received() {
        std::lock_guard<std::mutex> g(lock_);
        std::vector<StallMessage> out;
        for (const StallMessage& m : received_)
            if (m.id != 10) out.push_back(m);
        return out;
    }

    ManualClock clock_{5000000};
    nettest::StalledLink link_{clock_};
    Comm& comm_ = link_.Connection();
    std::mutex lock_;
    std::vector<StallMessage> received_;
    std::vector<StallMessage> sent_;  // the reliable messages, in send order
};

// A lag spike or a hand-over of 30 s: the player goes on sending (an attack, 24, gives up its
// retries after 2.7 s; a default request, 40, after 5.4 s), and all of it arrives once the server
// answers again.
TEST_F(CommStall, AThirtySecondSilenceGoesOnAndEverythingSentMeanwhileArrivesOnceInOrder) {
    link_.FallSilent();
    uint8_t n = 1;
    int deadSteps = 0;
    Pass(30000, [&] {
        if (clock_.NowMs64() % 1000 == 0) {
            Send(n % 2 ? 24 : 40, n);
            ++n;
        }
        deadSteps += comm_.IsServerAlive() ? 0 : 1;
    });
    EXPECT_EQ(deadSteps, 0) << "the server counts as alive all through the silence";
    EXPECT_EQ(Received().size(), 1u) << "nothing passed";

    link_.Resume();
    bool arrived = false;
    for (int i = 0; i < 200 && !arrived; ++i) {
        Pass(100);
        arrived = nettest::WaitUntil([&] { return Received().size() >= sent_.size(); }, 20);
    }
    ASSERT_TRUE(nettest::WaitUntil([&] { return Received().size() >= sent_.size(); }, 5000));
    EXPECT_TRUE(comm_.IsServerAlive());
    EXPECT_TRUE(nettest::WaitUntil([&] { return comm_.IsReceivingRecently(); }, 5000)) << "the answers come back";
    EXPECT_EQ(Received(), sent_);
}

// Two minutes of silence end the session: alive up to 120,000 ms after the last message, no longer
// after that.
TEST_F(CommStall, TwoMinutesOfSilenceEndTheSession) {
    link_.FallSilent();
    Pass(120000);
    EXPECT_TRUE(comm_.IsServerAlive());
    Pass(1000);
    EXPECT_FALSE(comm_.IsServerAlive());
}

}  // namespace
