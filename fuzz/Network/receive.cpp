// Fuzzes the receive path of the transport: datagram checks, acks, the duplicate window,
// the reliable receive window, fragment joining and inflation, without sockets or threads.
//
// Input: one mode byte, then records of (u16 big-endian length, that many bytes), each record
// one datagram. Mode bit 0 clear: the records are wire bytes as read from a socket. Set: they
// are plain datagrams that get a correct checksum and the scramble first, so the fuzzer reaches
// the layers behind the checksum. Mode bits 1-7 pace the clock between datagrams.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Network/KWConnection.h"
#include "Network/KWWire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool seal = data[0] & 1;
    const uint32_t step = (data[0] >> 1) * 500u;
    size_t pos = 1;

    KWConnection c(0, 0, 0);
    // Something pending, so acks have work to do.
    std::vector<KWDatagram> out;
    std::vector<uint8_t> body(3000, 0x5A);
    c.BuildDatagrams(1, body.data(), body.size(), false, KWDeliveryClass{500, 3, false}, 0, out);

    uint32_t now = 0;
    std::vector<uint8_t> buf;
    while (pos + 2 <= size) {
        size_t n = KWWire::Get16(data + pos);
        pos += 2;
        if (n > size - pos) n = size - pos;
        buf.assign(data + pos, data + pos + n);
        pos += n;
        if (seal && buf.size() >= KWWire::kHeaderSize) KWWire::Seal(buf.data(), buf.size());
        KWDatagramResult r = c.OnDatagram(buf.data(), buf.size(), now);
        for (const KWMessage& m : r.messages)
            if (m.payload.size() > KWWire::kMaxMessage) __builtin_trap();
        if (r.ackWanted && r.drop != KWDropReason::None && r.drop != KWDropReason::Duplicate &&
            r.drop != KWDropReason::BadFragment && r.drop != KWDropReason::InflateFailed)
            __builtin_trap();  // acknowledged without being kept
        if (c.PartialCount() > KWConnection::kMaxPartialMessages) __builtin_trap();
        if (c.HeldCount() > KWConnection::kReceiveWindow) __builtin_trap();
        now += step;
        std::vector<KWDatagram> resends;
        std::vector<uint16_t> failed;
        c.CollectResends(now, resends, failed);
        c.ExpirePartials(now);
        c.TakeGivenUp();
    }
    c.ForgetKept();
    if (c.HeldCount() != 0 || c.PartialCount() != 0 || c.PendingCount() != 0) __builtin_trap();
    c.TakeAbandonedSends();
    return 0;
}
