// Arbitrary bytes as the body of a chest contents message: a short body must throw
// VRKPacketException; a decoded one holds no item with id 0 and no more items than the count.
#include <cstddef>
#include <cstdint>

#include "Interface/chests/GridChestMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VRKPacket packet(data, size);
    try {
        const ChestContents c = DecodeChestContents(packet);
        if (size < 14 || c.items.size() > size_t(data[12]) * 256 + data[13]) __builtin_trap();
        for (const ArrivingItem& a : c.items)
            if (a.id == 0) __builtin_trap();
    } catch (const VRKPacketException&) {
    }
    return 0;
}
