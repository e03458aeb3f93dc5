// A grid of 32-bit cells addressed by (column, row). Reads and writes outside the grid go to a dummy
// cell of the grid, set to 0 each time it is handed out: writes there are lost, reads give 0.
#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

class CellGrid {
public:
    // The largest grid Resize accepts (64 MiB of cells).
    static constexpr size_t kMaxCells = size_t{1} << 24;

    CellGrid() = default;
    CellGrid(int columns, int rows) { Resize(columns, rows); }

    // Reallocates and zeroes the cells unless the size is unchanged. A negative size or one over
    // kMaxCells is refused: the grid is left as it was and the result is false.
    bool Resize(int columns, int rows) {
        if (columns < 0 || rows < 0) return false;
        const size_t cells = static_cast<size_t>(columns) * static_cast<size_t>(rows);
        if (cells > kMaxCells) return false;
        if (columns == columns_ && rows == rows_) return true;
        cells_.assign(cells, 0u);
        columns_ = columns;
        rows_ = rows;
        return true;
    }

    void Clear() { Fill(0u); }
    void Fill(uint32_t value) { std::fill(cells_.begin(), cells_.end(), value); }

    bool Contains(int column, int row) const { return column >= 0 && row >= 0 && column < columns_ && row < rows_; }
    uint32_t& At(int column, int row) {
        if (!Contains(column, row)) {
            dummy_ = 0;
            return dummy_;
        }
        return cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)];
    }
    uint32_t At(int column, int row) const {
        if (!Contains(column, row)) return 0;
        return cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)];
    }

    // For a grid that a thread reads without the lock of its writers (the cursor reading the pick
    // grid while the delivery thread rebuilds it): every cell is read and written whole, as a
    // relaxed atomic. The writers use Store and FillShared, the lock-free readers Load. Outside the
    // grid a read gives 0 and a write is lost.
    uint32_t Load(int column, int row) const {
        if (!Contains(column, row)) return 0;
        return std::atomic_ref<uint32_t>(const_cast<uint32_t&>(Cell(column, row))).load(std::memory_order_relaxed);
    }
    void Store(int column, int row, uint32_t value) {
        if (Contains(column, row)) std::atomic_ref<uint32_t>(Cell(column, row)).store(value, std::memory_order_relaxed);
    }
    void FillShared(uint32_t value) {
        for (uint32_t& cell : cells_) std::atomic_ref<uint32_t>(cell).store(value, std::memory_order_relaxed);
    }

    int Width() const { return columns_; }
    int Height() const { return rows_; }
    // The drawn size of the grid in pixels: 32 x 16 per cell plus a 16-pixel margin.
    int PixelWidth() const { return columns_ * 32 + 16; }
    int PixelHeight() const { return rows_ * 16 + 16; }

    const uint32_t* Data() const { return cells_.data(); }

private:
    uint32_t& Cell(int column, int row) {
        return cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)];
    }
    const uint32_t& Cell(int column, int row) const {
        return cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)];
    }

    int columns_ = 0;
    int rows_ = 0;
    std::vector<uint32_t> cells_;
    uint32_t dummy_ = 0;
};
