// Help page files against arbitrary bytes: the BMP reader, then the book's row copy that turns the
// file's bottom-up rows (at their 4-byte stride) into the picture's top-down rows. A picture must
// come out whole or not at all.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Interface/options/V3_DisplayHelpDlg.h"
#include "core/Global.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int fd = memfd_create("help-page", 0);
    if (fd < 0) return 0;
    for (size_t left = size; left > 0;) {
        const ssize_t n = write(fd, data + (size - left), left);
        if (n <= 0) break;
        left -= size_t(n);
    }
    HelpBitmap bitmap;
    if (Global::LoadHelpBitmap("/proc/self/fd/" + std::to_string(fd), bitmap) == Global::kOk) {
        const std::vector<uint8_t> rows = V3_DisplayHelpDlg::TopDownRows(bitmap);
        if (!rows.empty() && rows.size() != size_t(bitmap.width) * size_t(bitmap.height)) std::abort();
        if (!rows.empty() && bitmap.bitCount != 8) std::abort();
    }
    close(fd);
    return 0;
}
