// Typed chat lines, arbitrary: the emote recogniser answers a number from 1 to 136 or nothing
// (digit runs of any length, any bytes), an emote-only line is one word, and the chat line sender
// turns any line (commands of players and game masters included) into requests whose text never
// exceeds 1000 bytes. The first byte chooses a game master.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Interface/chat/ChatCommands.h"
#include "bench/display/CountingTextDevice.h"
#include "Interface/chat/ChatInput.h"
#include "Interface/chat/Smileys.h"
#include "Network/VRKPacket.h"
#include "core/Global.h"
#include "game/GameFlow.h"

namespace {
struct ChatLineSetup {
    CountingTextDevice device;  // text is measured without the machine's fonts
    ChatLineSetup() {
        Global::GetInstance().SetViewSize(640, 480);
        ChatScripts::SetFolder("/nonexistent-chat-script-folder");
        SetChatPacketSink([](const VRKPacket& p) {
            // id, and at most a 1000-byte text with its small header
            if (p.Size() < 2 || p.Size() > 2 + 1 + 4 + 4 + 4 + 2 + 1000 + 2 + 256 + 64) std::abort();
        });
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ChatLineSetup setup;
    if (size == 0) return 0;
    const std::string line(reinterpret_cast<const char*>(data) + 1, size - 1);
    int16_t n = -1;
    if (ParseSmiley(line, n) && (n < 1 || n > 136)) std::abort();
    if (IsOnlySmiley(line) && line.find_first_of(" \t\r\n") != std::string::npos) std::abort();
    // Lines that would pause or start scripts are left out: they only wait.
    if (line.find("sleep") != std::string::npos || line.find("stop") != std::string::npos) return 0;
    GetPlayer().gameMaster = (data[0] & 1) != 0;
    ProcessChatInput(line);
    // A script started by the line ends with it, as the program stops its scripts before it
    // exits: none may outlive the windows it writes to.
    ChatScripts::StopAll();
    return 0;
}
