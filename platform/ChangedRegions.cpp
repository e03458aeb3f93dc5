#include "platform/ChangedRegions.h"

#include <algorithm>
#include <cstring>

namespace qyx::platform {
namespace {

// First column at which the two rows differ (the caller knows that one does).
int32_t FirstDifference(const uint16_t* a, const uint16_t* b, int32_t width) {
    int32_t x = 0;
    for (; x + 4 <= width; x += 4) {
        uint64_t wa, wb;
        std::memcpy(&wa, a + x, 8);
        std::memcpy(&wb, b + x, 8);
        if (wa != wb) break;
    }
    while (x < width && a[x] == b[x]) ++x;
    return x;
}

// Last column at which the two rows differ, not before `from`, where they do.
int32_t LastDifference(const uint16_t* a, const uint16_t* b, int32_t width, int32_t from) {
    int32_t x = width;
    for (; x - 4 >= from; x -= 4) {
        uint64_t wa, wb;
        std::memcpy(&wa, a + x - 4, 8);
        std::memcpy(&wb, b + x - 4, 8);
        if (wa != wb) break;
    }
    while (x > from && a[x - 1] == b[x - 1]) --x;
    return x - 1;
}

struct Band {
    int32_t top, bottom;  // rows, both inclusive
    int32_t left, right;  // columns, both inclusive
};

}  // namespace

void FindChangedRects(const uint16_t* before, int32_t beforePitch, const uint16_t* after, int32_t afterPitch,
                      int32_t width, int32_t height, int32_t maxRects, std::vector<ChangedRect>& out) {
    out.clear();
    if (!before || !after || width < 1 || height < 1) return;
    const size_t rowBytes = static_cast<size_t>(width) * 2;
    std::vector<Band> bands;
    for (int32_t y = 0; y < height; ++y) {
        const auto* a = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(before) +
                                                          static_cast<size_t>(y) * beforePitch);
        const auto* b = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(after) +
                                                          static_cast<size_t>(y) * afterPitch);
        if (std::memcmp(a, b, rowBytes) == 0) continue;
        const int32_t left = FirstDifference(a, b, width);
        const int32_t right = LastDifference(a, b, width, left);
        if (!bands.empty() && y - bands.back().bottom <= kChangedRowGap + 1) {
            Band& band = bands.back();
            band.bottom = y;
            band.left = std::min(band.left, left);
            band.right = std::max(band.right, right);
        } else {
            bands.push_back({y, y, left, right});
        }
    }
    const size_t limit = static_cast<size_t>(std::max<int32_t>(maxRects, 1));
    while (bands.size() > limit) {
        // Join the two neighbouring bands with the fewest rows between them.
        size_t best = 0;
        for (size_t i = 1; i + 1 < bands.size(); ++i)
            if (bands[i + 1].top - bands[i].bottom < bands[best + 1].top - bands[best].bottom) best = i;
        Band& first = bands[best];
        const Band& second = bands[best + 1];
        first.bottom = second.bottom;
        first.left = std::min(first.left, second.left);
        first.right = std::max(first.right, second.right);
        bands.erase(bands.begin() + static_cast<std::ptrdiff_t>(best) + 1);
    }
    out.reserve(bands.size());
    for (const Band& band : bands)
        out.push_back({band.left, band.top, band.right - band.left + 1, band.bottom - band.top + 1});
}

}  // namespace qyx::platform
