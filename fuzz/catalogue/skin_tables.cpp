// Appearance ids, object types and skin indexes as the server's messages may carry them: every
// value goes through the catalogue's tables, and a value without a row writes nothing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "catalogue/CreatureSkins.h"
#include "catalogue/SkinTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    while (size >= 22) {
        std::array<uint16_t, 9> ids{};
        std::memcpy(ids.data(), data, 18);
        int32_t value = 0;
        std::memcpy(&value, data + 18, 4);
        std::array<uint8_t, 32> record{};
        ApplyWornAppearance(record, uint16_t(value), ids);
        (void)skins::SkinIndexOfType(value);
        (void)skins::FindSkinEntry(value);
        (void)skins::FindUnitSetup(value);
        (void)skins::FindEffectSetup(value);
        (void)skins::CreatureSoundName(uint16_t(value));
        data += 22;
        size -= 22;
    }
    return 0;
}
