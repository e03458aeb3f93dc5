// Input: u32 n, n bytes of "V2DataI.did", then the bytes of "V2Data00.dda". Every name the index
// yields is fetched in both modes and released.
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "sprites/CV2Database.h"
#include "sprites/CV2PalManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzDisplay();
    static CV2PalManager noPalettes(FuzzFolder() + "/none");
    if (size < 4) return 0;
    uint32_t n;
    memcpy(&n, data, 4);
    data += 4;
    size -= 4;
    if (n > size) n = uint32_t(size);
    WriteFuzzFile("V2DataI.did", data, n);
    WriteFuzzFile("V2Data00.dda", data + n, size - n);
    CV2Database db;
    db.SetFolder(FuzzFolder());
    db.SetPaletteManager(&noPalettes);
    int fetched = 0;
    db.LoadIndex();
    for (const std::string& name : db.GetNames()) {
        if (++fetched > 64) break;
        for (int mode : {0, 1}) {
            V2SpriteRecord* r = nullptr;
            if (db.GetSprite(name, &r, nullptr, mode)) db.Release(name);
        }
    }
    return 0;
}
