// Datagram codec of the reliable-messaging transport: header, checksum, scramble table,
// fragment header, ack bodies and the deflated message body. The layout is described in
// KWNetworkPacketM.h; this file only holds the pieces that build and check it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace KWWire {

constexpr size_t kHeaderSize = 6;
constexpr size_t kFragmentHeaderSize = 14;
constexpr size_t kMaxDatagram = 1024;
constexpr size_t kPieceSize = kMaxDatagram - kHeaderSize - kFragmentHeaderSize;  // 1004
constexpr size_t kMaxMessage = 65535;                                            // largest payload after the message id
constexpr size_t kMaxWireBody = 65535;                                    // largest body on the wire (raw or deflated)
constexpr size_t kCompressAbove = 2048;                                   // payloads longer than this are deflated
constexpr size_t kMaxAcksPerDatagram = (kMaxDatagram - kHeaderSize) / 2;  // 509

// Header flag bits.
constexpr uint8_t kFlagReliable = 0x01;    // the receiver acknowledges this datagram
constexpr uint8_t kFlagAck = 0x02;         // body = acknowledged sequence numbers
constexpr uint8_t kFlagCompressed = 0x04;  // message body = u32 original length + zlib stream
constexpr uint8_t kFlagFragment = 0x08;    // a fragment header follows the header
constexpr uint8_t kFlagKeepAlive = 0x10;   // liveness only, nothing to deliver
constexpr uint8_t kKnownFlags = kFlagReliable | kFlagAck | kFlagCompressed | kFlagFragment | kFlagKeepAlive;

struct Header {
    uint16_t sequence = 0;
    uint16_t messageId = 0;
    uint8_t flags = 0;
    uint8_t checksum = 0;
};

struct FragmentHeader {
    uint32_t serial = 0;  // message serial, shared by every piece of one message
    uint16_t index = 0;   // piece index, 0-based
    uint16_t count = 0;   // number of pieces
    uint32_t total = 0;   // length of the whole body
    uint16_t reserved = 0;
};

// The fixed 256-byte table; byte i of a datagram is XORed with Table()[i & 0xFF].
const uint8_t* ScrambleTable();

inline void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}
inline void Put32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}
inline uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
inline uint32_t Get32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

void WriteHeader(uint8_t* datagram, uint16_t sequence, uint16_t messageId, uint8_t flags);
Header ReadHeader(const uint8_t* datagram);
void WriteFragmentHeader(uint8_t* at, const FragmentHeader& fragment);
FragmentHeader ReadFragmentHeader(const uint8_t* at);

// The negated 8-bit sum of every byte except the checksum byte (offset 5), so that the sum of
// all bytes of a sound datagram is 0 modulo 256.
uint8_t Checksum(const uint8_t* datagram, size_t length);
// XOR with the table by position; its own inverse.
void Scramble(uint8_t* datagram, size_t length);
// Sets the checksum of a plain datagram, then scrambles it (length >= kHeaderSize).
void Seal(uint8_t* datagram, size_t length);
// Unscrambles in place and verifies the checksum. False for a short datagram or a bad sum.
bool Unseal(uint8_t* datagram, size_t length);

// A plain ack datagram carrying the given sequence numbers (at most kMaxAcksPerDatagram).
std::vector<uint8_t> BuildAck(const uint16_t* sequences, size_t count);

// Deflates a payload into a message body: u32 original length, then the zlib stream.
std::vector<uint8_t> Deflate(const uint8_t* payload, size_t length);
// Inflates a message body. False unless the declared length is at most `cap` and the stream
// inflates to exactly that length; never allocates more than the declared length.
bool Inflate(const uint8_t* body, size_t length, size_t cap, std::vector<uint8_t>& out);

}  // namespace KWWire
