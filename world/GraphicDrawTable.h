// The draw cases of world-graphic ids: for each id that has one, the sprites it draws in order
// (later on top), each with the rule that picks the member for the cell being drawn, its offset,
// mirror byte and mask sprite. The catalogue fills the table with the members of the map view it
// belongs to, once, before the world is drawn; the map view's draw dispatch only reads it.
//
// Members are resolved to sprites when the table is built: a draw reads the case, computes the
// member from the cell position (a few additions and remainders) and draws it, without lookups by
// name and without allocating.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

class CV2Sprite;

// One sprite draw of a case.
struct GraphicDrawStep {
    enum class Pick : uint8_t {
        Fixed,            // `sprite` itself
        Grid,             // element (row, column) of the grid at `sprite`: column (CellX + a) mod
                          // columns, row (CellY + b) mod rows, non-negative remainders
        SeasonGrid,       // as Grid, on `winter` while the world shows its winter set
        VariantOrRandom,  // `sprite`[fixedEntry] where the cell's variant-table number has its bit
                          // set in `variantBits`, else `sprite`[a random number below `columns`]
        Placeholder,      // the map view's "Black Tile" surface
        Variant,          // `sprite`[P - 1 + a] for the cell's variant-table number P (1 to 11), kept
                          // within entries 0 to `columns` - 1
        // Picks from a short list of entries of one group (`sprite`[choices[k]]), for pieces whose
        // variants do not stand side by side in their group; a k with no choice draws nothing:
        ColumnChoice,   // k = (CellX + a) rem `columns`, the remainder taking the sign of CellX + a
                        // (a negative k draws nothing)
        VariantChoice,  // k = the cell's variant-table number (choices[k] = kNoChoice: nothing)
    };
    static constexpr uint8_t kNoChoice = 0xFF;
    Pick pick = Pick::Fixed;
    CV2Sprite* sprite = nullptr;  // the member, or the first element of a grid or group
    CV2Sprite* winter = nullptr;  // SeasonGrid: the first element of the winter grid
    CV2Sprite* mask = nullptr;    // passed as the draw's mask sprite once it holds a picture (null: none)
    int16_t dx = 0, dy = 0;
    uint8_t mirror = 0;
    bool skipInOverlap = false;  // not drawn into an object's overlap mask
    bool fromRightEdge = false;  // dx counts from the sprite's right edge: drawn at x + dx - width
    uint8_t columns = 1, rows = 1;
    int16_t a = 0, b = 0;
    uint16_t variantBits = 0;
    uint8_t fixedEntry = 0;
    std::array<uint8_t, 16> choices{};  // ColumnChoice, VariantChoice: entries after `sprite`
    uint16_t choiceMirrors = 0;         // ColumnChoice, VariantChoice: bit k set: choice k drawn mirrored
};

// The case of one id: its draws, or, for an animated decor (a non-zero animation), nothing while
// animated decors are on (the world objects show the animation; an overlap draw records it).
struct GraphicDrawCase {
    std::vector<GraphicDrawStep> steps;
    int32_t animatedDecor = 0;
};

class GraphicDrawTable {
public:
    static constexpr int32_t kIds = 16384;

    GraphicDrawTable() { index_.fill(-1); }
    // Gives an id its case (replacing an earlier one); ids outside 0..16383 are refused.
    bool Set(int32_t id, GraphicDrawCase drawCase);
    const GraphicDrawCase* Find(int32_t id) const {
        if (id < 0 || id >= kIds) return nullptr;
        const int32_t i = index_[static_cast<size_t>(id)];
        return i < 0 ? nullptr : &cases_[static_cast<size_t>(i)];
    }
    int32_t CaseCount() const;

private:
    std::array<int32_t, kIds> index_{};
    std::vector<GraphicDrawCase> cases_;
};

// Sees the draws of the dispatch instead of the target (tests, tools): what would be drawn where.
class GraphicDrawObserver {
public:
    virtual ~GraphicDrawObserver() = default;
    virtual void OnSprite(const CV2Sprite* sprite, int32_t x, int32_t y, uint8_t mirror, const CV2Sprite* mask) = 0;
    virtual void OnPlaceholder(int32_t x, int32_t y) = 0;
    virtual void OnWallSet(int32_t id, int32_t x, int32_t y, int32_t column) = 0;
    virtual void OnRandomPick(int32_t /*bound*/, int32_t /*result*/) {}
};
