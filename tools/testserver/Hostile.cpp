#include "tools/testserver/Hostile.h"

#include <algorithm>
#include <utility>

namespace testhostile {

namespace {
// A message stops growing past this many bytes: long enough to be sent deflated and in
// fragments, well within what one message of the transport carries.
constexpr size_t kMostBytes = 12000;
// The placing messages and the last cell of the map.
constexpr uint16_t kOwnPosition = 1, kOwnStep = 9, kEnterGameReply = 13, kTeleport = 57;
constexpr uint32_t kLastCell = 3071;
}  // namespace

const std::vector<uint16_t>& MessageIds() {
    static const std::vector<uint16_t> ids = {
        1,   9,   13,  16,  19,  27,  29,  33,  35,  37,  38,  39,  40,  41,  43,  45,  46,    47,    49,
        51,  53,  54,  55,  56,  57,  59,  60,  62,  64,  65,  67,  68,  69,  75,  76,  78,    80,    82,
        83,  84,  87,  88,  91,  92,  93,  94,  95,  96,  97,  98,  100, 104, 106, 109, 110,   111,   116,
        117, 118, 120, 121, 122, 126, 127, 133, 134, 135, 136, 140, 151, 152, 154, 157, 159,   169,   170,
        173, 176, 180, 181, 182, 183, 184, 185, 187, 189, 190, 191, 192, 193, 194, 195, 196,   197,   198,
        199, 200, 201, 203, 204, 205, 206, 207, 209, 220, 221, 222, 223, 224, 225, 226, 229,   231,   232,
        233, 234, 239, 259, 265, 266, 272, 300, 301, 302, 303, 306, 307, 308, 309, 310, 10002, 10003, 10004,
    };
    return ids;
}

HostileMessages::HostileMessages(uint32_t seed, std::vector<uint16_t> ids) : random_(seed), ids_(std::move(ids)) {
    Shuffle();
}

uint32_t HostileMessages::Random() { return static_cast<uint32_t>(random_()); }

void HostileMessages::Shuffle() {
    // Fisher-Yates with the engine's own numbers: the same on every library.
    for (size_t i = ids_.size(); i > 1; --i) std::swap(ids_[i - 1], ids_[Below(static_cast<uint32_t>(i))]);
    next_ = 0;
}

uint32_t HostileMessages::FieldValue(uint32_t bits) {
    const uint32_t mask = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    const uint32_t sign = 1u << (bits - 1);
    switch (Below(10)) {
        case 0: return 0;
        case 1: return mask;      // all ones: -1
        case 2: return sign;      // the most negative
        case 3: return sign - 1;  // the largest positive
        case 4:
        case 5:
        case 6: return Below(12);  // small counts, indexes and types
        default: return Random() & mask;
    }
}

VRKPacket HostileMessages::Make(uint16_t id) {
    VRKPacket p;
    p.Put16(id);
    // The messages that place the own character get a cell of the map and the first world: the
    // client ends a connection whose server places it nowhere, as it should. Their other fields,
    // and what follows, stay random.
    const auto cell = [this] { return Below(8) == 0 ? (Below(2) ? 0 : kLastCell) : Below(kLastCell + 1); };
    switch (id) {
        case kOwnPosition:
        case kOwnStep: p.Put16(cell()).Put16(cell()); break;
        case kTeleport: p.Put16(cell()).Put16(cell()).Put16(0); break;
        case kEnterGameReply: p.Put32(FieldValue(32)).Put32(FieldValue(32)).Put16(cell()).Put16(cell()).Put16(0); break;
        default: break;
    }
    // Mostly short messages; now and then a long one, which the transport sends deflated.
    const uint32_t fields = Below(8) == 0 ? 20 + Below(200) : Below(14);
    for (uint32_t f = 0; f < fields && p.Size() < kMostBytes; ++f) {
        switch (Below(9)) {
            case 0:
            case 1:
            case 2: p.Put8(FieldValue(8)); break;
            case 3:
            case 4: p.Put16(FieldValue(16)); break;
            case 5:
            case 6: p.Put32(FieldValue(32)); break;
            default: {
                // A string: its length, then text that may be shorter than the length says.
                const uint32_t length = Below(4) == 0 ? FieldValue(16) : Below(40);
                const uint32_t given = Below(6) == 0 ? Below(length + 1) : length;
                p.Put16(length);
                for (uint32_t i = 0; i < std::min<uint32_t>(given, 2048); ++i)
                    p.Put8(Below(5) == 0 ? Random() & 0xFF : 'a' + Below(26));
                break;
            }
        }
    }
    return p;
}

VRKPacket HostileMessages::Next() {
    if (ids_.empty()) return VRKPacket{};
    if (next_ >= ids_.size()) Shuffle();
    return Make(ids_[next_++]);
}

uint32_t HostilePace::Due(uint64_t nowMs) {
    if (perSecond_ == 0) return 0;
    if (!started_) {
        started_ = true;
        startMs_ = nowMs;
        sent_ = 0;
    }
    const uint64_t owed = (nowMs - startMs_) * perSecond_ / 1000;
    if (owed <= sent_) return 0;
    uint64_t due = owed - sent_;
    if (due > perSecond_) {
        // A stall: what it held back is dropped, not sent at once.
        sent_ = owed - perSecond_;
        due = perSecond_;
    }
    sent_ += due;
    return static_cast<uint32_t>(due);
}

}  // namespace testhostile
