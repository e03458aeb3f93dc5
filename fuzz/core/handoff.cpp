// The launcher hand-off on the command line: any text must parse or be refused cleanly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/LauncherHandoff.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    HandoffResult result = ParseLauncherHandoff(text);
    if (result.status == HandoffStatus::kOk) result.fields.Wipe();
    LauncherHandoff words;
    std::string error;
    ParseHandoffWords(text, words, error);
    return 0;
}
