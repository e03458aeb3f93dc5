// The draw dispatch of world graphics: the id check, the load on first use, the id's case from
// the draw table (or its wall-set piece, or the "Black Tile" placeholder) and the overlap mark.
#include <algorithm>
#include <cassert>

#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "sprites/CV2Sprite.h"
#include "sprites/RandomGenerator.h"
#include "world/Tileset.h"

namespace {

constexpr int32_t kNoTableId = Tileset::kGraphicIds;  // accepted, but has no table entries
constexpr int32_t kVariantOrigin = 36;
constexpr int32_t kVariantRowStride = 3072;

int32_t NonNegativeMod(int64_t a, int32_t n) {
    const int64_t r = a % n;
    return static_cast<int32_t>(r < 0 ? r + n : r);
}

// Clears the overlap mark and the running-call check on every way out of a call.
class DrawCall {
public:
    DrawCall(std::atomic<bool>& drawing, uint8_t overlapMode) : drawing_(drawing) {
        [[maybe_unused]] const bool overlapping = drawing_.exchange(true, std::memory_order_acq_rel);
        assert(!overlapping && "Tileset::DrawGraphic calls must not overlap");
        if (overlapMode) g_boOverlapMode = 1;
    }
    ~DrawCall() {
        g_boOverlapMode = 0;
        drawing_.store(false, std::memory_order_release);
    }
    DrawCall(const DrawCall&) = delete;
    DrawCall& operator=(const DrawCall&) = delete;

private:
    std::atomic<bool>& drawing_;
};

}  // namespace

bool GraphicDrawTable::Set(int32_t id, GraphicDrawCase drawCase) {
    if (id < 0 || id >= kIds) return false;
    int32_t& i = index_[static_cast<size_t>(id)];
    if (i >= 0) {
        cases_[static_cast<size_t>(i)] = std::move(drawCase);
        return true;
    }
    i = static_cast<int32_t>(cases_.size());
    cases_.push_back(std::move(drawCase));
    return true;
}

int32_t GraphicDrawTable::CaseCount() const {
    int32_t n = 0;
    for (int32_t i : index_) n += i >= 0;
    return n;
}

// The sums wrap as 32-bit values would; they stay small for every cell of a map.
int32_t Tileset::CellX() const {
    return static_cast<int32_t>(uint32_t(x_.load(std::memory_order_relaxed)) + uint32_t(m_drawCellX) -
                                uint32_t(int32_t(Global::GetInstance().GetHalfViewCellsX())));
}

int32_t Tileset::CellY() const {
    return static_cast<int32_t>(uint32_t(y_.load(std::memory_order_relaxed)) + uint32_t(m_drawCellY) -
                                uint32_t(int32_t(Global::GetInstance().GetHalfViewCellsY())));
}

uint16_t Tileset::CellVariant() const {
    // Computed unsigned so that any cell wraps as a 32-bit index would.
    const uint32_t index = (uint32_t(CellY()) - uint32_t(kVariantOrigin)) * uint32_t(kVariantRowStride) +
                           (uint32_t(CellX()) - uint32_t(kVariantOrigin));
    return m_variantTable.Pick(static_cast<int32_t>(index));
}

void Tileset::LoadBlackTileSurface() {
    std::lock_guard<std::mutex> l(m_blackTileMutex);
    if (m_blackTileReady.load(std::memory_order_acquire)) return;
    m_graphicSurface.LoadFromDatabase("Black Tile");
    if (m_graphicSurface.GetSurface()) m_blackTileReady.store(true, std::memory_order_release);
}

void Tileset::DrawGraphic(int32_t x, int32_t y, int32_t id, const RECT* clip, const RECT* wrap, DDrawSurface* target,
                          uint8_t overlapMode, int32_t objectId) {
    DrawCall call(m_drawing, overlapMode);
    if (id < 0 || id > kNoTableId) id = 0;
    if (id < kNoTableId && !LoadGraphic(id)) id = 0;

    GraphicDrawObserver* observer = m_drawObserver;
    const GraphicDrawCase* c = id == 0 ? nullptr : m_drawCases->Find(id);
    if (!c) {
        if (id >= 1 && id < kNoTableId)
            if (WallSet* set = m_wallSetById[static_cast<size_t>(id)]) {
                if (observer)
                    observer->OnWallSet(id, x, y, m_drawCellX);
                else
                    set->Draw(id, x, y, clip, wrap, target, m_drawCellX);
                return;
            }
        if (observer)
            observer->OnPlaceholder(x, y);
        else if (BlackTileSurfaceReady())
            m_graphicSurface.Draw(x, y, clip, wrap, target);
        return;
    }

    if (c->animatedDecor != 0 && CharacterOptions::Instance().GetAnimatedDecors()) {
        // The world objects show the animation; an overlap mask records it for its object.
        if (overlapMode && clip)
            Objects().RecordOverlapAnimation(objectId, c->animatedDecor, static_cast<uint16_t>(x),
                                             static_cast<uint16_t>(y), reinterpret_cast<const uint8_t*>(clip));
        return;
    }

    for (const GraphicDrawStep& s : c->steps) {
        if (overlapMode && s.skipInOverlap) continue;
        CV2Sprite* sprite = s.sprite;
        uint8_t mirror = s.mirror;
        switch (s.pick) {
            case GraphicDrawStep::Pick::Fixed: break;
            case GraphicDrawStep::Pick::SeasonGrid:
                if (g_boWinterMode.load(std::memory_order_relaxed)) sprite = s.winter;
                [[fallthrough]];
            case GraphicDrawStep::Pick::Grid: {
                if (s.columns == 0 || s.rows == 0) continue;
                const int32_t column = NonNegativeMod(int64_t(CellX()) + s.a, s.columns);
                const int32_t row = NonNegativeMod(int64_t(CellY()) + s.b, s.rows);
                if (sprite) sprite += row * s.columns + column;
                break;
            }
            case GraphicDrawStep::Pick::VariantOrRandom: {
                const uint16_t v = CellVariant();
                int32_t k = s.fixedEntry;
                if (v >= 16 || !(s.variantBits & (1u << v))) {
                    k = RandomGenerator::Get().Below(s.columns);
                    if (observer) observer->OnRandomPick(s.columns, k);
                }
                if (sprite) sprite += k;
                break;
            }
            case GraphicDrawStep::Pick::Variant: {
                if (s.columns == 0) continue;
                const int32_t k = std::clamp(int32_t(CellVariant()) - 1 + s.a, 0, int32_t(s.columns) - 1);
                if (sprite) sprite += k;
                break;
            }
            case GraphicDrawStep::Pick::ColumnChoice: {
                if (s.columns == 0 || s.columns > s.choices.size()) continue;
                const int64_t k = (int64_t(CellX()) + s.a) % s.columns;  // truncating: negative stays negative
                if (k < 0 || s.choices[size_t(k)] == GraphicDrawStep::kNoChoice) continue;
                if (sprite) sprite += s.choices[size_t(k)];
                if (s.choiceMirrors >> k & 1) mirror = 1;
                break;
            }
            case GraphicDrawStep::Pick::VariantChoice: {
                const uint16_t v = CellVariant();
                if (v >= s.choices.size() || s.choices[v] == GraphicDrawStep::kNoChoice) continue;
                if (sprite) sprite += s.choices[v];
                if (s.choiceMirrors >> v & 1) mirror = 1;
                break;
            }
            case GraphicDrawStep::Pick::Placeholder:
                if (observer)
                    observer->OnPlaceholder(x + s.dx, y + s.dy);
                else if (BlackTileSurfaceReady())
                    m_graphicSurface.Draw(x + s.dx, y + s.dy, clip, wrap, target);
                continue;
        }
        if (!sprite) continue;
        const int32_t dx = s.fromRightEdge ? s.dx - int32_t(sprite->GetWidth()) : s.dx;
        // A mask whose loader has not run yet leaves the sprite unmasked.
        CV2Sprite* mask = s.mask && s.mask->GetRecord() ? s.mask : nullptr;
        if (observer)
            observer->OnSprite(sprite, x + dx, y + s.dy, mirror, mask);
        else
            sprite->Draw(x + dx, y + s.dy, clip, wrap, target, mirror, 0, mask);
    }
}
