// Language-file loading against arbitrary bytes: never fails, and every lookup answers.
#include <cstdint>
#include <string_view>

#include "core/LocalizedTextTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int language = data[0] % 6;
    const std::string_view json(reinterpret_cast<const char*>(data) + 1, size - 1);
    LocalizedTextTable table("", [] { return 0; });
    table.LoadFromText(json, language);
    for (int id : {0, 9, 10, 535, -1}) {
        (void)table.Text(id);
        (void)table.Mnemonic(id);
    }
    (void)FillPlaceholders(json, {"a", "b"});
    return 0;
}
