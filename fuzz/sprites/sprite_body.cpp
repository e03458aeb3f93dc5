// Input: 24 bytes of header fields (kind, width, height, type, transparent index, unpacked size,
// stored size ... as little-endian words), a mode byte, then the body. Runs the body decoder of
// every kind and the run-code walker.
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "sprites/CV2Database.h"
#include "sprites/CV2PalManager.h"
#include "sprites/SpriteContainer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzDisplay();
    static CV2PalManager noPalettes(FuzzFolder() + "/none");
    static CV2Database db;
    static bool once = [] {
        db.SetPaletteManager(&noPalettes);
        return true;
    }();
    (void)once;
    if (size < 17) return 0;
    auto u16 = [&](size_t at) { return uint16_t(data[at] | data[at + 1] << 8); };
    auto u32 = [&](size_t at) { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; };
    V2SpriteRecord r;
    r.kind = u16(0);
    // Keep sizes small enough that the fuzzer spends its time in the decoders.
    r.width = uint16_t(u16(2) % 400);
    r.height = uint16_t(u16(4) % 400);
    r.type = u16(6);
    r.transparentIndex = data[8];
    r.unpackedSize = u32(9) % (1u << 20);
    const int mode = data[13] & 1;
    const uint8_t* body = data + 17;
    const size_t length = size - 17;
    r.storedSize = uint32_t(length);
    db.DecodeBody("Fuzz Sprite", r, body, length, nullptr, mode);
    V2SpriteRecord* owned = new V2SpriteRecord(r);
    CV2Database::FreeRecord(owned);

    const uint32_t rowWidth = r.PaddedWidth();
    if (rowWidth && r.height && spritefile::RunCodeIsValid(body, length, rowWidth, r.height)) {
        std::vector<uint8_t> image(size_t(rowWidth) * r.height);
        spritefile::ExpandRunCode(body, length, image.data(), rowWidth, r.height);
    }
    return 0;
}
