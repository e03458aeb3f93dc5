// Drawing of a Sprite3D: the frame a draw shows, its mirroring, marking and mask.
#include <cmath>

#include "display/IDirectXDraw.h"
#include "sprites/RandomGenerator.h"
#include "sprites/Sprite3D.h"

namespace {
constexpr uint32_t kMarkPink = 0x00FF9696u;
constexpr uint8_t kMarkPinkValue = 150;

void MarkMasks(uint16_t* red, uint16_t* green) {
    const IDirectXDraw* display = GetDirectXDraw();
    *red = display && display->redMask ? display->redMask : 0xF800;
    *green = display && display->greenMask ? display->greenMask : 0x07E0;
}

// Flags 0x40 and 8 with the colour, as the marking arguments ask.
void ApplyMarking(SpriteDrawChoice& c, uint8_t mark, uint8_t markValue, const SpriteSubject* object) {
    if (object && object->GetVariantMarker()) c.flags |= DrawOutlineOnly;
    if (mark) {
        uint16_t red, green;
        MarkMasks(&red, &green);
        c.flags |= DrawOutline;
        c.colour = Sprite3D::MarkColour(markValue, red, green);
    }
}

void DrawChoice(const SpriteDrawChoice& c, int x, int y, const RECT* clip, DDrawSurface* surface) {
    if (!c.frame) return;
    SpriteDrawParams params;
    params.clipRect = clip;
    params.target = surface;
    params.flags = c.flags;
    params.outlineColor = c.colour;
    c.frame->DrawEx(x, y, &params, c.mask);
}
}  // namespace

bool Sprite3D::DirectionSlot(int direction, int* slot, bool* mirrored) {
    static const int8_t kSlots[10] = {-1, Slot045, Slot000, Slot045, Slot090, -1, Slot090, Slot135, Slot180, Slot135};
    if (direction < 1 || direction > 9 || kSlots[direction] < 0) return false;
    *slot = kSlots[direction];
    *mirrored = direction == 3 || direction == 6 || direction == 9;
    return true;
}

uint32_t Sprite3D::MarkColour(uint8_t markValue, uint16_t redMask, uint16_t greenMask) {
    if (markValue == kMarkPinkValue) return kMarkPink;
    const float t = float(markValue) / 100.0f;
    if (t >= 0.5f) {
        const double v = std::trunc((1.0 - double(t)) * double(redMask) * 2.0);
        return uint32_t(greenMask) + (uint32_t(int64_t(v)) & redMask);
    }
    const float v = std::trunc(t * float(greenMask) * 2.0f);
    return uint32_t(redMask) + (uint32_t(int64_t(v)) & greenMask);
}

bool Sprite3D::CorpseMirrored(int cellX, int cellY) {
    const uint32_t seed = uint32_t(cellX) * 3072u + uint32_t(cellY);
    return RandomGenerator::Get().SeededRange(seed, 0, 1) == 1;
}

CV2Sprite* const* Sprite3D::Arrays(Family family) const {
    switch (family) {
        case Family::Walk: return m_walkFrames;
        case Family::Attack: return m_attackFrames;
        case Family::Attack2: return m_attack2Frames;
        case Family::StandAttack: return m_standAttackFrames;
        case Family::StandMove: return m_standMoveFrames;
    }
    return m_walkFrames;
}

int Sprite3D::CountOf(Family family) const {
    switch (family) {
        case Family::Walk: return m_walkFrameCount;
        case Family::Attack: return m_attackFrameCount;
        case Family::Attack2: return m_attack2FrameCount;
        case Family::StandAttack: return m_standAttackFrameCount;
        case Family::StandMove: return m_standMoveFrameCount;
    }
    return 0;
}

SpriteDrawChoice Sprite3D::Pick(Family family, int slot, int frame, bool mirrored, const Sprite3D* companion) const {
    SpriteDrawChoice c;
    CV2Sprite* array = Arrays(family)[slot];
    if (!array || frame < 0 || frame >= CountOf(family)) return c;
    c.frame = &array[frame];
    if (mirrored) c.flags |= DrawMirrored;
    if (companion) {
        CV2Sprite* other = companion->Arrays(family)[slot];
        if (other && frame < companion->CountOf(family)) c.mask = &other[frame];
    }
    return c;
}

bool Sprite3D::StanceRule(uint8_t action, int* frame, Family* family) const {
    if ((action == 3 || action == 4) && m_attackFrameCount != 0) {
        if (m_standAttackPose >= 0) {
            *family = Family::Attack;
            *frame = m_standAttackPose;
            return true;
        }
        if (m_standAttackPose != -1) return false;
        *family = Family::StandAttack;
        if (*frame >= m_standAttackFrameCount) *frame = 0;
        return true;
    }
    if (action == 1) {
        if (m_standMovePose >= 0) {
            *family = Family::Walk;
            *frame = m_standMovePose;
            return true;
        }
        if (m_standMovePose != -1) return false;
        *family = Family::StandMove;
        if (*frame >= m_standMoveFrameCount) *frame = 0;
        return true;
    }
    *family = Family::Walk;
    if (*frame >= m_walkFrameCount) *frame = 0;
    return true;
}

SpriteDrawChoice Sprite3D::ChooseDraw(int direction, int frame, uint8_t action, uint8_t mark, uint8_t markValue,
                                      const SpriteSubject* object, const Sprite3D* companion) const {
    SpriteDrawChoice c;
    if (!m_walkFrames[Slot045]) {
        // Without directions: the one walking sequence, never mirrored, no mask.
        if (m_walkFrames[Slot000] && frame >= 0 && frame < m_walkFrameCount) c.frame = &m_walkFrames[Slot000][frame];
    } else {
        int slot;
        bool mirrored;
        Family family;
        if (!DirectionSlot(direction, &slot, &mirrored) || !StanceRule(action, &frame, &family)) return c;
        // The combat-stance pose shows the second attack family while the object's weapon wants
        // the alternate stance.
        if (family == Family::Attack && object && object->HasAltStance() && m_attack2Frames[slot])
            family = Family::Attack2;
        c = Pick(family, slot, frame, mirrored, companion);
    }
    if (!c.frame) return c;
    if (markValue > 100 && markValue != kMarkPinkValue) markValue = 100;
    ApplyMarking(c, mark, markValue, object);
    return c;
}

SpriteDrawChoice Sprite3D::ChooseAttack(bool second, int direction, int frame, uint8_t mark, uint8_t markValue,
                                        const SpriteSubject* object, const Sprite3D* companion) const {
    SpriteDrawChoice c;
    if ((second ? m_attack2FrameCount : m_attackFrameCount) == 0) return c;
    if (!m_walkFrames[Slot045]) {
        const Family family = second ? Family::Attack2 : Family::Attack;
        CV2Sprite* array = Arrays(family)[Slot000];
        if (array && frame >= 0 && frame < CountOf(family)) c.frame = &array[frame];
    } else {
        int slot;
        bool mirrored;
        if (!DirectionSlot(direction, &slot, &mirrored)) return c;
        const Family family = (second && m_attack2Frames[slot]) ? Family::Attack2 : Family::Attack;
        c = Pick(family, slot, frame, mirrored, companion);
    }
    if (!c.frame) return c;
    ApplyMarking(c, mark, markValue, object);
    return c;
}

SpriteDrawChoice Sprite3D::ChooseCorpse(int frame, int cellX, int cellY, const Sprite3D* companion) const {
    SpriteDrawChoice c;
    if (!m_corpseFrames || frame < 0 || frame >= m_corpseFrameCount) return c;
    c.frame = &m_corpseFrames[frame];
    if (CorpseMirrored(cellX, cellY)) c.flags |= DrawMirrored;
    if (companion && companion->m_corpseFrames && frame < companion->m_corpseFrameCount)
        c.mask = &companion->m_corpseFrames[frame];
    return c;
}

void Sprite3D::Draw(int direction, int frame, int x, int y, uint8_t action, const RECT* clip, uint8_t mark,
                    uint8_t markValue, DDrawSurface* surface, uint8_t, const SpriteSubject* object,
                    const Sprite3D* companion) {
    Touch();
    DrawChoice(ChooseDraw(direction, frame, action, mark, markValue, object, companion), x, y, clip, surface);
}

void Sprite3D::DrawAttack(int direction, int frame, int x, int y, const RECT* clip, uint8_t mark, uint8_t markValue,
                          DDrawSurface* surface, uint8_t, const SpriteSubject* object, const Sprite3D* companion) {
    if (m_attackFrameCount == 0) return;
    Touch();
    DrawChoice(ChooseAttack(false, direction, frame, mark, markValue, object, companion), x, y, clip, surface);
}

void Sprite3D::DrawAttack2(int direction, int frame, int x, int y, const RECT* clip, uint8_t mark, uint8_t markValue,
                           DDrawSurface* surface, uint8_t, const SpriteSubject* object, const Sprite3D* companion) {
    if (m_attack2FrameCount == 0) return;
    Touch();
    DrawChoice(ChooseAttack(true, direction, frame, mark, markValue, object, companion), x, y, clip, surface);
}

void Sprite3D::DrawCorpse(int frame, int x, int y, const RECT* clip, const void*, const void*, DDrawSurface* surface,
                          uint8_t, int cellX, int cellY, const SpriteSubject*, const Sprite3D* companion) {
    Touch();
    DrawChoice(ChooseCorpse(frame, cellX, cellY, companion), x, y, clip, surface);
}

FrameBounds Sprite3D::GetFrameBounds(int direction, int frame, uint8_t action) {
    Touch();
    FrameBounds b;
    int slot = Slot000;
    bool mirrored = false;
    const CV2Sprite* f = nullptr;
    Family family = Family::Walk;
    const bool directed = m_walkFrames[Slot045] != nullptr;
    if (directed && !StanceRule(action, &frame, &family)) return b;
    if (directed && DirectionSlot(direction, &slot, &mirrored)) {
        f = Pick(family, slot, frame, mirrored, nullptr).frame;
    } else {
        // An unknown direction, or a sprite without directions: walking frame `frame` of 000,
        // measured with its mirrored offsets.
        mirrored = true;
        if (m_walkFrames[Slot000] && frame >= 0 && frame < m_walkFrameCount) f = &m_walkFrames[Slot000][frame];
    }
    if (!f) return b;
    b.width = f->GetWidth();
    b.height = f->GetHeight();
    b.offsetX = mirrored ? f->GetMirroredOffsetX() : f->GetOffsetX();
    b.offsetY = mirrored ? f->GetMirroredOffsetY() : f->GetOffsetY();
    return b;
}
