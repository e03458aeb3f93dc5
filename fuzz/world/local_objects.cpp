// A "CliItmPD.bin" of any bytes: the records read never exceed what the bytes hold, nor the local
// ids, and each becomes one local object.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "world/VisualObjectList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static VisualObjectList* list = new VisualObjectList;
    list->ClearLocalObjects();
    const size_t read = list->ReadLocalObjects(data, size);
    if (read != list->LocalObjects().size()) std::abort();
    if (size < 4 ? read != 0 : read > (size - 4) / 9) std::abort();
    if (!list->LocalObjects().empty() && list->LocalObjects().back().id < VisualObjectList::kLastLocalObjectId)
        std::abort();
    return 0;
}
