// Input: the shape of a creature sprite, then draw requests as the world passes them on from the
// server (direction, frame, action, marking). Header of 9 bytes:
//   0..5 frame counts: walking, attack, second attack, standing attack, standing move, corpse
//   6, 7 standing-attack and standing-move pose bytes
//   8    bit 0: no directions (no 045 walking array); bits 1..5: leave out that family's 090 array
// then records of 12 bytes: i32 direction, i32 frame, u8 action, u8 mark, u8 mark value, u8 call
// (0 draw, 1 attack, 2 second attack, 3 corpse, 4 frame bounds).
// Every chosen frame must be an element of the sprite's own arrays.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzSupport.h"
#include "sprites/Sprite3D.h"

namespace {
int32_t Sprite3dDrawI32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

bool Inside(const CV2Sprite* f, CV2Sprite* const* arrays, int slots, int count) {
    for (int d = 0; d < slots; ++d)
        if (arrays[d] && f >= arrays[d] && f < arrays[d] + count) return true;
    return false;
}

struct Subject : SpriteSubject {
    bool alt = false;
    uint8_t GetVariantMarker() const override { return 1; }
    bool HasAltStance() const override { return alt; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzDisplay();
    if (size < 9) return 0;
    Sprite3D s;
    const int counts[6] = {data[0] % 32, data[1] % 32, data[2] % 32, data[3] % 32, data[4] % 32, data[5] % 32};
    CV2Sprite** families[5] = {s.m_walkFrames, s.m_attackFrames, s.m_attack2Frames, s.m_standAttackFrames,
                               s.m_standMoveFrames};
    for (int f = 0; f < 5; ++f)
        for (int d = 0; d < kSlotCount; ++d)
            if (!(d == Slot090 && (data[8] >> (f + 1) & 1))) families[f][d] = new CV2Sprite[size_t(counts[f])];
    if (data[8] & 1) {
        delete[] s.m_walkFrames[Slot045];
        s.m_walkFrames[Slot045] = nullptr;
    }
    s.m_corpseFrames = new CV2Sprite[size_t(counts[5])];
    s.m_walkFrameCount = uint8_t(counts[0]);
    s.m_attackFrameCount = uint8_t(counts[1]);
    s.m_attack2FrameCount = uint8_t(counts[2]);
    s.m_standAttackFrameCount = uint8_t(counts[3]);
    s.m_standMoveFrameCount = uint8_t(counts[4]);
    s.m_corpseFrameCount = uint8_t(counts[5]);
    s.m_standAttackPose = int8_t(data[6]);
    s.m_standMovePose = int8_t(data[7]);
    s.m_loaded = 1;

    Subject object;
    const RECT clip{0, 0, 8, 8};
    for (size_t at = 9; at + 12 <= size; at += 12) {
        const uint8_t* r = data + at;
        const int direction = Sprite3dDrawI32(r), frame = Sprite3dDrawI32(r + 4);
        const uint8_t action = r[8], mark = r[9], value = r[10], call = r[11];
        object.alt = call & 0x80;
        SpriteDrawChoice c;
        switch (call % 5) {
            case 0: c = s.ChooseDraw(direction, frame, action, mark, value, &object, &s); break;
            case 1: c = s.ChooseAttack(false, direction, frame, mark, value, &object, &s); break;
            case 2: c = s.ChooseAttack(true, direction, frame, mark, value, &object, &s); break;
            case 3: c = s.ChooseCorpse(frame, direction, frame, &s); break;
            default: s.GetFrameBounds(direction, frame, action); break;
        }
        if (c.frame) {
            bool ok = Inside(c.frame, &s.m_corpseFrames, 1, counts[5]);
            for (int f = 0; f < 5 && !ok; ++f) ok = Inside(c.frame, families[f], kSlotCount, counts[f]);
            if (!ok) abort();
        }
        // Drawing the chosen (header-less) frames must be harmless too.
        if (call % 5 == 0) s.Draw(direction, frame, 2, 2, action, &clip, mark, value, nullptr, 0, &object, &s);
    }
    return 0;
}
