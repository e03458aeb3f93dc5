// The client's connection against the local test server over the real transport on loopback.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "Network/Comm.h"

#ifdef MORVANE_TESTSERVER

namespace {

using Clock = std::chrono::steady_clock;

// Starts the server on a free port and reads the port it prints.
class ServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> extra) {
        int out[2];
        if (pipe(out) != 0) return;
        std::vector<std::string> args = {MORVANE_TESTSERVER, "--port", "0", "--time-limit", "30", "--idle-limit", "15"};
        args.insert(args.end(), extra.begin(), extra.end());
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        FILE* f = fdopen(out[0], "r");
        char line[256] = {};
        if (f && std::fgets(line, sizeof line, f)) {
            const std::string text = line;
            const size_t colon = text.rfind(':');
            if (text.rfind("testserver listening on 127.0.0.1:", 0) == 0 && colon != std::string::npos)
                port_ = static_cast<uint16_t>(std::stoi(text.substr(colon + 1)));
        }
        if (f) std::fclose(f);
    }
    ~ServerProcess() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    uint16_t Port() const { return port_; }
    // The exit status once the server has stopped by itself, or -1 after the deadline.
    int WaitExit(std::chrono::milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    uint16_t port_ = 0;
    bool exited_ = false;
};

// The next queued message, waiting up to a few seconds for it.
std::unique_ptr<VRKPacket> NextMessage(Comm& comm) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline) {
        VRKPacket* p = nullptr;
        comm.Lock();
        const int got = comm.PopReceived(&p);
        comm.Unlock();
        if (got) return std::unique_ptr<VRKPacket>(p);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return nullptr;
}

VRKPacket Request(uint16_t id) {
    VRKPacket p;
    p.Put16(id);
    return p;
}

TEST(TestServerLoopback, LoginHandshakeThroughTheRealTransport) {
    ServerProcess server({"--motd", "Hello"});
    ASSERT_NE(server.Port(), 0) << "the server did not report its port";

    Comm comm;
    comm.SetHost("127.0.0.1");
    comm.SetPort(server.Port());
    ASSERT_TRUE(comm.Connect());
    EXPECT_EQ(comm.ResolvedAddress(), "127.0.0.1:" + std::to_string(server.Port()));

    comm.SendPacket(Request(18));
    auto greeting = NextMessage(comm);
    ASSERT_NE(greeting, nullptr);
    EXPECT_EQ(greeting->Get16(), 18);
    greeting->Get32();
    greeting->Get16();
    EXPECT_EQ(greeting->GetRemaining(), 0u);
    EXPECT_TRUE(comm.IsReceivingRecently());

    comm.SendPacket(Request(66));
    auto motd = NextMessage(comm);
    ASSERT_NE(motd, nullptr);
    EXPECT_EQ(motd->Get16(), 66);
    EXPECT_EQ(motd->GetString(), "Hello");

    VRKPacket login = Request(14);
    login.Put8(3).PutBytes(std::string("Ann")).Put8(2).PutBytes(std::string("pw"));
    login.Put16(1815).Put16(0).Put16(21).Put16(12);
    comm.SendPacket(login);
    auto result = NextMessage(comm);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Get16(), 14);
    EXPECT_EQ(result->Get8(), 0);
    result->GetString();
    result->Get32();

    VRKPacket version = Request(99);
    version.Put32(1815);
    comm.SendPacket(version);
    auto accepted = NextMessage(comm);
    ASSERT_NE(accepted, nullptr);
    EXPECT_EQ(accepted->Get16(), 99);
    EXPECT_EQ(accepted->Get32(), 1u);

    comm.SendPacket(Request(20));
    EXPECT_EQ(server.WaitExit(std::chrono::seconds(10)), 0) << "the server did not stop after the logout";
    comm.Close();
}

TEST(TestServerLoopback, ServerStopsWhenItsClientGoesQuiet) {
    ServerProcess server({"--idle-limit", "1"});
    ASSERT_NE(server.Port(), 0);
    Comm comm;
    comm.SetHost("127.0.0.1");
    comm.SetPort(server.Port());
    ASSERT_TRUE(comm.Connect());
    comm.SendPacket(Request(18));
    ASSERT_NE(NextMessage(comm), nullptr);
    comm.Close();
    EXPECT_EQ(server.WaitExit(std::chrono::seconds(10)), 0);
}

}  // namespace

#endif
