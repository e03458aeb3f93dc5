#include "sprites/Sprite3D.h"

#include <cstdio>

#include "sprites/CV2PalManager.h"
#include "sprites/SurfaceSprite.h"

namespace {
thread_local FrameLoadListener* t_listener = nullptr;

const char* const kDirectionNames[kSlotCount] = {"000", "045", "090", "135", "180"};

// Counts are bytes: a negative count loads nothing, a larger one keeps its low 8 bits (the loops
// and the stored count always agree).
int CountArg(int count) { return count < 0 ? 0 : (count & 0xFF); }

CV2Sprite* NewFrames(int count) { return new CV2Sprite[size_t(count)]; }
}  // namespace

void SetFrameLoadListener(FrameLoadListener* listener) { t_listener = listener; }
FrameLoadListener* GetFrameLoadListener() { return t_listener; }

struct Sprite3D::LoadRun {
    const char* base;
    int variant;
    int32_t right = 0;
    int32_t bottom = 0;
};

Sprite3D::Sprite3D() {
    m_standAttackPose = -1;
    m_standMovePose = -1;
    m_lastUsed = Now();
}

Sprite3D::~Sprite3D() { Sprite3D::Unload(); }

void Sprite3D::Unload() {
    m_loaded = 0;
    auto drop = [](CV2Sprite*& a) {
        delete[] a;
        a = nullptr;
    };
    for (auto& a : m_walkFrames) drop(a);
    for (auto& a : m_attackFrames) drop(a);
    for (auto& a : m_attack2Frames) drop(a);
    drop(m_corpseFrames);
    for (auto& a : m_standMoveFrames) drop(a);
    for (auto& a : m_standAttackFrames) drop(a);
}

bool Sprite3D::IsUnusedFor(uint32_t ms) { return IdleTest(ms); }

int Sprite3D::GetFrameHeight() {
    Touch();
    if (!m_walkFrames[Slot000] || m_walkFrameCount == 0) return 0;
    return int(m_walkFrames[Slot000][0].GetHeight());
}

// ---- loading ---------------------------------------------------------------------------------

bool Sprite3D::Begin() {
    if (m_loaded) return false;
    m_loaded = 1;
    m_lastUsed = Now();
    return true;
}

void Sprite3D::LoadOne(LoadRun& run, CV2Sprite& frame, const char* name, const uint8_t* palette, bool box) {
    if (t_listener) t_listener->OnFrameLoad(name, palette);
    if (palette)
        frame.LoadWithPalette(name, 0, palette);
    else
        frame.LoadFromDatabase(name, 0, run.variant);
    if (!box) return;
    const int32_t w = frame.GetWidth(), h = frame.GetHeight();
    const int32_t x = frame.GetOffsetX(), y = frame.GetOffsetY();
    if (x < m_boxLeft) m_boxLeft = x;
    if (y < m_boxTop) m_boxTop = y;
    if (x + w > run.right) run.right = x + w;
    if (y + h > run.bottom) run.bottom = y + h;
}

void Sprite3D::LoadDirectedFamily(LoadRun& run, CV2Sprite* const* arrays, int count, const char* infix,
                                  const uint8_t* palette, bool box) {
    char name[80];
    for (int i = 0; i < count; ++i) {
        for (int d = 0; d < kSlotCount; ++d) {
            if (!arrays[d]) continue;
            std::snprintf(name, sizeof name, "%s%s%s-%c", run.base, infix, kDirectionNames[d], char('a' + i));
            LoadOne(run, arrays[d][i], name, palette, box);
        }
    }
}

void Sprite3D::LoadCorpseFamily(LoadRun& run, int count, const uint8_t* palette) {
    char name[80];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "%sC-%c", run.base, char('a' + i));
        LoadOne(run, m_corpseFrames[i], name, palette, false);
    }
}

void Sprite3D::EndLoad(LoadRun& run, bool parityFormA) {
    CV2Sprite* first = (m_walkFrames[Slot000] && m_walkFrameCount > 0) ? &m_walkFrames[Slot000][0] : nullptr;
    m_hasType = first && first->HasType() ? 1 : 0;
    m_transparentIndex = first ? first->GetTransparentIndex() : 0;
    if (parityFormA) {
        if ((m_boxLeft + m_boxTop) % 2 != 0) --m_boxLeft;
    } else {
        if (m_boxLeft % 2 != 0) --m_boxLeft;
        if (m_boxTop % 2 == 0) --m_boxTop;
    }
    m_boxWidth = run.right - m_boxLeft;
    m_boxHeight = run.bottom - m_boxTop;
    if (m_kind == 3) m_kind = 0;
}

void Sprite3D::LoadWalkSet(int walkFrameCount, const char* baseName, int paletteVariant) {
    if (!Begin()) return;
    const int walk = CountArg(walkFrameCount);
    m_kind = 2;
    m_walkFrameCount = uint8_t(walk);
    m_attackFrameCount = m_corpseFrameCount = m_attack2FrameCount = 0;
    m_standAttackFrameCount = m_standMoveFrameCount = 0;
    m_standAttackPose = m_standMovePose = 0;
    for (auto& a : m_walkFrames) a = NewFrames(walk);
    LoadRun run{baseName ? baseName : "", paletteVariant};
    m_boxLeft = m_boxTop = 1000;
    LoadDirectedFamily(run, m_walkFrames, walk, "", nullptr, true);
    EndLoad(run, true);
}

void Sprite3D::LoadWalkCorpseSet(int walkFrameCount, int standMoveFrameCount, int corpseFrameCount,
                                 const char* baseName, int kind, int standMovePose, int paletteVariant) {
    if (!Begin()) return;
    const int walk = CountArg(walkFrameCount), corpse = CountArg(corpseFrameCount);
    int standMove = CountArg(standMoveFrameCount);
    m_kind = uint8_t(kind);
    m_walkFrameCount = uint8_t(walk);
    m_corpseFrameCount = uint8_t(corpse);
    m_standMovePose = int8_t(uint8_t(standMovePose));
    m_attackFrameCount = m_attack2FrameCount = m_standAttackFrameCount = 0;
    m_standAttackPose = 0;
    // Without its own standing-move frames the sprite has no such family to count.
    if (m_standMovePose != -1) standMove = 0;
    m_standMoveFrameCount = uint8_t(standMove);
    for (auto& a : m_walkFrames) a = NewFrames(walk);
    m_corpseFrames = NewFrames(corpse);
    if (m_standMovePose == -1)
        for (auto& a : m_standMoveFrames) a = NewFrames(standMove);
    LoadRun run{baseName ? baseName : "", paletteVariant};
    m_boxLeft = m_boxTop = 1000;
    LoadCorpseFamily(run, corpse, nullptr);
    LoadDirectedFamily(run, m_walkFrames, walk, "", nullptr, true);
    if (m_standMovePose == -1) LoadDirectedFamily(run, m_standMoveFrames, standMove, "StMov", nullptr, true);
    EndLoad(run, true);
}

void Sprite3D::LoadUndirectedSet(int walkFrameCount, int attackFrameCount, int corpseFrameCount, const char* baseName,
                                 int paletteVariant) {
    if (!Begin()) return;
    const int walk = CountArg(walkFrameCount), attack = CountArg(attackFrameCount), corpse = CountArg(corpseFrameCount);
    m_kind = 2;
    m_walkFrameCount = uint8_t(walk);
    m_attackFrameCount = uint8_t(attack);
    m_corpseFrameCount = uint8_t(corpse);
    m_attack2FrameCount = m_standAttackFrameCount = m_standMoveFrameCount = 0;
    m_standAttackPose = m_standMovePose = 0;
    m_walkFrames[Slot000] = NewFrames(walk);
    m_attackFrames[Slot000] = NewFrames(attack);
    m_corpseFrames = NewFrames(corpse);
    delete[] m_walkFrames[Slot045];
    m_walkFrames[Slot045] = nullptr;
    LoadRun run{baseName ? baseName : "", paletteVariant};
    m_boxLeft = m_boxTop = 1000;
    LoadCorpseFamily(run, corpse, nullptr);
    char name[80];
    for (int i = 0; i < walk; ++i) {
        std::snprintf(name, sizeof name, "%s%03d", run.base, i + 1);
        LoadOne(run, m_walkFrames[Slot000][i], name, nullptr, true);
    }
    for (int i = 0; i < attack; ++i) {
        std::snprintf(name, sizeof name, "%sa%02d", run.base, i + 1);
        LoadOne(run, m_attackFrames[Slot000][i], name, nullptr, true);
    }
    EndLoad(run, true);
}

void Sprite3D::LoadAttackSets(int walkFrameCount, int attackFrameCount, int standAttackFrameCount,
                              int standMoveFrameCount, int corpseFrameCount, int attack2FrameCount, bool twoAttacks,
                              const char* baseName, int kind, int standAttackPose, int standMovePose,
                              int paletteVariant, Palettes palettes) {
    if (!Begin()) return;
    const int walk = CountArg(walkFrameCount), attack = CountArg(attackFrameCount), corpse = CountArg(corpseFrameCount),
              attack2 = twoAttacks ? CountArg(attack2FrameCount) : 0;
    int standAttack = CountArg(standAttackFrameCount), standMove = CountArg(standMoveFrameCount);
    m_kind = uint8_t(kind);
    m_standAttackPose = int8_t(uint8_t(standAttackPose));
    m_standMovePose = int8_t(uint8_t(standMovePose));
    // A standing family exists only with its pose -1; without it its count means nothing.
    if (m_standAttackPose != -1) standAttack = 0;
    if (m_standMovePose != -1) standMove = 0;
    m_walkFrameCount = uint8_t(walk);
    m_attackFrameCount = uint8_t(attack);
    m_corpseFrameCount = uint8_t(corpse);
    m_attack2FrameCount = uint8_t(attack2);
    m_standAttackFrameCount = uint8_t(standAttack);
    m_standMoveFrameCount = uint8_t(standMove);

    // The two-attack set makes walking and attack arrays only for counts other than 0.
    if (!twoAttacks || walk)
        for (auto& a : m_walkFrames) a = NewFrames(walk);
    if (!twoAttacks || attack)
        for (auto& a : m_attackFrames) a = NewFrames(attack);
    if (twoAttacks && attack2)
        for (auto& a : m_attack2Frames) a = NewFrames(attack2);
    if (corpse) m_corpseFrames = NewFrames(corpse);
    if (m_standAttackPose == -1)
        for (auto& a : m_standAttackFrames) a = NewFrames(standAttack);
    if (m_standMovePose == -1)
        for (auto& a : m_standMoveFrames) a = NewFrames(standMove);

    LoadRun run{baseName ? baseName : "", paletteVariant};
    const bool perFamily = palettes == Palettes::PerFamily;
    CV2PalManager& manager = ActiveSpritePalettes();
    char key[80];
    auto familyPalette = [&](const char* suffix) -> const uint8_t* {
        if (!perFamily) return nullptr;
        std::snprintf(key, sizeof key, "%s%s", run.base, suffix);
        if (t_listener) t_listener->OnPaletteLookup(key, paletteVariant);
        return manager.FindPalette(key, paletteVariant);
    };
    // A family palette the manager cannot give (no palettes at all) leaves the choice by name.
    auto load = [&](CV2Sprite* const* arrays, int count, const char* infix, const uint8_t* palette) {
        if (arrays[Slot000] || arrays[Slot045]) LoadDirectedFamily(run, arrays, count, infix, palette, true);
    };
    const uint8_t* pal = familyPalette("C");
    if (corpse && m_corpseFrames) LoadCorpseFamily(run, corpse, pal);
    pal = familyPalette("");
    load(m_walkFrames, walk, "", pal);
    pal = familyPalette("A");
    load(m_attackFrames, attack, m_kind == 3 ? "" : "A", pal);
    if (twoAttacks) {
        pal = familyPalette("B");
        load(m_attack2Frames, attack2, m_kind == 3 ? "" : "B", pal);
    }
    pal = familyPalette("StAtt");
    if (m_standAttackPose == -1) load(m_standAttackFrames, standAttack, "StAtt", pal);
    pal = familyPalette("StMov");
    if (m_standMovePose == -1) load(m_standMoveFrames, standMove, "StMov", pal);
    EndLoad(run, false);
}

void Sprite3D::LoadTwoAttackSet(int walkFrameCount, int attackFrameCount, int standAttackFrameCount,
                                int standMoveFrameCount, int corpseFrameCount, int attack2FrameCount,
                                const char* baseName, int kind, int standAttackPose, int standMovePose,
                                int paletteVariant) {
    LoadAttackSets(walkFrameCount, attackFrameCount, standAttackFrameCount, standMoveFrameCount, corpseFrameCount,
                   attack2FrameCount, true, baseName, kind, standAttackPose, standMovePose, paletteVariant,
                   Palettes::PerFamily);
}

void Sprite3D::LoadAttackSet(int walkFrameCount, int attackFrameCount, int standAttackFrameCount,
                             int standMoveFrameCount, int corpseFrameCount, const char* baseName, int kind,
                             int standAttackPose, int standMovePose, int paletteVariant) {
    LoadAttackSets(walkFrameCount, attackFrameCount, standAttackFrameCount, standMoveFrameCount, corpseFrameCount, 0,
                   false, baseName, kind, standAttackPose, standMovePose, paletteVariant, Palettes::PerFamily);
}

void Sprite3D::LoadAttackSetFramePalettes(int walkFrameCount, int attackFrameCount, int standAttackFrameCount,
                                          int standMoveFrameCount, int corpseFrameCount, const char* baseName, int kind,
                                          int standAttackPose, int standMovePose, int paletteVariant) {
    LoadAttackSets(walkFrameCount, attackFrameCount, standAttackFrameCount, standMoveFrameCount, corpseFrameCount, 0,
                   false, baseName, kind, standAttackPose, standMovePose, paletteVariant, Palettes::ByFrameName);
}
