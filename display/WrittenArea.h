// Where a surface was written since someone last asked: a grid of tiles, each marked when a write
// touched it, or "the whole surface" when a writer could not say where it wrote. Frame drawers use
// it to light, restore and compare only the parts of a frame that can have changed.
#pragma once
#include <cstdint>
#include <vector>

#include "display/DDrawTypes.h"
#include "platform/ChangedRegions.h"

class WrittenArea {
public:
    // Tiles are kTileWidth x kTileHeight pixels.
    static constexpr int kTileWidth = 32;
    static constexpr int kTileHeight = 16;

    WrittenArea() = default;
    // An area over a surface of width x height pixels, all of it written (nothing is known yet).
    WrittenArea(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Marks the tiles the rectangle touches (clipped to the surface; an empty one marks nothing).
    void Add(const RECT& r);
    void AddWhole() { whole_ = true; }
    // Adds another area of the same size; one of another size makes this one whole.
    void Add(const WrittenArea& other);
    void Clear();

    bool Whole() const { return whole_; }
    bool Empty() const { return !whole_ && marked_ == 0; }
    // The marked tiles as bands of rows to be read row by row, in pixels clipped to the surface: each
    // row of tiles with its runs of marked tiles, rows with the same runs joined. The whole surface
    // as one band when it is whole.
    std::vector<qyx::platform::RowBand> Bands() const;
    // The same as rectangles: each run of each band.
    std::vector<RECT> Rects() const;

private:
    int width_ = 0;
    int height_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    bool whole_ = true;
    int marked_ = 0;
    std::vector<uint8_t> tiles_;
};
