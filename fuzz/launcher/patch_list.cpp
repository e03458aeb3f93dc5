// Patch list reader against arbitrary text: it never crashes, and a list it accepts is written
// back in canonical form and read again as the same list.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "launcher/PatchList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    patch::List list;
    std::string error;
    if (!patch::ParseList(text, list, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    const std::string canonical = patch::WriteList(list);
    patch::List again;
    if (!patch::ParseList(canonical, again, error) || !(again == list)) std::abort();
    if (patch::WriteList(again) != canonical) std::abort();
    return 0;
}
