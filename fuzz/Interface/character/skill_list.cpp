// The skill list message (39), arbitrary bytes after the id. A body cut short or with a count its
// bytes cannot hold throws before anything is kept; a body read whole gives skills that, written
// out again, are exactly the bytes read.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Interface/character/Skills.h"
#include "Network/VRKPacket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VRKPacket packet(data, size);
    std::vector<skills::SkillInfo> list;
    try {
        list = skills::DecodeSkillList(packet);
    } catch (const VRKPacketException&) {
        return 0;
    }
    VRKPacket again;
    again.Put16(uint16_t(list.size()));
    for (const skills::SkillInfo& s : list) {
        again.Put16(s.id).Put8(s.kind).Put16(s.value).Put16(s.baseValue);
        again.Put16(uint16_t(s.name.size())).PutBytes(s.name);
        again.Put16(uint16_t(s.tooltip.size())).PutBytes(s.tooltip);
        const uint32_t colour = skills::RowColour(s.value, s.baseValue);
        if (colour != 0x7BA5CF && colour != 0x0AAA32 && colour != 0x0000FF) std::abort();
        if (skills::ValueText(s).find(" / ") == std::string::npos) std::abort();
    }
    const size_t read = size - packet.GetRemaining();
    if (again.Size() != read || std::memcmp(again.Data(), data, read) != 0) std::abort();
    return 0;
}
