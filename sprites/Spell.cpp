#include "sprites/Spell.h"

#include <algorithm>
#include <cstdio>

#include "core/DebugLog.h"
#include "sprites/Sprite3D.h"

Spell::Spell() = default;
Spell::~Spell() { Spell::Unload(); }

std::string Spell::FrameName(const char* baseName, int index) {
    char name[157];
    const char* base = baseName ? baseName : "";
    if (index >= 0 && index < 26)
        std::snprintf(name, sizeof name, "%s%c", base, char('a' + index));
    else if (index >= 26 && index < 156)
        std::snprintf(name, sizeof name, "%s%d%c", base, index / 26 + 1, char('a' + index % 26));
    else
        std::snprintf(name, sizeof name, "%s", base);
    return name;
}

void Spell::LoadFrames(int count, const char* baseName, uint32_t paletteVariant) {
    Load(count, baseName, nullptr, paletteVariant);
}

void Spell::LoadFramesWithMask(int count, const char* baseName, const char* maskBaseName, uint32_t paletteVariant) {
    Load(count, baseName, maskBaseName ? maskBaseName : "", paletteVariant);
}

void Spell::Load(int count, const char* baseName, const char* maskBaseName, uint32_t paletteVariant) {
    if (m_loaded) return;
    m_loaded = 1;
    m_lastUsed = Now();
    int32_t right = 0, bottom = 0;
    m_walkFrameCount = uint8_t(count < 0 ? 0 : count);
    m_attackFrameCount = m_corpseFrameCount = m_attack2FrameCount = 0;
    m_standAttackFrameCount = m_standMoveFrameCount = 0;
    m_kind = 3;
    m_boxLeft = m_boxTop = 0;
    const int n = m_walkFrameCount;
    m_frames = new CV2Sprite[size_t(n)];
    if (maskBaseName) m_maskFrames = new CV2Sprite[size_t(n)];
    FrameLoadListener* listener = GetFrameLoadListener();
    const int variant = int(paletteVariant);
    for (int i = 0; i < n; ++i) {
        const std::string name = FrameName(baseName, i);
        if (listener) listener->OnFrameLoad(name.c_str(), nullptr);
        CV2Sprite& f = m_frames[i];
        f.LoadFromDatabase(name, 0, variant);
        if (m_maskFrames) {
            const std::string maskName = FrameName(maskBaseName, i);
            if (listener) listener->OnFrameLoad(maskName.c_str(), nullptr);
            m_maskFrames[i].LoadFromDatabase(maskName, 0, variant);
        }
        const int32_t w = f.GetWidth(), h = f.GetHeight(), ox = f.GetOffsetX(), oy = f.GetOffsetY();
        m_boxLeft = std::min(m_boxLeft, ox);
        m_boxTop = std::min(m_boxTop, oy);
        right = std::max(right, ox + w);
        bottom = std::max(bottom, oy + h);
    }
    m_hasType = n > 0 && m_frames[0].HasType() ? 1 : 0;
    m_transparentIndex = n > 0 ? m_frames[0].GetTransparentIndex() : 0;
    m_boxWidth = right - m_boxLeft;
    m_boxHeight = bottom - m_boxTop;
    if (m_boxWidth > kMaxBox || m_boxHeight > kMaxBox) {
        DEBUG_LOG("SPELL BOX TOO LARGE [%s] %d x %d: the effect is left empty", baseName ? baseName : "",
                  int(m_boxWidth), int(m_boxHeight));
        delete[] m_frames;
        m_frames = nullptr;
        delete[] m_maskFrames;
        m_maskFrames = nullptr;
        m_walkFrameCount = 0;
        m_boxLeft = m_boxTop = m_boxWidth = m_boxHeight = 0;
    }
}

void Spell::Unload() {
    m_loaded = 0;
    delete[] m_frames;
    m_frames = nullptr;
    delete[] m_maskFrames;
    m_maskFrames = nullptr;
}

bool Spell::IsUnusedFor(uint32_t ms) { return IdleTest(ms); }

FrameBounds Spell::GetFrameBounds(int, int, uint8_t) {
    Touch();
    return {};
}

int Spell::GetFrameHeight() {
    Touch();
    return -20;
}

CV2Sprite* Spell::FrameAt(int frame) const {
    if (!m_frames || frame < 0 || frame >= m_walkFrameCount) return nullptr;
    return &m_frames[frame];
}

CV2Sprite* Spell::MaskAt(int frame) const {
    if (!m_frames || !m_maskFrames || frame < 0 || frame >= m_walkFrameCount) return nullptr;
    return &m_maskFrames[frame];
}

void Spell::Draw(int, int frame, int x, int y, uint8_t, const RECT* clip, uint8_t, uint8_t, DDrawSurface* surface,
                 uint8_t, const SpriteSubject*, const Sprite3D*) {
    Touch();
    CV2Sprite* f = FrameAt(frame);
    if (!f) return;
    SpriteDrawParams params;
    params.clipRect = clip;
    params.target = surface;
    f->DrawEx(x, y, &params, MaskAt(frame));
}
