// Converts arbitrary bytes both ways and checks that code-page text survives the round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string fromUtf8 = qyx::platform::Utf8ToCp1252(bytes);
    if (fromUtf8.size() > bytes.size()) std::abort();

    std::string defined;
    for (unsigned char b : bytes)
        if (b < 0x80 || qyx::platform::Cp1252ToCodePoint(b) != 0) defined.push_back(static_cast<char>(b));
    const std::string utf8 = qyx::platform::Cp1252ToUtf8(bytes);
    if (qyx::platform::Utf8ToCp1252(utf8) != defined) std::abort();
    return 0;
}
