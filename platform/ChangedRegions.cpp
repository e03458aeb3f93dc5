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

int64_t Area(const ChangedRect& r) { return int64_t(r.w) * int64_t(r.h); }

ChangedRect Join(const ChangedRect& a, const ChangedRect& b) {
    const int32_t left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int32_t right = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
    return {left, top, right - left, bottom - top};
}

struct Band {
    int32_t top, bottom;  // rows, both inclusive
    int32_t left, right;  // columns, both inclusive
};

}  // namespace

namespace {

// Changed rows into bands, joined across gaps of up to kChangedRowGap unchanged rows, then cut down
// to maxRects bands.
class BandBuilder {
public:
    void AddRow(int32_t y, int32_t left, int32_t right) {
        if (!bands_.empty() && y - bands_.back().bottom <= kChangedRowGap + 1) {
            Band& band = bands_.back();
            band.bottom = y;
            band.left = std::min(band.left, left);
            band.right = std::max(band.right, right);
        } else {
            bands_.push_back({y, y, left, right});
        }
    }
    void Finish(int32_t maxRects, std::vector<ChangedRect>& out) {
        const size_t limit = static_cast<size_t>(std::max<int32_t>(maxRects, 1));
        while (bands_.size() > limit) {
            // Join the two neighbouring bands with the fewest rows between them.
            size_t best = 0;
            for (size_t i = 1; i + 1 < bands_.size(); ++i)
                if (bands_[i + 1].top - bands_[i].bottom < bands_[best + 1].top - bands_[best].bottom) best = i;
            Band& first = bands_[best];
            const Band& second = bands_[best + 1];
            first.bottom = second.bottom;
            first.left = std::min(first.left, second.left);
            first.right = std::max(first.right, second.right);
            bands_.erase(bands_.begin() + static_cast<std::ptrdiff_t>(best) + 1);
        }
        out.reserve(bands_.size());
        for (const Band& band : bands_)
            out.push_back({band.left, band.top, band.right - band.left + 1, band.bottom - band.top + 1});
    }

private:
    std::vector<Band> bands_;
};

const uint16_t* Row(const uint16_t* pixels, int32_t pitch, int32_t y) {
    return reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * pitch);
}

}  // namespace

void FindChangedRects(const uint16_t* before, int32_t beforePitch, const uint16_t* after, int32_t afterPitch,
                      int32_t width, int32_t height, int32_t maxRects, std::vector<ChangedRect>& out) {
    out.clear();
    if (!before || !after || width < 1 || height < 1) return;
    const size_t rowBytes = static_cast<size_t>(width) * 2;
    BandBuilder bands;
    for (int32_t y = 0; y < height; ++y) {
        const uint16_t* a = Row(before, beforePitch, y);
        const uint16_t* b = Row(after, afterPitch, y);
        if (std::memcmp(a, b, rowBytes) == 0) continue;
        const int32_t left = FirstDifference(a, b, width);
        bands.AddRow(y, left, LastDifference(a, b, width, left));
    }
    bands.Finish(maxRects, out);
}

void FindChangedRectsWithin(const uint16_t* before, int32_t beforePitch, const uint16_t* after, int32_t afterPitch,
                            int32_t width, int32_t height, const std::vector<RowBand>& within, int32_t maxRects,
                            std::vector<ChangedRect>& out) {
    out.clear();
    if (!before || !after || width < 1 || height < 1) return;
    BandBuilder bands;
    for (const RowBand& band : within) {
        const int32_t top = std::max(band.top, 0), bottom = std::min(band.bottom, height);
        for (int32_t y = top; y < bottom; ++y) {
            const uint16_t* a = Row(before, beforePitch, y);
            const uint16_t* b = Row(after, afterPitch, y);
            int32_t left = width, right = -1;
            for (const auto& [first, second] : band.spans) {
                const int32_t from = std::max(first, 0), to = std::min(second, width);
                if (from >= to || std::memcmp(a + from, b + from, static_cast<size_t>(to - from) * 2) == 0) continue;
                const int32_t l = from + FirstDifference(a + from, b + from, to - from);
                left = std::min(left, l);
                right = std::max(right, from + LastDifference(a + from, b + from, to - from, l - from));
            }
            if (right >= 0) bands.AddRow(y, left, right);
        }
    }
    bands.Finish(maxRects, out);
}

void JoinChangedRects(std::vector<ChangedRect>& list, const std::vector<ChangedRect>& more, size_t maxRects) {
    list.insert(list.end(), more.begin(), more.end());
    maxRects = std::max<size_t>(maxRects, 1);
    while (list.size() > maxRects) {
        size_t bestI = 0, bestJ = 1;
        int64_t bestGrowth = INT64_MAX;
        for (size_t i = 0; i < list.size(); ++i)
            for (size_t j = i + 1; j < list.size(); ++j) {
                const int64_t growth = Area(Join(list[i], list[j])) - Area(list[i]) - Area(list[j]);
                if (growth < bestGrowth) bestGrowth = growth, bestI = i, bestJ = j;
            }
        list[bestI] = Join(list[bestI], list[bestJ]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(bestJ));
    }
}

}  // namespace qyx::platform
