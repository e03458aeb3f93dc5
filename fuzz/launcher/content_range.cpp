// Content-Range reader against arbitrary text: it never crashes, what it takes is a part that
// lies inside its length, and the part written back is read again as the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "launcher/WebClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    uint64_t first = 0, last = 0, length = 0;
    if (!ParseContentRange(text, first, last, length)) return 0;
    if (last < first) std::abort();
    if (length != kHttpUnknownStart && last >= length) std::abort();
    const std::string written = "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" +
                                (length == kHttpUnknownStart ? std::string("*") : std::to_string(length));
    uint64_t first2 = 0, last2 = 0, length2 = 0;
    if (!ParseContentRange(written, first2, last2, length2) || first2 != first || last2 != last || length2 != length)
        std::abort();
    return 0;
}
