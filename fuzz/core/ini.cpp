// INI parser and writer against arbitrary text: parsing never fails, typed getters accept any
// value, and a written document reads back as the same document.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/IniStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const IniData doc = IniStore::Parse(text);
    IniStore store;
    for (const auto& [section, keys] : doc) {
        for (const auto& [key, value] : keys) {
            (void)store.GetInt(doc, section, key, -5);
            (void)store.GetBool(doc, section, key, true);
            (void)IniStore::ParseInt(value, 0);
        }
    }
    if (IniStore::Parse(IniStore::Serialize(doc)) != doc) std::abort();
    // Whatever a setter accepts must survive a write and a read as well.
    IniData set;
    if (store.SetString(set, "S", "K", text) && IniStore::Parse(IniStore::Serialize(set)) != set) std::abort();
    return 0;
}
