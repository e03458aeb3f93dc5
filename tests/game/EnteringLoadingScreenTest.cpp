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
#include "tests/game/HeldEntry.h"
#include "world/VRKPlayer.h"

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
            // The entry thread places the character after the third frame.
            if (texts_.size() == 3) entry_.Place();
        };
        VRKSocket::Instance().SetHooks(socket);
        GameFlowState& flow = GetGameFlow();
        flow.Reset();
        GetClientState().inGame = 0;
        GameFlowHooks hooks;
        hooks.send = [](const VRKPacket&) {};
        SetGameFlowHooks(hooks);
        startup::WireWorldEntry(QuietWorldEntry());
        // The entry thread places the character on the test's world when the test says.
        hooks = GetGameFlowHooks();
        hooks.smoothTilesReady = [] { return true; };
        SetGameFlowHooks(hooks);
        SetEntryWorld(&entry_);
        EnterWorldHooks enterHooks;
        enterHooks.renderParkedOrAbsent = [] { return true; };
        SetEnterWorldHooks(enterHooks);
        SetGameFlowClock(&clock_);
    }
    void TearDown() override {
        entry_.Hold(false);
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
    HeldEntry entry_{true};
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

// The enter-game reply's character values, as the program's entry wiring takes them: in the player
// record before the entry's windows read it. Cut short, they are not taken at all.
TEST_F(EnteringLoadingScreen, TheReplysCharacterValuesReachThePlayerRecord) {
    entry_.Hold(false);  // the character is placed as soon as the entry thread can
    const auto reply = [](size_t cutBy) {
        VRKPacket r;
        r.Put16(13).Put32(0).Put32(1000).Put16(120).Put16(340).Put16(0);
        r.Put32(0).Put32(5000);                                                 // the experience
        r.Put8(0).Put8(1).Put8(2).Put8(3).Put8(4).Put8(5).Put8(6).Put16(1203);  // winter, clock
        VRKPacket values;
        values.Put16(7).Put32(180).Put32(200).Put16(90).Put16(100).Put32(0).Put32(49000);
        for (uint16_t base : {16, 14, 13, 10, 16, 9, 11}) values.Put16(base);
        values.Put64(1234567);
        const std::vector<uint8_t>& bytes = values.Bytes();
        r.PutBytes(std::string(bytes.begin(), bytes.end() - long(cutBy)));
        r.SetPosition(2);
        return r;
    };
    VRKPlayer& p = VRKPlayer::Instance();
    const auto clear = [&p] {
        VRKPlayer::Set(p.m_level, 1);
        VRKPlayer::Set(p.m_health, 0);
        VRKPlayer::Set(p.m_healthMax, 0);
        VRKPlayer::Set(p.m_mana, 0);
        VRKPlayer::Set(p.m_manaMax, 0);
        VRKPlayer::Set(p.m_experienceNext, 0);
        for (auto& base : p.m_attributeBase) VRKPlayer::Set(base, 0);
        VRKPlayer::Set(p.m_gold, 0);
    };
    clear();
    VRKPacket cut = reply(3);
    HandleEnterGameReply(cut);
    EXPECT_EQ(VRKPlayer::Get(p.m_healthMax), 0u) << "values cut short are not taken";
    EXPECT_EQ(VRKPlayer::Get(p.m_gold), 0);
    GetGameFlow().entryComplete = false;
    VRKPacket whole = reply(0);
    HandleEnterGameReply(whole);
    EXPECT_EQ(VRKPlayer::Get(p.m_level), 7u);
    EXPECT_EQ(VRKPlayer::Get(p.m_health), 180u);
    EXPECT_EQ(VRKPlayer::Get(p.m_healthMax), 200u);
    EXPECT_EQ(VRKPlayer::Get(p.m_mana), 90u);
    EXPECT_EQ(VRKPlayer::Get(p.m_manaMax), 100u);
    EXPECT_EQ(VRKPlayer::Get(p.m_experienceNext), 49000);
    EXPECT_EQ(VRKPlayer::Get(p.m_attributeBase[0]), 16);
    EXPECT_EQ(VRKPlayer::Get(p.m_attributeBase[6]), 11);
    EXPECT_EQ(VRKPlayer::Get(p.m_gold), 1234567);
    clear();
}

}  // namespace
