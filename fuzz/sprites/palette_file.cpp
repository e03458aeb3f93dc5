// Input: u32 n, n bytes of "V2ColorI.dpd", then the bytes of "V2KWSColorI.dpd".
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "sprites/CV2PalManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    uint32_t n;
    memcpy(&n, data, 4);
    data += 4;
    size -= 4;
    if (n > size) n = uint32_t(size);
    WriteFuzzFile("V2ColorI.dpd", data, n);
    WriteFuzzFile("V2KWSColorI.dpd", data + n, size - n);
    CV2PalManager manager(FuzzFolder());
    volatile uint8_t sink = 0;
    for (const char* name : {"", "Bright1", "OrcBigWalk", "x", "Wolf01"})
        for (int mode : {0, 1, 2, 3, 9, 10, 12, 99, -1}) {
            const uint8_t* p = manager.FindPalette(name, mode);
            if (p) sink = sink + p[0] + p[767];
        }
    (void)sink;
    return 0;
}
