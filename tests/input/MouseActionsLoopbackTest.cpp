// A scripted click sequence in the world: its requests go through the real transport to the local
// test server, which logs each one and answers the talk, the farewell and the name request.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "input/MouseActionPass.h"
#include "tests/Network/QueuedMessages.h"
#include "tests/TestPaths.h"
#include "tests/TestServerProcess.h"
#include "tests/input/WorldActionsFixture.h"
#include "world/ObjectServices.h"
#include "world/VisualObjectList.h"

#ifdef MORVANE_HAS_TESTSERVER

namespace actiontest {
namespace {

using nettest::NextMessage;

VRKPacket Request(uint16_t id) { return VRKPacket::Bare(id); }

// The next message with the id; others are passed over.
std::unique_ptr<VRKPacket> Await(Comm& comm, uint16_t id) {
    for (int i = 0; i < 200; ++i) {
        auto m = NextMessage(comm);
        if (!m) return nullptr;
        if (m->PeekId() == id) return m;
    }
    return nullptr;
}

// The world of the fixture whose name requests go through a world-object list, as the program's
// do, and out on the connection.
class NamingWorld : public FakeWorld {
public:
    struct ConnectionServices : DetachedObjectServices {
        Comm* comm = nullptr;
        void Send(const VRKPacket& p) override { comm->SendPacket(p); }
    };
    NamingWorld() {
        list.SetServices(&services);
        list.SetCentre(OwnX(), OwnY());
    }
    ~NamingWorld() override { list.SetServices(nullptr); }
    // An object of the fake world that the list also holds, at the same view position.
    void PlaceListed(uint32_t id, int32_t cellX, int32_t cellY, FakeObject o) {
        Place(id, cellX, cellY, o);
        list.AddObject({id, 14000, uint16_t(OwnX() + o.dx), uint16_t(OwnY() + o.dy)});
    }
    void RequestObjectName(uint32_t id) override { list.RequestObjectName(id, false); }

    ConnectionServices services;
    VisualObjectList list;
};

TEST(MouseActionsLoopback, AScriptedClickSequenceReachesTheTestServer) {
    // A log of this process's own: two runs of the program side by side would share one name.
    const std::string log =
        std::string(morvane_test::BinaryDir()) + "/user/mouse_actions_server_" + std::to_string(::getpid()) + ".log";
    TestServerProcess server(morvane_test::TestServerProgram(),
                             {"--time-limit", "30", "--idle-limit", "15", "--world-life", "0"}, log);
    ASSERT_NE(server.Port(), 0);
    Comm comm;
    comm.SetHost("127.0.0.1");
    comm.SetPort(server.Port());
    ASSERT_TRUE(comm.Connect());
    nettest::LogIn(comm);
    VRKPacket enter = Request(13);
    enter.Put8(3).PutBytes(std::string("Ann")).Put32(0);
    comm.SendPacket(enter);
    ASSERT_NE(Await(comm, 19), nullptr) << "the world entry's last message";

    NamingWorld world;
    world.comm = &comm;
    world.services.comm = &comm;
    SetWorldActionEnv(&world);
    ResetWorldActions();
    Mouse::SetClock(&world.clock);
    Mouse::Reset();
    CharacterOptions::Instance().SetOldText(0);
    world.Place(2000, 11, 10, {-2, -2, 3});       // the guide
    world.PlaceListed(3001, 14, 10, {3, -1, 2});  // a monster
    world.ranged = true;
    auto click = [&](int32_t x, int32_t y, bool right) {
        Mouse::SetPosition(x, y);
        Mouse::SampleButtons({!right, right, false, false}, world.clock.NowMs());
        world.clock.Advance(20);
        Mouse::SampleButtons({false, false, false, false}, world.clock.NowMs());
        ProcessMouseActions();
        world.clock.Advance(1000);
    };
    Mouse::SampleButtons({false, false, false, false}, world.clock.NowMs());
    world.clock.Advance(1000);

    click(320, 168, false);  // the guide: talk
    auto greeting = Await(comm, 27);
    ASSERT_NE(greeting, nullptr);
    world.keyword = "Bye";
    world.keywordNpc = 2000;
    click(320, 168, false);  // its farewell keyword
    world.keyword.clear();
    auto farewell = Await(comm, 27);
    ASSERT_NE(farewell, nullptr);
    click(420, 168, true);  // the monster's name
    auto name = Await(comm, 152);
    ASSERT_NE(name, nullptr);
    name->Get16();
    EXPECT_EQ(name->Get32(), 3001u);
    click(420, 168, false);  // attack the monster
    click(600, 400, false);  // the ground while it is the target: stop

    comm.SendPacket(Request(20));
    EXPECT_EQ(server.WaitExit(std::chrono::seconds(10)), 0);
    comm.Close();
    SetWorldActionEnv(nullptr);
    Mouse::SetClock(nullptr);

    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    const std::string seen = text.str();
    std::vector<std::string> order;
    for (const char* id : {"30", "50", "152", "24", "269"}) {
        const size_t at = seen.find(std::string("testserver: message ") + id + "\n");
        EXPECT_NE(at, std::string::npos) << "request " << id << " did not reach the server";
    }
    EXPECT_LT(seen.find("message 30\n"), seen.find("message 50\n"));
    EXPECT_LT(seen.find("message 24\n"), seen.find("message 269\n"));
}

}  // namespace
}  // namespace actiontest

#endif
