#include "sprites/BasicSprite.h"

#include <atomic>
#include <cstdio>
#include <typeinfo>

#include "core/DebugLog.h"

namespace {
std::atomic<IClock*> g_clock{nullptr};
std::atomic<uint64_t> g_unsupported{0};
}  // namespace

void BasicSprite::SetClock(IClock* clock) { g_clock.store(clock); }

uint32_t BasicSprite::Now() {
    IClock* c = g_clock.load();
    return c ? c->NowMs() : TimeGetTime();
}

uint64_t BasicSprite::UnsupportedCalls() { return g_unsupported.load(); }

void BasicSprite::Unsupported(const char* operation) const {
    g_unsupported.fetch_add(1);
#ifndef NDEBUG
    std::fprintf(stderr, "animated sprite: %s called on a sprite that does not support it\n", operation);
    DEBUG_LOG("animated sprite: %s called on a sprite that does not support it", operation);
#else
    (void)operation;
#endif
}

bool BasicSprite::IdleTest(uint32_t ms) {
    if (Now() - m_lastUsed > ms) {
        m_lastUsed = 0xFFFFFFFFu;
        return true;
    }
    return false;
}

FrameBounds BasicSprite::GetFrameBounds(int, int, uint8_t) {
    Unsupported("GetFrameBounds");
    return {};
}
void BasicSprite::LoadWalkSet(int, const char*, int) { Unsupported("LoadWalkSet"); }
void BasicSprite::LoadWalkCorpseSet(int, int, int, const char*, int, int, int) { Unsupported("LoadWalkCorpseSet"); }
void BasicSprite::LoadTwoAttackSet(int, int, int, int, int, int, const char*, int, int, int, int) {
    Unsupported("LoadTwoAttackSet");
}
void BasicSprite::LoadAttackSet(int, int, int, int, int, const char*, int, int, int, int) {
    Unsupported("LoadAttackSet");
}
void BasicSprite::LoadAttackSetFramePalettes(int, int, int, int, int, const char*, int, int, int, int) {
    Unsupported("LoadAttackSetFramePalettes");
}
void BasicSprite::LoadUndirectedSet(int, int, int, const char*, int) { Unsupported("LoadUndirectedSet"); }
int BasicSprite::GetFrameHeight() { return 0; }
void BasicSprite::Draw(int, int, int, int, uint8_t, const RECT*, uint8_t, uint8_t, DDrawSurface*, uint8_t,
                       const SpriteSubject*, const Sprite3D*) {
    Unsupported("Draw");
}
void BasicSprite::DrawAttack(int, int, int, int, const RECT*, uint8_t, uint8_t, DDrawSurface*, uint8_t,
                             const SpriteSubject*, const Sprite3D*) {
    Unsupported("DrawAttack");
}
void BasicSprite::DrawAttack2(int, int, int, int, const RECT*, uint8_t, uint8_t, DDrawSurface*, uint8_t,
                              const SpriteSubject*, const Sprite3D*) {
    Unsupported("DrawAttack2");
}
void BasicSprite::DrawCorpse(int, int, int, const RECT*, const void*, const void*, DDrawSurface*, uint8_t, int, int,
                             const SpriteSubject*, const Sprite3D*) {
    Unsupported("DrawCorpse");
}
void BasicSprite::LoadFrames(int, const char*, uint32_t) { Unsupported("LoadFrames"); }
void BasicSprite::LoadFramesWithMask(int, const char*, const char*, uint32_t) { Unsupported("LoadFramesWithMask"); }
void BasicSprite::Unload() { Unsupported("Unload"); }
bool BasicSprite::IsUnusedFor(uint32_t) { return false; }
void BasicSprite::LoadAppearance(SpriteSubject*) { Unsupported("LoadAppearance"); }
