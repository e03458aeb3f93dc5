// What the chest windows' loopback runs share: the real transport with the id of every message
// the client sends noted, waiting with a deadline, and the way from the login to the world with
// the local test server.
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

inline bool WaitFor(const std::function<bool()>& done, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
}

inline bool Pump(Comm& comm, FrontEnd& fe, const std::function<bool()>& done) {
    return WaitFor(
        [&] {
            VRKPacket* raw = nullptr;
            comm.Lock();
            const int got = comm.PopReceived(&raw);
            comm.Unlock();
            if (got) fe.HandleReply(*std::unique_ptr<VRKPacket>(raw));
            return done();
        },
        10);
}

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
    bool IsConnectionLost() const override { return inner_->IsConnectionLost(); }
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

// Connects through the noting transport, logs in as Tess, chooses the second character and asks
// to enter the world with the game's dispatcher wired. Fails the test (and answers false) on the
// way.
inline bool EnterTheWorld(Comm& comm, uint16_t port, SentIds& sent) {
    comm.mode = Comm::kModeLogin;
    comm.Close();
    comm.SetTransportFactory([&] {
        return std::make_unique<NotingTransport>(Comm::DefaultTransportFactory()(), sent.ids, sent.mutex);
    });
    comm.SetHost("127.0.0.1");
    comm.SetPort(port);
    if (!comm.Connect()) return false;
    GetPlayer().SetAccount("Tess");
    GetPlayer().SetPassword("pw");
    GetLogin().handshakePhase = 1;
    HandshakeEnvironment env;
    env.text = [](int id) { return "T" + std::to_string(id); };
    env.anotherClientLoggedIn = [] { return false; };
    env.markLoggedIn = [] { return true; };
    if (Handshake(env).Run() != 1) return false;

    FrontEndEnvironment fenv;
    fenv.send = [&](const VRKPacket& p) { comm.SendPacket(p); };
    fenv.text = [](int id) { return "T" + std::to_string(id); };
    fenv.random = [](int lo, int) { return lo; };
    fenv.sleep = [](uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    FrontEnd fe(fenv);
    fe.Enter(kScreenOpenList);
    fe.HandleInput({});
    if (!Pump(comm, fe, [] {
            return AccountCharacters::Instance().Count() == 2 && AccountCharacters::Instance().Name(1) == "Bob";
        }))
        return false;
    fe.HandleInput({13, FrontEndClick::None, 0});
    if (!fe.Leave()) return false;

    PacketDispatcher::Instance().Reset();
    PacketDispatcher::Instance().SetBacklogSource(nullptr);
    PacketDispatcher::Instance().SetReceiveStamp([&comm] { comm.StampReceiveTime(); });
    RegisterGameFlowHandlers();
    GameFlowHooks hooks;
    hooks.smoothTilesReady = [] { return true; };
    SetGameFlowHooks(hooks);
    startup::WireWorldEntry(QuietWorldEntry());
    GetClientState().inGame = 0;
    comm.SetDispatcher(&ProcessPacket);
    comm.mode = Comm::kModeGame;
    return SendEnterGameRequest(GetChosenCharacterName(), GetPlayer().loginReplyValue.load());
}

}  // namespace chestloopback
