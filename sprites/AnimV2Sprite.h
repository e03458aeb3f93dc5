// A sprite that cycles through frames: frame 0 is the object's own image, frames 1..n were added
// one by one, each with an optional mask sprite. Every DrawEx shows the current frame and moves on
// (every rate-factor-th call while a fixed frame-rate option is on); Draw moves on at every call.
// One thread at a time draws a given animated sprite.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sprites/CV2Sprite.h"

class AnimV2Sprite : public CV2Sprite {
public:
    AnimV2Sprite();
    ~AnimV2Sprite() override;

    // Loads frame 0 (and its mask when maskName is not null) in palette mode 1.
    void SetFirstFrame(const char* name, const char* maskName);
    // Appends a frame with its mask (none when maskName is null).
    void AddFrame(const char* name, const char* maskName);
    void Start() { animating = 1; }
    void Stop() { animating = 0; }
    void Rewind() {
        animating = 0;
        currentFrame = 0;
    }

    HRESULT Draw(int32_t x, int32_t y, const RECT* clip, const RECT* wrap, DDrawSurface* target, uint8_t mirrored,
                 uint8_t translucent, CV2Sprite* mask) override;
    // Draws the current frame with that frame's own mask (the caller's is not used).
    HRESULT DrawEx(int32_t x, int32_t y, const SpriteDrawParams* params, CV2Sprite* mask) override;

    uint32_t GetCurrentFrame() const { return currentFrame; }
    size_t GetFrameCount() const { return frames.size() + 1; }
    bool IsAnimating() const { return animating != 0; }

private:
    CV2Sprite* firstFrameMask = nullptr;
    uint32_t currentFrame = 0;
    uint32_t drawCount = 0;
    uint8_t animating = 1;
    std::vector<CV2Sprite*> frames;
    std::vector<CV2Sprite*> frameMasks;
};
