// The gzip sink of the updater against arbitrary bodies cut into pieces: it never crashes, never
// hands on more than the downstream sink accepts, and refuses everything once it has failed.
// The first byte chooses the piece size.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "launcher/PatchApply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t piece = 1 + data[0] * 37u;
    ++data;
    --size;
    constexpr size_t kCap = 1 << 20;
    size_t received = 0;
    patch::GzipInflateSink sink([&](const char*, size_t n) {
        if (n == 0 || n > 65536) std::abort();
        received += n;
        return received <= kCap;
    });
    bool accepted = true;
    for (size_t at = 0; at < size; at += piece) {
        const bool ok = sink.Write(reinterpret_cast<const char*>(data) + at, std::min(piece, size - at));
        if (!accepted && ok) std::abort();  // no recovery after a refusal
        accepted = ok;
    }
    if (sink.Failed() && sink.Write("", 0)) std::abort();
    if (received > kCap + 65536) std::abort();
    return 0;
}
