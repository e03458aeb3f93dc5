#include "display/WrittenArea.h"

#include <algorithm>

WrittenArea::WrittenArea(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      columns_((width_ + kTileWidth - 1) / kTileWidth),
      rows_((height_ + kTileHeight - 1) / kTileHeight),
      tiles_(size_t(columns_) * size_t(rows_), 0) {}

void WrittenArea::Add(const RECT& r) {
    if (whole_) return;
    const int left = std::max<int>(r.left, 0), top = std::max<int>(r.top, 0);
    const int right = std::min<int>(r.right, width_), bottom = std::min<int>(r.bottom, height_);
    if (left >= right || top >= bottom) return;
    const int c0 = left / kTileWidth, c1 = (right - 1) / kTileWidth;
    const int r0 = top / kTileHeight, r1 = (bottom - 1) / kTileHeight;
    for (int row = r0; row <= r1; ++row) {
        uint8_t* tile = tiles_.data() + size_t(row) * size_t(columns_);
        for (int c = c0; c <= c1; ++c) {
            marked_ += tile[c] == 0;
            tile[c] = 1;
        }
    }
}

void WrittenArea::Add(const WrittenArea& other) {
    if (whole_ || other.Empty()) return;
    if (other.whole_ || other.width_ != width_ || other.height_ != height_) {
        whole_ = true;
        return;
    }
    for (size_t i = 0; i < tiles_.size(); ++i) {
        marked_ += tiles_[i] == 0 && other.tiles_[i] != 0;
        tiles_[i] |= other.tiles_[i];
    }
}

void WrittenArea::Clear() {
    whole_ = false;
    if (marked_ != 0) std::fill(tiles_.begin(), tiles_.end(), uint8_t{0});
    marked_ = 0;
}

std::vector<RECT> WrittenArea::Rects() const {
    std::vector<RECT> out;
    for (const qyx::platform::RowBand& band : Bands())
        for (const auto& [left, right] : band.spans) out.push_back(RECT{left, band.top, right, band.bottom});
    return out;
}

std::vector<qyx::platform::RowBand> WrittenArea::Bands() const {
    std::vector<qyx::platform::RowBand> out;
    if (whole_) {
        if (width_ > 0 && height_ > 0) out.push_back({0, height_, {{0, width_}}});
        return out;
    }
    if (marked_ == 0) return out;
    qyx::platform::RowBand band;
    for (int row = 0; row < rows_; ++row) {
        const uint8_t* tile = tiles_.data() + size_t(row) * size_t(columns_);
        band.spans.clear();
        for (int c = 0; c < columns_;) {
            if (!tile[c]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < columns_ && tile[end]) ++end;
            band.spans.emplace_back(c * kTileWidth, std::min(end * kTileWidth, width_));
            c = end;
        }
        const int32_t top = row * kTileHeight, bottom = std::min(top + kTileHeight, height_);
        if (band.spans.empty()) continue;
        if (!out.empty() && out.back().bottom == top && out.back().spans == band.spans) {
            out.back().bottom = bottom;
        } else {
            band.top = top;
            band.bottom = bottom;
            out.push_back(band);
        }
    }
    return out;
}
