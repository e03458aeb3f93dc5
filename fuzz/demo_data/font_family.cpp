// A font file given to the stand-in typeface writer: any bytes must be renamed or refused cleanly,
// and a renamed font must read back with the new family.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/demodata/FontFamily.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> font(data, data + size);
    demodata::DeclaredFamilyName(font);
    std::string error;
    const auto renamed = demodata::WithFamilyName(font, "QYX BrackwellV2", error);
    if (renamed && demodata::DeclaredFamilyName(*renamed) != "QYX BrackwellV2") std::abort();
    return 0;
}
