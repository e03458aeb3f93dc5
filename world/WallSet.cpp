#include "world/WallSet.h"

#include <cstdio>

#include "core/Global.h"
#include "sprites/CV2Sprite.h"
#include "world/VRKPlayer.h"
#include "world/WallSetSpriteTables.h"

static_assert(WallSet::kGroups == WallSetSpriteTables::kTables, "one group table for each group kind");

namespace {

// The suffixes of the two fixed groups, by sprite.
constexpr const char* kCornerSuffixes[WallSet::kCornerSprites] = {"Corner", "Corner2", "CornerN", "CornerV"};
constexpr const char* kBorderSuffixes[WallSet::kBorderSprites] = {"Border1 1", "Border2 1", "Border1Dark 1",
                                                                  "Border2Dark 1"};

int ExceptionGroup(int k, bool dark) { return 2 + 2 * k + (dark ? 1 : 0); }

// Calls f(group, index, name) for every sprite of the set in the order of loading.
template <typename F>
void ForEachSprite(const std::string& prefix, int32_t variants, int32_t exceptions, F&& f) {
    char name[WallSet::kNameBuffer];
    auto emit = [&](int group, int index, const char* suffix) {
        std::snprintf(name, sizeof name, "%s%s", prefix.c_str(), suffix);
        f(group, index, name);
    };
    for (int i = 0; i < WallSet::kCornerSprites; ++i) emit(WallSet::kCorner, i, kCornerSuffixes[i]);
    for (int i = 0; i < WallSet::kBorderSprites; ++i) emit(WallSet::kBorder, i, kBorderSuffixes[i]);
    const int numbered = variants > 2 ? WallSet::kLoadedVariants : 1;
    char suffix[32];
    for (int i = 0; i < numbered; ++i) {
        std::snprintf(suffix, sizeof suffix, " %d", i + 1);
        emit(WallSet::kPlain, i, suffix);
    }
    for (int i = 0; i < numbered; ++i) {
        std::snprintf(suffix, sizeof suffix, "Dark %d", i + 1);
        emit(WallSet::kDark, i, suffix);
    }
    for (int k = 1; k <= WallSet::kMaxExceptions && k <= exceptions; ++k) {
        for (int i = 0; i < numbered; ++i) {
            std::snprintf(suffix, sizeof suffix, "Exception%d %d", k, i + 1);
            emit(ExceptionGroup(k, false), i, suffix);
        }
        for (int i = 0; i < numbered; ++i) {
            std::snprintf(suffix, sizeof suffix, "Exception%dDark %d", k, i + 1);
            emit(ExceptionGroup(k, true), i, suffix);
        }
    }
}

}  // namespace

WallSet::WallSet(WallSetSpriteTables& sprites, int32_t firstId, std::string prefix, int32_t variantCount,
                 int32_t exceptionCount, int32_t slot)
    : m_sprites(sprites),
      m_variantCount(variantCount),
      m_exceptionCount(exceptionCount),
      m_firstId(firstId),
      m_prefix(std::move(prefix)) {
    m_groupSlots.fill(slot);
}

CV2Sprite* WallSet::Sprite(int group, int index) const {
    if (group < 0 || group >= kGroups) return nullptr;
    return m_sprites.At(group, m_groupSlots[static_cast<size_t>(group)]).At(index);
}

std::vector<std::string> WallSet::SpriteNames() const {
    std::vector<std::string> names;
    ForEachSprite(m_prefix, m_variantCount, m_exceptionCount,
                  [&](int, int, const char* name) { names.emplace_back(name); });
    return names;
}

void WallSet::Load() {
    ForEachSprite(m_prefix, m_variantCount, m_exceptionCount, [&](int group, int index, const char* name) {
        if (CV2Sprite* s = Sprite(group, index)) s->Load(name, 0, 1);
    });
}

int32_t WallSet::VariantAt(int32_t playerTileX, int32_t column, int32_t halfViewTiles) const {
    if (m_variantCount < 1) return 0;
    const int64_t sum = int64_t(playerTileX) + column - 36 - halfViewTiles;
    int64_t v = sum % m_variantCount;
    if (v < 0) v += m_variantCount;
    return static_cast<int32_t>(v);
}

WallSet::Piece WallSet::PieceAt(int32_t id, int32_t v) const {
    const int32_t piece = id - m_firstId;
    const int32_t s = (m_variantCount - 1) / 2;
    switch (piece) {
        case 0: return {Sprite(kCorner, 2), -32 * s, 16 * s};   // "CornerN"
        case 1: return {Sprite(kCorner, 0), 0, -16 * s};        // "Corner"
        case 2: return {Sprite(kCorner, 1), -32 * s, -16 * s};  // "Corner2"
        case 3: return {Sprite(kCorner, 3), -32 * s, -16 * s};  // "CornerV"
        case 4: return {Sprite(kDark, v)};
        case 5: return {Sprite(kPlain, v)};
        case 6: return {Sprite(kBorder, 3)};  // "Border2Dark 1"
        case 7: return {Sprite(kBorder, 1)};  // "Border2 1"
        case 8: return {Sprite(kBorder, 0)};  // "Border1 1"
        case 9: return {Sprite(kBorder, 2)};  // "Border1Dark 1"
        default:
            if (piece >= 14 && piece <= 23) {
                const int k = (piece - 12) / 2;
                if (k <= m_exceptionCount) return {Sprite(ExceptionGroup(k, (piece & 1) == 0), v)};
            }
            return {};
    }
}

void WallSet::Draw(int32_t id, int32_t x, int32_t y, const RECT* clip, const RECT* wrap, DDrawSurface* target,
                   int32_t column) const {
    const int32_t v =
        VariantAt(VRKPlayer::Get(VRKPlayer::Instance().m_x), column, Global::GetInstance().GetHalfViewTilesX());
    const auto [sprite, dx, dy] = PieceAt(id, v);
    if (sprite && sprite->IsLoaded()) sprite->Draw(x + dx, y + dy, clip, wrap, target, 0, 0, nullptr);
}
