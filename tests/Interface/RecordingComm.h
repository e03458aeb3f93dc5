// The process-wide game connection for a test: connected at once, every request it sends kept
// (under a lock, for requests sent from other threads), and put back to its own transport after.
#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "Network/Comm.h"
#include "tests/Network/RecordingTransport.h"

class RecordingComm {
public:
    RecordingComm() {
        Comm& comm = Comm::Get();
        comm.SetTransportFactory([this] { return std::make_unique<Locked>(sent, mutex); });
        comm.SetHost("127.0.0.1");
        comm.SetPort(4000);
        connected = comm.Connect();
    }
    ~RecordingComm() {
        Comm::Get().Close();
        Comm::Get().SetTransportFactory(Comm::DefaultTransportFactory());
    }
    size_t Count(uint16_t id) {
        std::lock_guard<std::mutex> l(mutex);
        size_t n = 0;
        for (const nettest::Sent& s : sent) n += s.id == id;
        return n;
    }

    std::mutex mutex;
    std::vector<nettest::Sent> sent;
    bool connected = false;

private:
    class Locked : public nettest::RecordingTransport {
    public:
        Locked(std::vector<nettest::Sent>& out, std::mutex& m) : RecordingTransport(out), m_(m) {}
        void SendUDPPacket(uint16_t id, const uint8_t* payload, size_t length, const KWDeliveryClass& c) override {
            std::lock_guard<std::mutex> l(m_);
            RecordingTransport::SendUDPPacket(id, payload, length, c);
        }

    private:
        std::mutex& m_;
    };
};
