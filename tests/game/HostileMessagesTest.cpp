// The test server's hostile mode: its messages cover every id the client's dispatcher handles
// once the world is wired as at start-up, follow the seed, come at a steady pace, and every one
// of them goes through the dispatcher without bringing the client down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/wiring/WorldEntry.h"
#include "core/Clock.h"
#include "game/GameFlow.h"
#include "game/Packet.h"
#include "tests/game/FreshFlow.h"
#include "tools/testserver/Hostile.h"

namespace {

using testhostile::HostileMessages;

class HostileMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        PacketDispatcher& d = PacketDispatcher::Instance();
        d.Reset();
        d.SetBacklogSource([] { return 0; });
        d.SetReceiveStamp([] {});
        RegisterGameFlowHandlers();
        // Nothing leaves the process and nothing waits for threads the test does not run.
        GameFlowHooks hooks;
        hooks.send = [](const VRKPacket&) {};
        hooks.smoothTilesReady = [] { return true; };
        SetGameFlowHooks(hooks);
        SetGameFlowClock(&clock);
        startup::WorldEntryOptions options = QuietWorldEntry();
        options.clock = &clock;
        startup::WireWorldEntry(options);
    }
    void TearDown() override {
        startup::UnwireWorldEntry();
        SetGameFlowHooks({});
        SetGameFlowClock(nullptr);
        PacketDispatcher::Instance().Reset();
    }
    ManualClock clock;
};

TEST_F(HostileMessagesTest, CoverEveryIdTheDispatcherHandles) {
    const std::vector<uint16_t> registered = PacketDispatcher::Instance().RegisteredIds();
    const std::vector<uint16_t>& hostile = testhostile::MessageIds();
    ASSERT_TRUE(std::is_sorted(hostile.begin(), hostile.end()));
    std::string missing, extra;
    for (uint16_t id : registered)
        if (!std::binary_search(hostile.begin(), hostile.end(), id)) missing += std::to_string(id) + ", ";
    for (uint16_t id : hostile)
        if (!std::binary_search(registered.begin(), registered.end(), id)) extra += std::to_string(id) + ", ";
    EXPECT_EQ(missing, "") << "handled ids the hostile mode never sends";
    EXPECT_EQ(extra, "") << "ids the hostile mode sends that nothing handles";
}

// Every handled id, many times over with random fields, straight into the dispatcher as the
// delivery thread hands them over: it returns every time, and under the sanitizers nothing reads
// or writes where it must not. The messages open windows, fill lists and change the character at
// random: they run in a process of their own, so that nothing of what they leave reaches another
// test of this program.
TEST_F(HostileMessagesTest, EveryHandledIdWithRandomFieldsLeavesTheClientStanding) {
    const std::vector<uint16_t> registered = PacketDispatcher::Instance().RegisteredIds();
    ASSERT_FALSE(registered.empty());
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            for (uint32_t seed : {1u, 2u}) {
                HostileMessages messages(seed, registered);
                for (size_t i = 0; i < registered.size() * 25; ++i) {
                    VRKPacket p = messages.Next();
                    ProcessPacket(p);
                }
            }
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
