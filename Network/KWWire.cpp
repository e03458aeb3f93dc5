#include "Network/KWWire.h"

#include <zlib.h>

#include <cstring>

namespace KWWire {

namespace {
// Any fixed bytes would do; peers only need the same ones. This is a permutation of 0..255.
constexpr uint8_t kTable[256] = {
    0x18, 0x8C, 0x5A, 0x90, 0x7C, 0x3C, 0x9C, 0x64, 0xE2, 0xE0, 0x49, 0xDC, 0x72, 0x2E, 0x14, 0x73, 0x70, 0xF1, 0xC8,
    0x03, 0x26, 0x8D, 0x1A, 0x2A, 0x5E, 0x5D, 0x0A, 0xBB, 0xFA, 0xCA, 0xBE, 0x99, 0x60, 0x50, 0x88, 0x51, 0x08, 0x95,
    0x28, 0x48, 0xDA, 0xE9, 0xB6, 0x7D, 0x0E, 0xA6, 0xD4, 0x91, 0x34, 0x84, 0x0B, 0x74, 0x6B, 0x78, 0x04, 0x8A, 0x54,
    0x15, 0x82, 0xF2, 0xF6, 0xCC, 0xEA, 0x6D, 0x6C, 0x44, 0x24, 0xA8, 0x80, 0xB0, 0x20, 0x92, 0xDE, 0xF9, 0xF0, 0xAE,
    0x21, 0xC6, 0x68, 0xE6, 0x31, 0x25, 0x62, 0xA5, 0x66, 0x05, 0x9D, 0x9F, 0x00, 0xF5, 0xB2, 0x98, 0x56, 0xA2, 0xEC,
    0xD7, 0x1E, 0x69, 0x2F, 0x7F, 0x1D, 0xB1, 0x8E, 0xFD, 0x8B, 0x45, 0xFE, 0xA4, 0xD0, 0xB5, 0xF8, 0xC7, 0xD2, 0x7A,
    0x4A, 0x79, 0x3D, 0xC2, 0xE1, 0x86, 0xAD, 0x85, 0xB8, 0x8F, 0xC4, 0xEB, 0x06, 0xCB, 0x6F, 0x94, 0x33, 0xDF, 0x3A,
    0x43, 0xAF, 0xFF, 0x3E, 0x83, 0xA9, 0xAB, 0x1C, 0xD1, 0x6E, 0xF7, 0xAA, 0x71, 0xCD, 0xA0, 0x93, 0x89, 0x6A, 0x5F,
    0x23, 0x2D, 0x32, 0xC1, 0xD6, 0xDD, 0x76, 0xBD, 0xE4, 0xE7, 0xD9, 0xC9, 0x4B, 0xE5, 0x2B, 0xE3, 0x52, 0xE8, 0x10,
    0x1F, 0x55, 0x09, 0x4E, 0x07, 0x3B, 0xED, 0x02, 0x7B, 0x63, 0x41, 0x5C, 0xA7, 0xB3, 0x75, 0x40, 0xFC, 0xBA, 0xCE,
    0x22, 0x37, 0xBC, 0x3F, 0xAC, 0x1B, 0x96, 0x4D, 0xD5, 0xBF, 0x39, 0xEF, 0x4C, 0xF3, 0xC3, 0x27, 0xA3, 0x17, 0x30,
    0x65, 0x42, 0x53, 0xDB, 0x61, 0x36, 0xFB, 0x16, 0x35, 0x12, 0x13, 0x9E, 0x9B, 0xC0, 0xB7, 0x9A, 0x29, 0x2C, 0x67,
    0x5B, 0xF4, 0xB4, 0x4F, 0xC5, 0x0D, 0x0C, 0xD3, 0x38, 0x19, 0xA1, 0x97, 0x58, 0xB9, 0xEE, 0x87, 0x81, 0x59, 0xD8,
    0x47, 0x46, 0x01, 0x11, 0x57, 0x0F, 0xCF, 0x7E, 0x77,
};
}  // namespace

const uint8_t* ScrambleTable() { return kTable; }

void WriteHeader(uint8_t* d, uint16_t sequence, uint16_t messageId, uint8_t flags) {
    Put16(d, sequence);
    Put16(d + 2, messageId);
    d[4] = flags;
    d[5] = 0;
}

Header ReadHeader(const uint8_t* d) {
    Header h;
    h.sequence = Get16(d);
    h.messageId = Get16(d + 2);
    h.flags = d[4];
    h.checksum = d[5];
    return h;
}

void WriteFragmentHeader(uint8_t* at, const FragmentHeader& f) {
    Put32(at, f.serial);
    Put16(at + 4, f.index);
    Put16(at + 6, f.count);
    Put32(at + 8, f.total);
    Put16(at + 12, f.reserved);
}

FragmentHeader ReadFragmentHeader(const uint8_t* at) {
    FragmentHeader f;
    f.serial = Get32(at);
    f.index = Get16(at + 4);
    f.count = Get16(at + 6);
    f.total = Get32(at + 8);
    f.reserved = Get16(at + 12);
    return f;
}

uint8_t Checksum(const uint8_t* d, size_t length) {
    // Only the sum modulo 256 matters, so eight byte lanes may each wrap on their own.
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    uint64_t lanes = 0;
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t w;
        std::memcpy(&w, d + i, 8);
        lanes = ((lanes & kLow7) + (w & kLow7)) ^ ((lanes ^ w) & kHigh);
    }
    uint32_t sum = 0;
    for (int k = 0; k < 8; ++k) sum += static_cast<uint8_t>(lanes >> (8 * k));
    for (; i < length; ++i) sum += d[i];
    if (length > 5) sum -= d[5];
    return static_cast<uint8_t>(0u - sum);
}

void Scramble(uint8_t* d, size_t length) {
    // Position-keyed XOR: whole 64-bit words of the table where possible.
    size_t i = 0;
    while (i + 8 <= length) {
        uint64_t a, b;
        std::memcpy(&a, d + i, 8);
        std::memcpy(&b, kTable + (i & 0xFF), 8);
        a ^= b;
        std::memcpy(d + i, &a, 8);
        i += 8;
    }
    for (; i < length; ++i) d[i] ^= kTable[i & 0xFF];
}

void Seal(uint8_t* d, size_t length) {
    if (length < kHeaderSize) return;
    d[5] = Checksum(d, length);
    Scramble(d, length);
}

bool Unseal(uint8_t* d, size_t length) {
    if (length < kHeaderSize) return false;
    Scramble(d, length);
    return Checksum(d, length) == d[5];
}

std::vector<uint8_t> BuildAck(const uint16_t* sequences, size_t count) {
    if (count > kMaxAcksPerDatagram) count = kMaxAcksPerDatagram;
    std::vector<uint8_t> d(kHeaderSize + 2 * count);
    WriteHeader(d.data(), 0, 0, kFlagAck);
    for (size_t i = 0; i < count; ++i) Put16(d.data() + kHeaderSize + 2 * i, sequences[i]);
    return d;
}

namespace {
// zlib's stream state is a few hundred KiB; setting it up per message costs far more than the
// compression itself, so each thread keeps one of each and resets it.
struct Deflater {
    z_stream s{};
    bool ready = false;
    Deflater() { ready = deflateInit(&s, Z_DEFAULT_COMPRESSION) == Z_OK; }
    ~Deflater() {
        if (ready) deflateEnd(&s);
    }
};
struct Inflater {
    z_stream s{};
    bool ready = false;
    Inflater() { ready = inflateInit(&s) == Z_OK; }
    ~Inflater() {
        if (ready) inflateEnd(&s);
    }
};
}  // namespace

std::vector<uint8_t> Deflate(const uint8_t* payload, size_t length) {
    thread_local Deflater d;
    if (!d.ready || deflateReset(&d.s) != Z_OK) return {};
    static const uint8_t kEmpty = 0;
    std::vector<uint8_t> body(4 + deflateBound(&d.s, static_cast<uLong>(length)));
    Put32(body.data(), static_cast<uint32_t>(length));
    d.s.next_in = const_cast<Bytef*>(length ? payload : &kEmpty);
    d.s.avail_in = static_cast<uInt>(length);
    d.s.next_out = body.data() + 4;
    d.s.avail_out = static_cast<uInt>(body.size() - 4);
    if (deflate(&d.s, Z_FINISH) != Z_STREAM_END) return {};
    body.resize(4 + d.s.total_out);
    return body;
}

bool Inflate(const uint8_t* body, size_t length, size_t cap, std::vector<uint8_t>& out) {
    out.clear();
    if (length < 4) return false;
    const uint32_t declared = Get32(body);
    if (declared > cap) return false;
    thread_local Inflater in;
    if (!in.ready || inflateReset(&in.s) != Z_OK) return false;
    // One byte beyond the declared length tells a stream that would inflate past it.
    out.resize(static_cast<size_t>(declared) + 1);
    z_stream& s = in.s;
    s.next_in = const_cast<Bytef*>(body + 4);
    s.avail_in = static_cast<uInt>(length - 4);
    s.next_out = out.data();
    s.avail_out = declared + 1;
    const int rc = inflate(&s, Z_FINISH);
    const bool ok = rc == Z_STREAM_END && s.total_out == declared && s.avail_in == 0;
    if (ok)
        out.resize(declared);
    else
        out.clear();
    return ok;
}

}  // namespace KWWire
