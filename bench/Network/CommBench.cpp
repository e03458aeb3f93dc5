// Per-message work of the game connection's send and receive paths, with a transport that
// only counts.
#include <benchmark/benchmark.h>

#include "Network/Comm.h"

namespace {

class CountingTransport : public KWTransport {
public:
    explicit CountingTransport(uint64_t& count) : count_(count) {}
    bool StartConnecting(const std::string&, uint16_t, KWReceiveCallback, void*) override { return true; }
    void SendUDPPacket(uint16_t, const uint8_t* payload, size_t length, const KWDeliveryClass& d) override {
        count_ += length + d.retries;
        benchmark::DoNotOptimize(payload);
    }
    void Shutdown() override {}
    std::string ResolvedAddress() const override { return "127.0.0.1:1"; }
    int32_t DeliveryBacklog() const override { return 0; }

private:
    uint64_t& count_;
};

void BM_DeliveryClassFor(benchmark::State& state) {
    uint16_t id = 0;
    int64_t sum = 0;
    for (auto _ : state) {
        sum += Comm::DeliveryClassFor(id++).resendMs;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_DeliveryClassFor);

void BM_SendPacket(benchmark::State& state) {
    uint64_t count = 0;
    Comm comm;
    comm.SetTransportFactory([&count] { return std::make_unique<CountingTransport>(count); });
    comm.Connect();
    VRKPacket p;
    p.Put16(24).Put32(123456).Put8(1);
    for (auto _ : state) comm.SendPacket(p);
    benchmark::DoNotOptimize(count);
}
BENCHMARK(BM_SendPacket);

void BM_ReceiveQueueRoundTrip(benchmark::State& state) {
    Comm comm;
    const uint8_t payload[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (auto _ : state) {
        Comm::ReceivePacketCallback(&comm, 0, 0, 66, payload, sizeof payload);
        VRKPacket* p = nullptr;
        comm.Lock();
        comm.PopReceived(&p);
        comm.Unlock();
        benchmark::DoNotOptimize(p);
        delete p;
    }
}
BENCHMARK(BM_ReceiveQueueRoundTrip);

}  // namespace
