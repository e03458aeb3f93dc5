// The transport's cost per message: the whole path on loopback (client -> serving manager,
// reliable class, acks flowing back) next to a plain UDP send/receive loop on the same machine,
// and the per-datagram codec and connection work without sockets.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "Network/KWConnection.h"
#include "Network/KWNetworkPacketM.h"
#include "Network/KWUDPNetwork.h"
#include "Network/KWWire.h"

namespace {
constexpr int kWindow = 32;  // messages in flight per round

std::vector<uint8_t> Payload(size_t size) {
    std::vector<uint8_t> p(size);
    uint32_t x = 12345;
    for (auto& b : p) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<uint8_t>(x);
    }
    return p;
}

// A list-like message as the server sends them: records of ids, numbers and names.
std::vector<uint8_t> GameLikePayload(size_t size) {
    static const char* kNames[] = {"Longsword", "Healing potion", "Iron ore", "Leather boots", "Scroll of return"};
    std::vector<uint8_t> p;
    uint32_t x = 7;
    while (p.size() < size) {
        x = x * 1103515245u + 12345u;
        p.push_back(static_cast<uint8_t>(x >> 24));
        p.push_back(static_cast<uint8_t>(x >> 16));
        p.push_back(0);
        p.push_back(static_cast<uint8_t>(x >> 8) & 0x0F);
        const char* name = kNames[(x >> 4) % 5];
        p.push_back(static_cast<uint8_t>(std::strlen(name)));
        p.insert(p.end(), name, name + std::strlen(name));
    }
    p.resize(size);
    return p;
}

void ReportPerMessage(benchmark::State& state, int64_t messages, double seconds) {
    state.SetItemsProcessed(messages);
    state.SetBytesProcessed(messages * state.range(0));
    state.counters["us_per_msg"] = messages ? seconds * 1e6 / static_cast<double>(messages) : 0;
}

void BM_TransportLoopback(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    std::mutex lock;
    std::condition_variable arrived;
    int64_t delivered = 0;
    KWNetworkPacketM server;
    KWServingOptions o;
    o.onMessage = [&](const KWPeerAddress&, uint16_t, const uint8_t*, int32_t) {
        std::lock_guard<std::mutex> g(lock);
        ++delivered;
        arrived.notify_one();
    };
    if (!server.StartServing(o)) {
        state.SkipWithError("cannot bind");
        return;
    }
    KWNetworkPacketM client;
    if (!client.StartConnecting("127.0.0.1", server.LocalPort(), nullptr, nullptr)) {
        state.SkipWithError("cannot connect");
        return;
    }
    // Second argument: 0 = random bytes (deflate is tried and abandoned), 1 = a game-like list.
    const auto payload = state.range(1) ? GameLikePayload(size) : Payload(size);
    const KWDeliveryClass reliable{1000, 3, false};
    int64_t sent = 0;
    auto start = std::chrono::steady_clock::now();
    const size_t pieces = (size + KWWire::kPieceSize - 1) / KWWire::kPieceSize + 1;
    for (auto _ : state) {
        // Keep room in the pending table: acks may trail the deliveries on a busy machine.
        while (client.PendingSends() + kWindow * pieces > KWConnection::kMaxPending) std::this_thread::yield();
        for (int i = 0; i < kWindow; ++i) client.SendUDPPacket(77, payload.data(), payload.size(), reliable);
        sent += kWindow;
        std::unique_lock<std::mutex> l(lock);
        if (!arrived.wait_for(l, std::chrono::seconds(10), [&] { return delivered >= sent; })) {
            state.SkipWithError("messages lost");
            break;
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ReportPerMessage(state, sent, seconds);
    state.counters["resends"] = static_cast<double>(client.Stats().resends);
    state.counters["refused"] = static_cast<double>(client.Stats().sendsRefused);
    client.Shutdown();
    server.Shutdown();
}
BENCHMARK(BM_TransportLoopback)
    ->Args({64, 0})
    ->Args({4000, 0})
    ->Args({4000, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

void BM_PlainUdpLoopback(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    KWUDPNetwork receiver, sender;
    if (!receiver.OpenBound("127.0.0.1", 0) || !sender.OpenBound("127.0.0.1", 0)) {
        state.SkipWithError("cannot bind");
        return;
    }
    const KWPeerAddress to = receiver.Local();
    const auto payload = Payload(size);
    std::vector<uint8_t> buf(size + 64);
    int64_t messages = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < kWindow; ++i) sender.SendTo(to, payload.data(), payload.size());
        for (int got = 0; got < kWindow;) {
            KWPeerAddress from;
            size_t length = 0;
            if (receiver.Receive(buf.data(), buf.size(), from, length, 1000) == KWUDPNetwork::ReceiveStatus::Datagram)
                ++got;
        }
        messages += kWindow;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ReportPerMessage(state, messages, seconds);
}
BENCHMARK(BM_PlainUdpLoopback)->Arg(64)->Arg(4000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Seal + unseal of one full datagram (checksum and scramble both ways).
void BM_SealUnseal(benchmark::State& state) {
    std::vector<uint8_t> d = Payload(KWWire::kMaxDatagram);
    for (auto _ : state) {
        KWWire::Seal(d.data(), d.size());
        benchmark::DoNotOptimize(KWWire::Unseal(d.data(), d.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(d.size()));
}
BENCHMARK(BM_SealUnseal);

// One message through two connections without sockets: cut, seal, receive, join, ack.
void BM_ConnectionRoundTrip(benchmark::State& state) {
    const auto payload = Payload(static_cast<size_t>(state.range(0)));
    KWConnection a(0), b(0);
    const KWDeliveryClass reliable{1000, 3, false};
    std::vector<KWDatagram> out;
    std::vector<uint16_t> acks;
    uint8_t wire[KWWire::kMaxDatagram];
    KWDatagramResult r;
    for (auto _ : state) {
        out.clear();
        acks.clear();
        a.BuildDatagrams(77, payload.data(), payload.size(), false, reliable, 0, out);
        for (const auto& d : out) {
            std::copy(d->begin(), d->end(), wire);
            KWWire::Seal(wire, d->size());
            b.OnDatagram(wire, d->size(), 0, false, r);
            if (r.ackWanted) acks.push_back(r.ackSequence);
            benchmark::DoNotOptimize(r.messages.data());
        }
        auto ack = KWWire::BuildAck(acks.data(), acks.size());
        KWWire::Seal(ack.data(), ack.size());
        a.OnDatagram(ack.data(), ack.size(), 0);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConnectionRoundTrip)->Arg(64)->Arg(4000);

// The same with the datagrams of each round arriving last first: every one but the first waits
// in the receive window, then all are handed on together (the cost of putting things in order).
void BM_ConnectionReorderedRoundTrip(benchmark::State& state) {
    const auto payload = Payload(static_cast<size_t>(state.range(0)));
    KWConnection a(0, 0, 1), b(0, 0, 2);
    const KWDeliveryClass reliable{1000, 3, false};
    std::vector<KWDatagram> out;
    std::vector<uint16_t> acks;
    uint8_t wire[KWWire::kMaxDatagram];
    KWDatagramResult r;
    constexpr int kMessages = 8;
    for (auto _ : state) {
        out.clear();
        acks.clear();
        for (int i = 0; i < kMessages; ++i)
            a.BuildDatagrams(77, payload.data(), payload.size(), false, reliable, 0, out);
        for (auto d = out.rbegin(); d != out.rend(); ++d) {
            std::copy((*d)->begin(), (*d)->end(), wire);
            KWWire::Seal(wire, (*d)->size());
            b.OnDatagram(wire, (*d)->size(), 0, false, r);
            if (r.ackWanted) acks.push_back(r.ackSequence);
            benchmark::DoNotOptimize(r.messages.data());
        }
        auto ack = KWWire::BuildAck(acks.data(), acks.size());
        KWWire::Seal(ack.data(), ack.size());
        a.OnDatagram(ack.data(), ack.size(), 0);
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_ConnectionReorderedRoundTrip)->Arg(64)->Arg(4000);

// Deflating a 4000-byte payload, the price every message over 2048 bytes pays.
void BM_DeflateInflate4000(benchmark::State& state) {
    std::vector<uint8_t> text(4000);
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<uint8_t>("the quick brown fox "[i % 20]);
    std::vector<uint8_t> out;
    for (auto _ : state) {
        auto body = KWWire::Deflate(text.data(), text.size());
        KWWire::Inflate(body.data(), body.size(), KWWire::kMaxMessage, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_DeflateInflate4000);
}  // namespace
