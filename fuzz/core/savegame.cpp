// The save-file readers against arbitrary bytes. The first byte picks the file kind; each kind's
// image must re-encode to a file that reads back to the same image.
#include <cstdint>
#include <cstdlib>

#include "core/SaveGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t kind = data[0] % 4;
    ++data;
    --size;
    SaveGame g;
    bool ok = false;
    std::vector<uint8_t> image;
    switch (kind) {
        case 0:
            ok = g.DecodeGrids(data, size);
            image = g.EncodeGrids();
            break;
        case 1:
            ok = g.DecodeMacros(data, size);
            image = g.EncodeMacros();
            break;
        case 2:
            ok = g.DecodeChat(data, size);
            image = g.EncodeChat();
            break;
        default:
            ok = g.DecodeExplored(data, size);
            image = g.EncodeExplored();
            break;
    }
    if (ok) {
        SaveGame h;
        bool again = false;
        std::vector<uint8_t> second;
        switch (kind) {
            case 0:
                again = h.DecodeGrids(image.data(), image.size());
                second = h.EncodeGrids();
                break;
            case 1:
                again = h.DecodeMacros(image.data(), image.size());
                second = h.EncodeMacros();
                break;
            case 2:
                again = h.DecodeChat(image.data(), image.size());
                second = h.EncodeChat();
                break;
            default:
                again = h.DecodeExplored(image.data(), image.size());
                second = h.EncodeExplored();
                break;
        }
        if (!again || second != image) std::abort();
    }
    // Lookups on whatever was loaded.
    g.RemoveChatChannel("trade");
    for (const std::string& name : g.IgnoredNames())
        if (name.size() > 255) std::abort();
    g.IsExplored(3071, 3071, 7);
    return 0;
}
