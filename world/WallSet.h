// A wall set: one wall style (a fence, for example) drawn from a family of sprites named after one
// prefix, serving a run of world-graphic ids from its first id. The map view creates it, keeps its
// sprite groups in the fourteen group tables it owns (WallSetSpriteTables), loads it on the first
// use of one of its ids and draws a piece by id and view column.
//
// Ids of a set at first id F with E exceptions: F to F + 9 (pieces 0 to 9) and, for each k from 1
// to E, F + 12 + 2k and F + 13 + 2k (pieces 14 to 23).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "display/DDrawTypes.h"

class CV2Sprite;
class DDrawSurface;
class WallSetSpriteTables;

class WallSet {
public:
    // The fourteen group kinds, in the order of the group slots.
    enum Group : int {
        kCorner = 0,
        kBorder = 1,
        kPlain = 2,
        kDark = 3,
        kException1 = 4,  // exception k: 2 + 2k, its dark form 3 + 2k
    };
    static constexpr int kGroups = 14;
    static constexpr int kMaxExceptions = 5;
    static constexpr int kCornerSprites = 4;
    static constexpr int kBorderSprites = 4;
    // At most three numbered variants are loaded.
    static constexpr int kLoadedVariants = 3;
    // Names are formed in a buffer of this size (prefix and suffix below it).
    static constexpr size_t kNameBuffer = 100;
    // The longest prefix that leaves room for every suffix.
    static constexpr size_t kMaxPrefix = 83;

    // The set's groups are the arrays of `slot` in the tables.
    WallSet(WallSetSpriteTables& sprites, int32_t firstId, std::string prefix, int32_t variantCount,
            int32_t exceptionCount, int32_t slot);
    virtual ~WallSet() = default;
    WallSet(const WallSet&) = delete;
    WallSet& operator=(const WallSet&) = delete;

    // Loads the set's sprites (palette variant 1); a sprite that is already loaded stays as it is,
    // so a second run loads nothing new. Safe on several threads at once.
    virtual void Load();
    // Draws piece (id - first id) at (x, y); `column` is the view-window column of the drawn cell.
    // An empty sprite, a piece without a sprite or an id outside the set draws nothing.
    void Draw(int32_t id, int32_t x, int32_t y, const RECT* clip, const RECT* wrap, DDrawSurface* target,
              int32_t column) const;

    // What piece (id - first id) draws in numbered variant `variant`: its sprite (null: none) and
    // the sprite's offset from the cell.
    struct Piece {
        CV2Sprite* sprite = nullptr;
        int32_t dx = 0, dy = 0;
    };
    Piece PieceAt(int32_t id, int32_t variant) const;
    // The numbered variant drawn at a column, 0 to variant count - 1, also for a negative sum.
    int32_t VariantAt(int32_t playerTileX, int32_t column, int32_t halfViewTiles) const;
    // The sprite of a group (nullptr where the set has none).
    CV2Sprite* Sprite(int group, int index) const;
    // Names in the order of loading (the 26 of "Fence" with 3 variants and 2 exceptions).
    std::vector<std::string> SpriteNames() const;

    int32_t GroupSlot(int group) const { return m_groupSlots[static_cast<size_t>(group)]; }
    int32_t VariantCount() const { return m_variantCount; }
    int32_t ExceptionCount() const { return m_exceptionCount; }
    int32_t FirstId() const { return m_firstId; }
    const std::string& Prefix() const { return m_prefix; }

private:
    WallSetSpriteTables& m_sprites;
    std::array<int32_t, kGroups> m_groupSlots{};
    int32_t m_variantCount;
    int32_t m_exceptionCount;
    int32_t m_firstId;
    std::string m_prefix;  // the set's own copy
};
