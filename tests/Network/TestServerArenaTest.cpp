// The test server's arena: its messages read whole by the client's decoders, the flow started at
// the world entry with --open-arena and its match start after the delay, the answers to the arena
// requests (the leave recorded with its keys), and other requests left to the rest of the server.
#include <gtest/gtest.h>

#include "Interface/social/ArenaMessages.h"
#include "core/Clock.h"
#include "tools/testserver/Arena.h"
#include "tools/testserver/TestServer.h"
#include "tests/Network/ServerRequests.h"

namespace {

VRKPacket ArenaRequest(uint16_t id) {
    VRKPacket p;
    p.Put16(id);
    return p;
}
std::vector<uint16_t> ArenaIds(const std::vector<VRKPacket>& messages) {
    std::vector<uint16_t> ids;
    for (const VRKPacket& m : messages) ids.push_back(m.PeekId());
    return ids;
}

TEST(TestServerArena, MessagesAreWholeForTheClientsDecoders) {
    VRKPacket list = nettest::Body(testarena::ArenaDesk::List());
    auto arenas = arenamsg::DecodeList(list);
    ASSERT_TRUE(arenas);
    EXPECT_EQ(arenas->size(), 3u);
    EXPECT_EQ(list.GetRemaining(), 0u);
    VRKPacket states = nettest::Body(testarena::ArenaDesk::States());
    auto s = arenamsg::DecodeStates(states);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->size(), arenas->size());
    VRKPacket match = nettest::Body(testarena::ArenaDesk::Match());
    auto m = arenamsg::DecodeMatch(match);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->players.size(), 6u);
    EXPECT_EQ(match.GetRemaining(), 0u);
    VRKPacket queue = nettest::Body(testarena::ArenaDesk::Queue(false));
    auto q = arenamsg::DecodeQueue(queue);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->players.size(), 3u);
    VRKPacket running = nettest::Body(testarena::ArenaDesk::MatchTime());
    auto t = arenamsg::DecodeTime(running);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->kind, 2);
    EXPECT_EQ(running.GetRemaining(), 0u);
}

TEST(TestServerArena, RequestsAreAnsweredAndTheLeaveIsRecorded) {
    testarena::ArenaDesk desk;
    struct Case {
        uint16_t request;
        std::vector<uint16_t> replies;
    } cases[] = {{180, {180}}, {181, {181}}, {227, {231, 229}}, {231, {232}}, {232, {232}}, {228, {231, 229}}};
    for (const Case& c : cases) {
        VRKPacket request = ArenaRequest(c.request);
        if (c.request != 180 && c.request != 181) request.Put32(testarena::kKey1).Put32(testarena::kKey2);
        auto replies = desk.Handle(request, 100);
        ASSERT_TRUE(replies) << c.request;
        EXPECT_EQ(ArenaIds(*replies), c.replies) << c.request;
    }
    ASSERT_EQ(desk.Left().size(), 1u);
    EXPECT_EQ(desk.Left()[0], (std::vector<uint8_t>{0, 0, 0, 1, 0, 0, 0, 1}));
    // The leave cancelled the match start the join asked for.
    EXPECT_FALSE(desk.MatchPending());
    EXPECT_FALSE(desk.Handle(ArenaRequest(24), 100));
}

TEST(TestServerArena, TheOptionRunsTheFlowAtTheWorldEntry) {
    ManualClock clock{5000};
    std::vector<uint16_t> sent;
    TestServerOptions options;
    options.openArena = true;
    options.clockEveryMs = 0;
    TestServer server(
        options, [&](uint16_t id, const uint8_t*, size_t, const KWDeliveryClass&) { sent.push_back(id); }, clock);
    EXPECT_FALSE(server.Step(0).has_value());
    EXPECT_TRUE(sent.empty());
    VRKPacket enter;
    enter.Put16(13).Put8(3).PutBytes(std::string("Ann")).Put32(7);
    VRKPacket body = nettest::Body(enter);
    std::vector<uint8_t> payload(body.GetRemaining());
    body.GetBytes(payload.data(), payload.size());
    TestServer::OnMessage(&server, 0, 0, 13, payload.data(), int32_t(payload.size()));
    EXPECT_FALSE(server.Step(0).has_value());
    const auto arena = [&] {
        std::vector<uint16_t> out;
        for (uint16_t id : sent)
            if (id == 180 || id == 181 || id == 226 || id == 229 || id == 231 || id == 232) out.push_back(id);
        return out;
    };
    EXPECT_EQ(arena(), (std::vector<uint16_t>{180, 231, 229}));
    clock.Advance(testarena::kMatchDelayMs);
    sent.clear();
    EXPECT_FALSE(server.Step(0).has_value());
    EXPECT_EQ(arena(), (std::vector<uint16_t>{229, 232, 226}));
}

}  // namespace
