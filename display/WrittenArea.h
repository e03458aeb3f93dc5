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
    // The marked tiles as rectangles in pixels, clipped to the surface: runs of marked tiles along a
    // row of tiles, joined downwards with the same run of the next row. The whole surface as one
    // rectangle when it is whole.
    std::vector<RECT> Rects() const;
    // The same as bands of rows to be read row by row: each row of tiles with its runs of marked
    // tiles (in pixels), rows with the same runs joined.
    std::vector<qyx::platform::RowBand> Bands() const;

private:
    int width_ = 0;
    int height_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    bool whole_ = true;
    int marked_ = 0;
    std::vector<uint8_t> tiles_;
};
