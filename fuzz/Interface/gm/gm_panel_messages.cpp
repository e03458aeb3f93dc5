// The game-master panel's server replies, arbitrary: the first byte picks the reply (requests,
// positions, options, events, names), the rest is the message after its id. A decoded list never
// holds more entries than the bytes allow, and every text stays terminated inside its field.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Interface/gm/GmPanelMessages.h"
#include "Network/VRKPacket.h"

namespace {
template <size_t N>
void CheckField(const char (&field)[N]) {
    if (std::memchr(field, 0, N) == nullptr) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    VRKPacket packet(data + 1, size - 1);
    const size_t most = size;
    switch (data[0] % 5) {
        case 0:
            if (auto r = gmmsg::DecodeRequests(packet)) {
                if (r->size() > most / 10) std::abort();
                for (const GmRequestEntry& e : *r) {
                    CheckField(e.firstLine);
                    CheckField(e.secondLine);
                    CheckField(e.message);
                }
            }
            break;
        case 1:
            if (auto r = gmmsg::DecodePositions(packet)) {
                if (r->size() > most / 8) std::abort();
                for (const GmPlayerPosition& e : *r) CheckField(e.name);
            }
            break;
        case 2:
            if (auto r = gmmsg::DecodeOptions(packet)) {
                if (r->size() > most / 3) std::abort();
                for (const GmOptionEntry& e : *r) CheckField(e.name);
            }
            break;
        case 3:
            if (auto r = gmmsg::DecodeEvents(packet)) {
                if (r->size() > most / 14) std::abort();
                for (const GmEventEntry& e : *r) CheckField(e.name);
            }
            break;
        default:
            if (auto r = gmmsg::DecodeNamePart(packet)) {
                if (r->items.size() > most / 4) std::abort();
                GmNameAssembler names;
                for (const V3_GMDlg::NameItem& item : r->items) names.Add(item.id, item.name);
                const std::vector<GmNameEntry> sorted = names.Take();
                if (sorted.size() > r->items.size()) std::abort();
                for (size_t i = 0; i < sorted.size(); ++i) {
                    CheckField(sorted[i].name);
                    if (i && CompareLowered(sorted[i - 1].name, sorted[i].name) > 0) std::abort();
                }
            }
            break;
    }
    return 0;
}
