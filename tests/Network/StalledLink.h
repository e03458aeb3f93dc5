// A game connection to a real server on 127.0.0.1 through a relay that can pass nothing either way,
// with the client's clock moved by hand, so that minutes of silence pass in a moment: what the
// stall tests of the connection and of the game loop stand on. The server answers every message it
// receives with a one-byte message of its own.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "Network/Comm.h"
#include "Network/KWNetworkPacketM.h"
#include "core/Clock.h"
#include "tests/Network/LossyRelay.h"

namespace nettest {

class StalledLink {
public:
    explicit StalledLink(ManualClock& clock) : clock_(clock), comm_(clock) {}
    ~StalledLink() { Stop(); }

    // Starts the server and the relay and connects the client through them; `seen` is told of each
    // message the server receives before it answers with `answerId`. False when a part did not start.
    bool Start(uint16_t answerId, std::function<void(uint16_t id, const uint8_t*, int32_t)> seen = nullptr) {
        KWServingOptions o;
        o.onMessage = [this, answerId, seen](const KWPeerAddress& from, uint16_t id, const uint8_t* p, int32_t n) {
            if (seen) seen(id, p, n);
            const uint8_t answer = 1;
            server_.SendTo(from, answerId, &answer, 1, Comm::DeliveryClassFor(answerId));
        };
        server_.SetMaintenanceInterval(10);
        if (!server_.StartServing(o)) return false;
        relay_ = std::make_unique<LossyRelay>(KWPeerAddress{0x7F000001, server_.LocalPort()}, LinkFaults{0, 0, 0}, 1);
        if (!relay_->Start()) return false;
        comm_.SetTransportFactory([this] {
            auto transport = std::make_unique<KWNetworkPacketM>(clock_);
            transport_ = transport.get();
            return transport;
        });
        comm_.SetHost("127.0.0.1");
        comm_.SetPort(relay_->Port());
        if (!comm_.Connect()) return false;
        comm_.ResetReceiveTime();
        return true;
    }
    void Stop() {
        comm_.Close();
        if (relay_) relay_->Stop();
        server_.Shutdown();
    }
    // The relay passes nothing from now on; returns once what it passed before has landed, so that a
    // silence is timed from then.
    void FallSilent() {
        relay_->SetSilent(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    void Resume() { relay_->SetSilent(false); }
    // One step of the client's clock, 100 ms, with its transport's upkeep and the keep-alive.
    void Step() {
        clock_.Advance(100);
        transport_->RunMaintenance();
        comm_.KeepAliveStep();
    }
    Comm& Connection() { return comm_; }

private:
    ManualClock& clock_;
    KWNetworkPacketM server_;
    std::unique_ptr<LossyRelay> relay_;
    Comm comm_;
    KWNetworkPacketM* transport_ = nullptr;
};

}  // namespace nettest
