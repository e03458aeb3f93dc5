// Test support: the messages a connection in its login phase has queued, taken one at a time, and
// the test server's login handshake.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "Network/Comm.h"
#include "Network/VRKPacket.h"

namespace nettest {

// The next queued message, waiting up to half a minute for it (null when none came).
inline std::unique_ptr<VRKPacket> NextMessage(Comm& comm) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        VRKPacket* p = nullptr;
        comm.Lock();
        const int got = comm.PopReceived(&p);
        comm.Unlock();
        if (got) return std::unique_ptr<VRKPacket>(p);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return nullptr;
}

// Logs in as "Ann" through the handshake, draining each reply.
inline void LogIn(Comm& comm) {
    comm.SendPacket(VRKPacket::Bare(18));
    ASSERT_NE(NextMessage(comm), nullptr);
    VRKPacket login = VRKPacket::Bare(14);
    login.Put8(3).PutBytes(std::string("Ann")).Put8(2).PutBytes(std::string("pw"));
    login.Put16(1815).Put16(0).Put16(21).Put16(12);
    comm.SendPacket(login);
    ASSERT_NE(NextMessage(comm), nullptr);
    VRKPacket version = VRKPacket::Bare(99);
    version.Put32(1815);
    comm.SendPacket(version);
    ASSERT_NE(NextMessage(comm), nullptr);
}

}  // namespace nettest
