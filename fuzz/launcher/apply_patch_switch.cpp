// The administrator copy's command-line switch against arbitrary lines: a folder name it accepts
// never carries a path separator, a drive colon or a quote.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "launcher/Updater.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    std::string folder = "unchanged";
    const bool found = FindApplyPatchSwitch(line.c_str(), folder);
    if (found && folder.find_first_of("\\/:\"") != std::string::npos) std::abort();
    if (!found && folder != "unchanged") std::abort();
    if (found && line.find(kApplyPatchSwitch) == std::string::npos) std::abort();
    return 0;
}
