// Which parts of a frame changed since the one shown before it: the window's present uploads and
// shows only those.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace qyx::platform {

struct ChangedRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    bool operator==(const ChangedRect&) const = default;
};

// Unchanged rows between two changed ones up to which both go into one rectangle: one upload of a
// few equal rows is cheaper than one more rectangle.
inline constexpr int32_t kChangedRowGap = 8;

// Compares two RGB565 frames of width x height pixels (pitches in bytes) and fills `out` with
// rectangles that together hold every pixel that differs; none when the frames are equal. Changed
// rows are grouped into bands (joined across gaps of up to kChangedRowGap unchanged rows), each
// band as wide as its changed columns. When more than maxRects bands result, the bands closest to
// each other are joined until maxRects remain (at least one).
void FindChangedRects(const uint16_t* before, int32_t beforePitch, const uint16_t* after, int32_t afterPitch,
                      int32_t width, int32_t height, int32_t maxRects, std::vector<ChangedRect>& out);

// Rows [top, bottom) and, in each of them, the columns [first, second) of each span, left to right
// and apart.
struct RowBand {
    int32_t top = 0;
    int32_t bottom = 0;
    std::vector<std::pair<int32_t, int32_t>> spans;
};

// The same within some bands only (top to bottom and apart, clipped to the frame; pixels outside
// them are taken to be equal), read row by row.
void FindChangedRectsWithin(const uint16_t* before, int32_t beforePitch, const uint16_t* after, int32_t afterPitch,
                            int32_t width, int32_t height, const std::vector<RowBand>& within, int32_t maxRects,
                            std::vector<ChangedRect>& out);

// Adds rectangles to a list and joins the pair whose join grows least until at most maxRects remain.
void JoinChangedRects(std::vector<ChangedRect>& list, const std::vector<ChangedRect>& more, size_t maxRects);

}  // namespace qyx::platform
