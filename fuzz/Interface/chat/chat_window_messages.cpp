// The chat window's server messages and saved password fields, arbitrary: the first byte chooses
// the channel list, the user list or a channel line (its value modulo 3); a decoded user list never
// holds more users than the bytes allow, a channel line's log line never holds more characters than
// the message (and its brackets and marks), and a saved password field is never read past its 256
// bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/UserSealing.h"
#include "Interface/chat/ChatWindowMessages.h"
#include "Network/VRKPacket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    VRKPacket packet(data + 1, size - 1);
    try {
        if (data[0] % 3 == 1) {
            const UserListMessage m = DecodeUserList(packet);
            if (m.users.size() > size / 10) std::abort();
        } else if (data[0] % 3 == 2) {
            const ChannelLineMessage m = DecodeChannelLine(packet);
            if (JoinPieces(ChannelLogLine(m)).size() > size + 16) std::abort();
        } else {
            const std::vector<ChatChannelEntry> entries = DecodeWholeChannelList(packet);
            if (entries.size() > size / 3) std::abort();
        }
    } catch (const VRKPacketException&) {
        // a record cut short: the dispatcher drops the message
    }
    static UserSealing sealing("/nonexistent-chat-fuzz-folder/seal.key");  // no key: nothing opens
    char field[256] = {};
    for (size_t i = 0; i < sizeof field && i + 1 < size; ++i) field[i] = char(data[i + 1]);
    if (OpenChannelPassword(sealing, field, sizeof field).size() > sizeof field) std::abort();
    return 0;
}
