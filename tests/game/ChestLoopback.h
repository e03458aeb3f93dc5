// What the chest windows' loopback runs share: the real transport with the id of every message
// the client sends noted, and the way from the login to the world with the local test server.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Network/Comm.h"
#include "game/AccountCharacters.h"
#include "game/FrontEnd.h"
#include "game/Handshake.h"
#include "game/LoginState.h"
#include "tests/game/FreshFlow.h"

namespace chestloopback {

// The real transport, with the id of every message the client sends noted.
class NotingTransport : public KWTransport {
public:
    NotingTransport(std::unique_ptr<KWTransport> inner, std::vector<uint16_t>& ids, std::mutex& m)
        : inner_(std::move(inner)), ids_(ids), m_(m) {}
    bool StartConnecting(const std::string& host, uint16_t port, KWReceiveCallback callback, void* context) override {
        return inner_->StartConnecting(host, port, callback, context);
    }
    void SendUDPPacket(uint16_t id, const uint8_t* payload, size_t length, const KWDeliveryClass& d) override {
        {
            std::lock_guard<std::mutex> l(m_);
            ids_.push_back(id);
        }
        inner_->SendUDPPacket(id, payload, length, d);
    }
    void Shutdown() override { inner_->Shutdown(); }
    std::string ResolvedAddress() const override { return inner_->ResolvedAddress(); }
    int32_t DeliveryBacklog() const override { return inner_->DeliveryBacklog(); }
    void SetTransientTest(KWTransientTest test) override { inner_->SetTransientTest(test); }

private:
    std::unique_ptr<KWTransport> inner_;
    std::vector<uint16_t>& ids_;
    std::mutex& m_;
};

// The ids the client sent, counted under their lock.
class SentIds {
public:
    size_t Count(uint16_t id) {
        std::lock_guard<std::mutex> l(mutex);
        return size_t(std::count(ids.begin(), ids.end(), id));
    }
    std::mutex mutex;
    std::vector<uint16_t> ids;
};

// Enters the world as EnterTheWorldAt does, through the noting transport. False when a step of
// the way failed.
inline bool EnterTheWorld(Comm& comm, uint16_t port, SentIds& sent) {
    comm.mode = Comm::kModeLogin;
    comm.Close();
    comm.SetTransportFactory(
        [&] { return std::make_unique<NotingTransport>(Comm::DefaultTransportFactory()(), sent.ids, sent.mutex); });
    return bool(EnterTheWorldAt(comm, port));
}

}  // namespace chestloopback
