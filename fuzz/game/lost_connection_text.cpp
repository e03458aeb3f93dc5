// The lost-connection message is built from a text of the translation file: any bytes must give a
// bounded message without reading arguments that are not there.
#include <cstddef>
#include <cstdint>
#include <array>
#include <string>

#include "game/VRKSocket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string message = FormatLostConnectionText(text);
    if (message.size() > 99) __builtin_trap();
    if (size >= 256) {
        std::array<uint8_t, 256> keys{};
        for (size_t i = 0; i < 256; ++i) keys[i] = data[i];
        const KeyStep step = ChooseKeyStep(keys.data(), data[0] & 1, data[1] & 1);
        if (step.id != 0 && (step.id < 211 || step.id > 218)) __builtin_trap();
    }
    return 0;
}
