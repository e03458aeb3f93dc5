// The in-game loop through a server that stops answering, over a real connection on 127.0.0.1: a
// relay between the client and the server passes nothing either way while the server is silent.
// The game thread's clock and the client transport's share one hand-moved clock, so minutes of
// silence pass in a moment. A stall shorter than the alive rule's two minutes goes on; a longer
// one ends the game with text 98.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Network/Comm.h"
#include "Network/KWNetworkPacketM.h"
#include "core/WindowEvents.h"
#include "game/GameFlow.h"
#include "game/VRKSocket.h"
#include "game/Walking.h"
#include "tests/Network/StalledLink.h"
#include "tests/Network/NetTestUtil.h"

namespace {

class StallWalkWorld : public WalkWorld {
public:
    bool NumLockOn() const override { return false; }
    bool WasdAllowed() const override { return false; }
    bool ChatTyping() const override { return false; }
};

class ServerStall : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWalking();
        SetWalkWorld(&world_);
        SetWalkClock(&clock_);
        GetGameFlow().characterChosen = false;

        ASSERT_TRUE(link_.Start(66));

        VRKSocketHooks h;
        h.clock = &clock_;
        h.quit = &quit_;
        h.readKeys = [](uint8_t* keys) { std::fill(keys, keys + 256, uint8_t(0)); };
        h.send = [this](const VRKPacket& p) { comm_.SendPacket(p); };
        h.serverAlive = [this] { return comm_.IsServerAlive(); };
        h.postClose = [this](uint32_t marker) { closes_.push_back(marker); };
        h.setError = [this](int code, const std::string& text) {
            errors_.push_back(std::to_string(code) + ":" + text);
        };
        h.text = [](int id) {
            return id == VRKSocket::kTextConnectionLost ? std::string("Lost %d, %d") : std::string();
        };
        h.chatLine = [this](const std::string& text, uint32_t colour) { chat_.push_back({text, colour}); };
        socket_.SetHooks(h);
        // The world's first answer.
        VRKPacket hello;
        hello.Put16(40);
        comm_.SendPacket(hello);
        ASSERT_TRUE(nettest::WaitUntil([&] { return comm_.IsReceivingRecently(); }));
    }
    void TearDown() override {
        link_.Stop();
        SetWalkWorld(nullptr);
        SetWalkClock(nullptr);
        ResetWalking();
    }
    // The game thread's passes over `ms` of the clock, 100 ms apart, with the transport's upkeep
    // and the keep-alive between them; stops at the first pass that ends the game.
    void Play(uint32_t ms) {
        const uint64_t end = clock_.NowMs64() + ms;
        while (clock_.NowMs64() < end && closes_.empty()) {
            link_.Step();
            socket_.InGamePass();
        }
    }

    ManualClock clock_{100000};
    std::atomic<bool> quit_{false};
    StallWalkWorld world_;
    nettest::StalledLink link_{clock_};
    Comm& comm_ = link_.Connection();
    VRKSocket socket_;
    std::vector<std::pair<std::string, uint32_t>> chat_;
    std::vector<std::string> errors_;
    std::vector<uint32_t> closes_;
};

TEST_F(ServerStall, AHalfMinuteStallGoesOnAndTwoMinutesOfSilenceEndTheGame) {
    link_.FallSilent();
    Play(30000);
    EXPECT_TRUE(chat_.empty()) << "the game goes on through 30 s of silence";
    EXPECT_TRUE(closes_.empty());

    link_.Resume();
    const uint64_t back = clock_.NowMs64();
    for (int i = 0; i < 100 && !comm_.IsReceivingRecently(); ++i) {
        Play(100);
        nettest::WaitUntil([&] { return comm_.IsReceivingRecently(); }, 20);
    }
    ASSERT_TRUE(comm_.IsReceivingRecently()) << "the server is heard again";
    EXPECT_LT(clock_.NowMs64() - back, 5000u);

    link_.FallSilent();
    const uint64_t silent = clock_.NowMs64();
    Play(125000);
    ASSERT_EQ(closes_, std::vector<uint32_t>{kCloseConnectionLost});
    EXPECT_GT(clock_.NowMs64() - silent, 120000u);
    ASSERT_EQ(chat_.size(), 1u);
    EXPECT_EQ(chat_[0].first, "Lost %d, %d");
    EXPECT_EQ(chat_[0].second, VRKSocket::kColourRed);
    EXPECT_EQ(errors_, std::vector<std::string>{"1:Lost 24, 0"});
}

}  // namespace
