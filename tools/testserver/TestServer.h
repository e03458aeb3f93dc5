// The local test server's loop, independent of sockets: client messages come in through
// OnMessage (the transport's delivery callback), the script answers them through a send hook,
// and the loop ends when the client logs out, goes quiet, or the time limit passes.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "core/Clock.h"
#include "Network/KWTransport.h"
#include "tools/testserver/LoginScript.h"

struct TestServerOptions {
    LoginScriptOptions script;
    uint32_t timeLimitMs = 3600 * 1000;  // the whole run
    uint32_t idleLimitMs = 300 * 1000;   // without a message from the client
};

class TestServer {
public:
    enum class StopReason { ClientLeft, ClientLost, Idle, TimeLimit, Stopped };
    using SendFn = std::function<void(uint16_t id, const uint8_t* payload, size_t length,
                                      const KWDeliveryClass& delivery)>;

    TestServer(TestServerOptions options, SendFn send, IClock& clock = SystemClock());

    // A KWReceiveCallback; the context is the TestServer.
    static void OnMessage(void* context, int, int, uint16_t id, const uint8_t* payload, int32_t length);

    // Handles what has arrived, waiting up to waitMs for something; a reason once the run is over.
    std::optional<StopReason> Step(uint32_t waitMs);
    // Steps until the run is over.
    StopReason Run();
    // Ends Run from another thread.
    void Stop();
    // The transport lost the client (ends Run from another thread).
    void ClientLost();

    const LoginScript& Script() const { return script_; }
    static const char* ReasonText(StopReason reason);

private:
    TestServerOptions options_;
    SendFn send_;
    IClock& clock_;
    LoginScript script_;
    uint64_t startMs_;
    uint64_t lastMessageMs_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<VRKPacket> inbox_;
    bool stop_ = false;
    bool clientLost_ = false;
};
