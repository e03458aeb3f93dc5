// The client's connection against the local test server over the real transport on loopback.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "Network/Comm.h"
#include "tests/Network/QueuedMessages.h"
#include "tests/TestPaths.h"
#include "tests/TestServerProcess.h"

#ifdef MORVANE_HAS_TESTSERVER

namespace {

// The test server on a free port, with limits that end it if a test goes wrong.
class ServerProcess : public TestServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> extra)
        : TestServerProcess(morvane_test::TestServerProgram(), WithLimits(std::move(extra))) {}

private:
    static std::vector<std::string> WithLimits(std::vector<std::string> extra) {
        std::vector<std::string> args = {"--time-limit", "30", "--idle-limit", "15"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
};

using nettest::NextMessage;

TEST(TestServerLoopback, LoginHandshakeThroughTheRealTransport) {
    ServerProcess server({"--motd", "Hello"});
    ASSERT_NE(server.Port(), 0) << "the server did not report its port";

    Comm comm;
    comm.SetHost("127.0.0.1");
    comm.SetPort(server.Port());
    ASSERT_TRUE(comm.Connect());
    EXPECT_EQ(comm.ResolvedAddress(), "127.0.0.1:" + std::to_string(server.Port()));

    comm.SendPacket(VRKPacket::Bare(18));
    auto greeting = NextMessage(comm);
    ASSERT_NE(greeting, nullptr);
    EXPECT_EQ(greeting->Get16(), 18);
    greeting->Get32();
    greeting->Get16();
    EXPECT_EQ(greeting->GetRemaining(), 0u);
    EXPECT_TRUE(comm.IsReceivingRecently());

    comm.SendPacket(VRKPacket::Bare(66));
    auto motd = NextMessage(comm);
    ASSERT_NE(motd, nullptr);
    EXPECT_EQ(motd->Get16(), 66);
    EXPECT_EQ(motd->GetString(), "Hello");

    VRKPacket login = VRKPacket::Bare(14);
    login.Put8(3).PutBytes(std::string("Ann")).Put8(2).PutBytes(std::string("pw"));
    login.Put16(1815).Put16(0).Put16(21).Put16(12);
    comm.SendPacket(login);
    auto result = NextMessage(comm);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Get16(), 14);
    EXPECT_EQ(result->Get8(), 0);
    result->GetString();
    result->Get32();

    VRKPacket version = VRKPacket::Bare(99);
    version.Put32(1815);
    comm.SendPacket(version);
    auto accepted = NextMessage(comm);
    ASSERT_NE(accepted, nullptr);
    EXPECT_EQ(accepted->Get16(), 99);
    EXPECT_EQ(accepted->Get32(), 1u);

    comm.SendPacket(VRKPacket::Bare(20));
    EXPECT_EQ(server.WaitExit(std::chrono::seconds(10)), 0) << "the server did not stop after the logout";
    comm.Close();
}

using nettest::LogIn;

// A quiet client in the world still hears from the server: the client ends a connection that has
// been silent for two minutes.
TEST(TestServerLoopback, AQuietClientInTheWorldHearsTheKeepAlive) {
    ServerProcess server({"--world-life", "0"});  // the life around the character would fill the silence
    ASSERT_NE(server.Port(), 0);
    Comm comm;
    comm.SetHost("127.0.0.1");
    comm.SetPort(server.Port());
    ASSERT_TRUE(comm.Connect());
    LogIn(comm);
    VRKPacket enter = VRKPacket::Bare(13);
    enter.Put8(3).PutBytes(std::string("Ann")).Put32(0);
    comm.SendPacket(enter);
    // The entry's messages, then the server's keep-alive while the client is quiet.
    bool heard = false;
    for (int i = 0; i < 50 && !heard; ++i) {
        auto message = NextMessage(comm);
        ASSERT_NE(message, nullptr) << "the server fell silent in the world";
        heard = message->Get16() == 10;
    }
    EXPECT_TRUE(heard);
    comm.SendPacket(VRKPacket::Bare(20));
    EXPECT_EQ(server.WaitExit(std::chrono::seconds(10)), 0);
    comm.Close();
}

TEST(TestServerLoopback, ServerStopsWhenItsClientGoesQuiet) {
    ServerProcess server({"--idle-limit", "1"});
    ASSERT_NE(server.Port(), 0);
    Comm comm;
    comm.SetHost("127.0.0.1");
    comm.SetPort(server.Port());
    ASSERT_TRUE(comm.Connect());
    comm.SendPacket(VRKPacket::Bare(18));
    ASSERT_NE(NextMessage(comm), nullptr);
    comm.Close();
    EXPECT_EQ(server.WaitExit(std::chrono::seconds(10)), 0);
}

// A stall shown by stopping the server (SIGSTOP) and resuming it (SIGCONT): the client went on
// talking all along, so the server reads what it sent meanwhile and keeps it, though the pause was
// longer than its quiet limit.
TEST(TestServerLoopback, AServerResumedAfterAPauseReadsTheClientBeforeJudgingItsSilence) {
    // A quiet limit far above the keep-alive's 200 ms, that a slow client thread never reaches.
    ServerProcess server({"--quiet-limit", "3", "--world-life", "0"});
    ASSERT_NE(server.Port(), 0);
    Comm comm;
    comm.SetHost("127.0.0.1");
    comm.SetPort(server.Port());
    ASSERT_TRUE(comm.Connect());
    LogIn(comm);
    // The client's keep-alive every 200 ms, as a client that keeps talking.
    std::atomic<bool> talking{true};
    std::thread talk([&] {
        while (talking.load()) {
            comm.SendPacket(VRKPacket::Bare(10));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    ASSERT_EQ(kill(server.Pid(), SIGSTOP), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(4000));  // longer than the quiet limit
    ASSERT_EQ(kill(server.Pid(), SIGCONT), 0);
    EXPECT_EQ(server.WaitExit(std::chrono::milliseconds(2500)), -1) << "the server stopped after its own pause";
    talking = false;
    talk.join();
    comm.SendPacket(VRKPacket::Bare(20));
    EXPECT_EQ(server.WaitExit(std::chrono::seconds(10)), 0) << "the server did not stop after the logout";
    comm.Close();
}

}  // namespace

#endif
