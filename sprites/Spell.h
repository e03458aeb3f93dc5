// A spell effect or similar animation that looks the same from every side: one numbered sequence
// of frames ("<base>a".."<base>z", then "<base>2a".."<base>6z"), optionally with a mask sequence
// of the same numbering. Loaded once; drawn frame by frame, never mirrored or marked.
//
// A load whose frames span a box over kMaxBox pixels is corrupt data: the sprite is left empty
// (draws nothing) and the load is logged.
#pragma once
#include <cstdint>
#include <string>

#include "sprites/BasicSprite.h"
#include "sprites/CV2Sprite.h"

class Spell : public BasicSprite {
public:
    static constexpr int32_t kMaxBox = 60000;

    Spell();
    ~Spell() override;

    FrameBounds GetFrameBounds(int direction, int frame, uint8_t action) override;
    int GetFrameHeight() override;
    void Draw(int direction, int frame, int x, int y, uint8_t action, const RECT* clip, uint8_t mark, uint8_t markValue,
              DDrawSurface* surface, uint8_t spare, const SpriteSubject* object, const Sprite3D* companion) override;
    void LoadFrames(int count, const char* baseName, uint32_t paletteVariant) override;
    void LoadFramesWithMask(int count, const char* baseName, const char* maskBaseName,
                            uint32_t paletteVariant) override;
    void Unload() override;
    bool IsUnusedFor(uint32_t ms) override;

    // The name of frame `index` of a sequence.
    static std::string FrameName(const char* baseName, int index);
    // The frame and mask a draw of `frame` uses (frame null: nothing is drawn).
    CV2Sprite* FrameAt(int frame) const;
    CV2Sprite* MaskAt(int frame) const;

    CV2Sprite* m_frames = nullptr;
    CV2Sprite* m_maskFrames = nullptr;
    uint8_t m_loaded = 0;

private:
    void Load(int count, const char* baseName, const char* maskBaseName, uint32_t paletteVariant);
};
