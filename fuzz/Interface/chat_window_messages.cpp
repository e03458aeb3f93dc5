// The chat window's server messages and saved password fields, arbitrary: the first byte chooses
// the channel list (even) or the user list (odd); a decoded user list never holds more users than
// the bytes allow, and any 256-byte field opens to at most 255 bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Interface/ChatPasswordBox.h"
#include "Interface/ChatWindowMessages.h"
#include "Network/VRKPacket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    VRKPacket packet(data + 1, size - 1);
    try {
        if (data[0] & 1) {
            const UserListMessage m = DecodeUserList(packet);
            if (m.users.size() > size / 10) std::abort();
        } else {
            const std::vector<ChatChannelEntry> entries = DecodeChannelList(packet);
            if (entries.size() > size / 3) std::abort();
        }
    } catch (const VRKPacketException&) {
        // a record cut short: the dispatcher drops the message
    }
    uint8_t field[ChatPasswordBox::kFieldSize] = {};
    for (size_t i = 0; i < sizeof field && i + 1 < size; ++i) field[i] = data[i + 1];
    const ChatPasswordBox box("");
    if (box.Open(field, sizeof field).size() > 255) std::abort();
    return 0;
}
