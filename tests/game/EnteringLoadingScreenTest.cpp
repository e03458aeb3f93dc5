// The loading screen while the character enters the world: the enter-game reply's wait, with the
// program's wiring, draws and presents the game thread's loading screen (its legal line and its
// loading text) on every step until the character is placed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/wiring/WorldEntry.h"
#include "core/Clock.h"
#include "core/ProcessState.h"
#include "display/IDirectXDraw.h"
#include "game/GameFlow.h"
#include "game/VRKSocket.h"
#include "tests/game/FreshFlow.h"

namespace {

// A hand-driven clock that places the character itself after 200 sleeps: a bound on the wait
// should nothing else ever place it.
class EnteringLoadingClock : public ManualClock {
public:
    using ManualClock::ManualClock;
    void SleepMs(uint32_t ms) const override {
        ManualClock::SleepMs(ms);
        if (++sleeps_ > 200) GetGameFlow().entryComplete = true;
    }

private:
    mutable int sleeps_ = 0;
};

class EnteringLoadingScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(display_.Init(nullptr, 320, 240), DD_OK);
        SetDirectXDraw(&display_);
        savedSocketHooks_ = VRKSocket::Instance().Hooks();
        VRKSocketHooks socket;
        socket.text = [](int id) { return "T" + std::to_string(id); };
        socket.drawLegalLine = [this] { ++legalLines_; };
        socket.drawLoadingText = [this](const std::string& text) {
            texts_.push_back(text);
            // The character is placed after the third frame.
            if (texts_.size() == 3) GetGameFlow().entryComplete = true;
        };
        VRKSocket::Instance().SetHooks(socket);
        GameFlowState& flow = GetGameFlow();
        flow.Reset();
        GetClientState().inGame = 0;
        GameFlowHooks hooks;
        hooks.send = [](const VRKPacket&) {};
        SetGameFlowHooks(hooks);
        startup::WireWorldEntry(QuietWorldEntry());
        // The placement is the test's: no entry thread.
        hooks = GetGameFlowHooks();
        hooks.startEntergamePart2 = [] { return true; };
        hooks.smoothTilesReady = [] { return true; };
        SetGameFlowHooks(hooks);
        SetGameFlowClock(&clock_);
    }
    void TearDown() override {
        startup::UnwireWorldEntry();
        ResetEnterWorld();
        PacketDispatcher::Instance().Reset();
        SetGameFlowHooks({});
        SetGameFlowClock(nullptr);
        VRKSocket::Instance().SetHooks(savedSocketHooks_);
        SetDirectXDraw(nullptr);
        GetGameFlow().Reset();
    }

    IDirectXDraw display_;
    VRKSocketHooks savedSocketHooks_;
    EnteringLoadingClock clock_{1000};
    std::vector<std::string> texts_;
    int legalLines_ = 0;
};

TEST_F(EnteringLoadingScreen, TheEnterGameWaitDrawsTheLoadingScreenUntilTheCharacterIsPlaced) {
    const uint64_t before = clock_.NowMs64();
    VRKPacket reply;
    reply.Put16(13).Put32(0).Put32(1000).Put16(120).Put16(340).Put16(0);
    reply.SetPosition(2);
    HandleEnterGameReply(reply);
    EXPECT_EQ(texts_, (std::vector<std::string>{"T1", "T1", "T1"})) << "one frame a step, until the placement";
    EXPECT_EQ(legalLines_, 3);
    EXPECT_EQ(clock_.NowMs64() - before, 150u) << "a frame every 50 ms";
}

}  // namespace
