// A bad link between two real sockets on 127.0.0.1: a UDP relay that loses, repeats and reorders
// datagrams at random rates, both ways. The client talks to the relay's port; the relay passes
// its datagrams on to the server and the server's answers back to the last client address. While
// silent it passes nothing either way, as a stopped server or a dead line.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "Network/KWUDPNetwork.h"

namespace nettest {

struct LinkFaults {
    double drop = 0.20;       // chance a datagram is lost
    double duplicate = 0.05;  // chance it is sent twice
    double reorder = 0.25;    // chance it is held back behind 1..4 later datagrams
};

class LossyRelay {
public:
    struct Counts {
        uint64_t passed = 0, dropped = 0, duplicated = 0, reordered = 0;
    };

    LossyRelay(KWPeerAddress server, LinkFaults faults, uint32_t seed) : server_(server), faults_(faults), rng_(seed) {}
    ~LossyRelay() { Stop(); }

    bool Start() {
        if (!toClient_.OpenBound("127.0.0.1", 0) || !toServer_.OpenBound("127.0.0.1", 0)) return false;
        thread_ = std::thread([this] { Run(); });
        return true;
    }
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    uint16_t Port() const { return toClient_.Local().port; }
    void SetSilent(bool silent) { silent_ = silent; }
    Counts Totals() {
        std::lock_guard<std::mutex> g(lock_);
        return counts_;
    }

private:
    struct Held {
        std::vector<uint8_t> bytes;
        int after;  // datagrams still to pass before this one goes out
        std::chrono::steady_clock::time_point deadline;
    };
    struct Direction {
        KWUDPNetwork* out;
        bool towardsServer;
        std::deque<Held> held;
    };

    void Emit(Direction& d, const uint8_t* p, size_t n) {
        if (d.towardsServer) {
            d.out->SendTo(server_, p, n);
        } else if (client_.port) {
            d.out->SendTo(client_, p, n);
        }
    }

    // Sends what is due in `d`'s hold-back list; `passing` counts one datagram gone by.
    void Release(Direction& d, bool passing) {
        const auto now = std::chrono::steady_clock::now();
        for (auto it = d.held.begin(); it != d.held.end();) {
            if (passing) --it->after;
            if (it->after <= 0 || now >= it->deadline) {
                Emit(d, it->bytes.data(), it->bytes.size());
                it = d.held.erase(it);
            } else {
                ++it;
            }
        }
    }

    void Pass(Direction& d, const uint8_t* p, size_t n) {
        std::uniform_real_distribution<double> chance(0.0, 1.0);
        std::lock_guard<std::mutex> g(lock_);
        if (silent_ || chance(rng_) < faults_.drop) {
            ++counts_.dropped;
            return;
        }
        const int copies = chance(rng_) < faults_.duplicate ? 2 : 1;
        counts_.duplicated += copies - 1;
        for (int c = 0; c < copies; ++c) {
            if (chance(rng_) < faults_.reorder) {
                ++counts_.reordered;
                const int after = 1 + static_cast<int>(rng_() % 4);
                d.held.push_back({std::vector<uint8_t>(p, p + n), after,
                                  std::chrono::steady_clock::now() + std::chrono::milliseconds(5)});
                continue;
            }
            ++counts_.passed;
            Emit(d, p, n);
            Release(d, true);
        }
    }

    void Run() {
        Direction up{&toServer_, true, {}}, down{&toClient_, false, {}};
        uint8_t buf[2048];
        while (!stop_) {
            bool any = false;
            KWPeerAddress from;
            size_t n = 0;
            for (int i = 0;
                 i < 64 && toClient_.Receive(buf, sizeof buf, from, n, 0) == KWUDPNetwork::ReceiveStatus::Datagram;
                 ++i) {
                client_ = from;
                Pass(up, buf, n);
                any = true;
            }
            for (int i = 0;
                 i < 64 && toServer_.Receive(buf, sizeof buf, from, n, 0) == KWUDPNetwork::ReceiveStatus::Datagram;
                 ++i) {
                if (from == server_) Pass(down, buf, n);
                any = true;
            }
            {
                std::lock_guard<std::mutex> g(lock_);
                Release(up, false);
                Release(down, false);
            }
            if (!any) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    KWPeerAddress server_;
    KWPeerAddress client_;
    LinkFaults faults_;
    std::mt19937 rng_;
    std::mutex lock_;
    Counts counts_;
    KWUDPNetwork toClient_, toServer_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> silent_{false};
    std::thread thread_;
};

}  // namespace nettest
