// Help page files against arbitrary bytes: the BMP reader, then the book's row copy that turns the
// file's bottom-up rows (at their 4-byte stride) into the picture's top-down rows. A picture must
// come out whole or not at all.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Interface/options/V3_DisplayHelpDlg.h"
#include "core/Global.h"
#include "fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HelpBitmap bitmap;
    if (Global::LoadHelpBitmap(fuzzinput::AsFile(data, size), bitmap) == Global::kOk) {
        const std::vector<uint8_t> rows = V3_DisplayHelpDlg::TopDownRows(bitmap);
        if (!rows.empty() && rows.size() != size_t(bitmap.width) * size_t(bitmap.height)) std::abort();
        if (!rows.empty() && bitmap.bitCount != 8) std::abort();
    }
    return 0;
}
