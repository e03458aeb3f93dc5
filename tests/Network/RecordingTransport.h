// A transport for tests of code that sends requests: it connects at once and records every
// message sent through the game connection (id and payload after the id).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Network/KWTransport.h"

namespace nettest {

struct Sent {
    uint16_t id;
    std::vector<uint8_t> payload;
    bool operator==(const Sent&) const = default;
};

class RecordingTransport : public KWTransport {
public:
    explicit RecordingTransport(std::vector<Sent>& out) : out_(out) {}
    bool StartConnecting(const std::string&, uint16_t, KWReceiveCallback, void*) override { return true; }
    void SendUDPPacket(uint16_t id, const uint8_t* payload, size_t length, const KWDeliveryClass&) override {
        out_.push_back({id, std::vector<uint8_t>(payload, payload + length)});
    }
    void Shutdown() override {}
    std::string ResolvedAddress() const override { return "127.0.0.1:1"; }
    int32_t DeliveryBacklog() const override { return 0; }

private:
    std::vector<Sent>& out_;
};

}  // namespace nettest
