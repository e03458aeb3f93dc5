// Reads integer keys out of arbitrary INI text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/PrivateProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    volatile int sink = qyx::platform::ParsePrivateProfileInt(text, "Text", "Portable", 0);
    sink = qyx::platform::ParsePrivateProfileInt(text, "", "", -1);
    // Section and key names taken from the input itself.
    const size_t cut = size / 3;
    sink = qyx::platform::ParsePrivateProfileInt(text, text.substr(0, cut), text.substr(cut, cut), 7);
    (void)sink;
    return 0;
}
