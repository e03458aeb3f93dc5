// The old map window's "TMI_Map.dat" reader against arbitrary bytes: the first byte picks the
// world, the rest is the file. A picture is taken only from a block that inflates completely.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Interface/hud/TmiMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int fd = memfd_create("tmi", 0);
    if (fd < 0) return 0;
    for (size_t done = 1; done < size;) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    static tmimap::WorldPicture picture;
    picture.palette.fill(0xA5);
    const bool read =
        tmimap::LoadWorld("/proc/self/fd/" + std::to_string(fd), data[0] & 7, picture) == tmimap::Load::kOk;
    close(fd);
    if (!read && picture.palette[0] != 0xA5) std::abort();
    return 0;
}
