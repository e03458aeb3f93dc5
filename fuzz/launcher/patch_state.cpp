// Installed-state reader against arbitrary text: it never crashes, keeps only well-formed entries,
// and what it read survives a write and a read.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "launcher/PatchList.h"
#include "launcher/PatchPaths.h"
#include "launcher/PatchState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    patch::State state;
    patch::ReadStateText(state, text);
    for (const auto& [key, hash] : state.entries) {
        if (!patch::IsSafeFilePath(key) || patch::LowerPath(key) != key || !patch::IsSha256Hex(hash.sha256))
            std::abort();
        if (patch::FindCachedHash(state, key) == std::nullopt) std::abort();
    }
    patch::State again;
    patch::ReadStateText(again, patch::WriteStateText(state));
    if (again.version != state.version || again.entries != state.entries) std::abort();
    return 0;
}
