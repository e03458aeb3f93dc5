// The golden frames' picture reader fed by arbitrary bytes: a picture is either refused or read
// whole, its pixels exactly filling its size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/demoscene/DemoScene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    demoscene::Image image;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (demoscene::ParsePpm(bytes, image) &&
        (image.width <= 0 || image.height <= 0 || image.rgb.size() != size_t(image.width) * size_t(image.height) * 3))
        std::abort();
    return 0;
}
