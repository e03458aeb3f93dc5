#include "tools/testserver/CharacterSheet.h"
#include "tools/testserver/MessageWriting.h"

namespace charsheet {

namespace {
using testserver::Message;

}  // namespace

VRKPacket PowerValues() {
    VRKPacket p = Message(151);
    const uint16_t leftBase[6] = {10, 12, 8, 15, 5, 20}, leftCurrent[6] = {12, 12, 6, 15, 7, 20};
    const uint16_t rightBase[6] = {30, 4, 9, 11, 3, 0}, rightCurrent[6] = {28, 4, 9, 14, 3, 1};
    for (const uint16_t* row : {leftBase, leftCurrent, rightBase, rightCurrent})
        for (int i = 0; i < 6; ++i) p.Put16(row[i]);
    p.Put16(1);  // the second icon
    return p;
}

std::vector<VRKPacket> Beat(uint32_t beat) {
    std::vector<VRKPacket> out;
    if (beat == kValuesBeat) {
        out.push_back(PowerValues());
        VRKPacket life = Message(33);
        life.Put32(150).Put32(0).Put8(0);
        out.push_back(std::move(life));
        VRKPacket mana = Message(67);
        mana.Put16(70);
        out.push_back(std::move(mana));
    }
    if (beat == kDefaultMacrosBeat) out.push_back(Message(100));
    return out;
}

bool Answer(uint16_t id, const VRKPacket& request, std::vector<VRKPacket>& replies) {
    if (id != 151 || request.Size() != 2) return false;
    replies.push_back(PowerValues());
    return true;
}

}  // namespace charsheet
