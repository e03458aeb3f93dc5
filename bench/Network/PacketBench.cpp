// Per-message work of the game connection: building requests and reading received messages.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Network/VRKPacket.h"

namespace {

void BM_BuildLoginRequest(benchmark::State& state) {
    const std::string account = "SomeAccountName", password = "a-password";
    for (auto _ : state) {
        VRKPacket p;
        p.Put16(14).Put8(account.size()).PutBytes(account).Put8(password.size()).PutBytes(password);
        p.Put16(1815).Put16(0).Put16(21).Put16(12);
        benchmark::DoNotOptimize(p.Data());
    }
}
BENCHMARK(BM_BuildLoginRequest);

// A typical object update: a dozen mixed-width fields and a name.
VRKPacket ObjectUpdate() {
    VRKPacket p;
    p.Put16(10004).Put16(1200).Put16(1300).Put16(77).Put32(123456).Put32(0x10).Put8(3).Put8(1);
    p.Put16(8).PutBytes(std::string("Creature")).Put64(99).Put16(42).Put32(7);
    return p;
}

void BM_ReadObjectUpdate(benchmark::State& state) {
    const VRKPacket source = ObjectUpdate();
    const std::vector<uint8_t> payload(source.Bytes().begin() + 2, source.Bytes().end());
    VRKPacket p;
    for (auto _ : state) {
        p.SetFromReceived(10004, payload.data(), payload.size());
        uint64_t sum = p.Get16();
        sum += p.Get16() + p.Get16() + p.Get16() + p.Get32() + p.Get32() + p.Get8() + p.Get8();
        sum += p.GetString().size();
        sum += p.Get64() + p.Get16() + p.Get32();
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.Size()));
}
BENCHMARK(BM_ReadObjectUpdate);

void BM_ShortReadThrows(benchmark::State& state) {
    const uint8_t data[] = {1};
    VRKPacket p;
    for (auto _ : state) {
        p.SetFromReceived(95, data, sizeof data);
        p.Get16();
        try {
            p.Get32();
        } catch (const VRKPacketException&) {
            benchmark::ClobberMemory();
        }
    }
}
BENCHMARK(BM_ShortReadThrows);

void BM_DecryptPayload(benchmark::State& state) {
    const std::vector<uint8_t> payload(static_cast<size_t>(state.range(0)), 0x5A);
    VRKPacket p;
    for (auto _ : state) {
        p.SetFromReceived(154, payload.data(), payload.size());
        p.DecryptPayload();
        benchmark::DoNotOptimize(p.Data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DecryptPayload)->Arg(256)->Arg(4096);

}  // namespace
