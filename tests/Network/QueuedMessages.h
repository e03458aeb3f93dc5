// Test support: the messages a connection in its login phase has queued, taken one at a time.
#pragma once
#include <chrono>
#include <memory>
#include <thread>

#include "Network/Comm.h"
#include "Network/VRKPacket.h"

namespace nettest {

// The next queued message, waiting up to a few seconds for it (null when none came).
inline std::unique_ptr<VRKPacket> NextMessage(Comm& comm) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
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

}  // namespace nettest
