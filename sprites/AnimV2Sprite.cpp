#include "sprites/AnimV2Sprite.h"

#include "core/CharacterOptions.h"
#include "core/TickTimer.h"

AnimV2Sprite::AnimV2Sprite() = default;

AnimV2Sprite::~AnimV2Sprite() {
    for (CV2Sprite* f : frames) delete f;
    for (CV2Sprite* m : frameMasks) delete m;
    delete firstFrameMask;
    frames.clear();
    frameMasks.clear();
    firstFrameMask = nullptr;
}

void AnimV2Sprite::SetFirstFrame(const char* frameName, const char* maskName) {
    if (frameName) LoadFromDatabase(frameName, 0, 1);
    if (maskName) {
        delete firstFrameMask;
        firstFrameMask = new CV2Sprite();
        firstFrameMask->LoadFromDatabase(maskName, 0, 1);
    }
}

void AnimV2Sprite::AddFrame(const char* frameName, const char* maskName) {
    auto* frame = new CV2Sprite();
    if (frameName) frame->LoadFromDatabase(frameName, 0, 1);
    frames.push_back(frame);
    CV2Sprite* mask = nullptr;
    if (maskName) {
        mask = new CV2Sprite();
        mask->LoadFromDatabase(maskName, 0, 1);
    }
    frameMasks.push_back(mask);
}

HRESULT AnimV2Sprite::DrawEx(int32_t x, int32_t y, const SpriteDrawParams* params, CV2Sprite*) {
    bool advance = true;
    const CharacterOptions& options = CharacterOptions::Instance();
    if (options.Get32Fps() || options.Get64Fps()) {
        ++drawCount;
        const int factor = TickTimer::Instance().GetRateFactor();
        advance = factor <= 1 || drawCount % uint32_t(factor) == 0;
    }
    if (currentFrame > frames.size()) currentFrame = 0;
    if (currentFrame >= 1) {
        const uint32_t n = currentFrame;
        const HRESULT result = frames[n - 1]->DrawEx(x, y, params, frameMasks[n - 1]);
        if (animating && advance) currentFrame = n + 1;
        return result;
    }
    if (advance) currentFrame = 1;
    return CV2Sprite::DrawEx(x, y, params, firstFrameMask);
}

HRESULT AnimV2Sprite::Draw(int32_t x, int32_t y, const RECT* clip, const RECT* wrap, DDrawSurface* target,
                           uint8_t mirrored, uint8_t translucent, CV2Sprite* mask) {
    if (currentFrame > frames.size()) currentFrame = 0;
    if (currentFrame == 0) {
        currentFrame = 1;
        // Frame 0 itself, not through this class's DrawEx (which would step the frames again).
        SpriteDrawParams params;
        params.clipRect = clip;
        params.wrapRect = wrap;
        params.target = target;
        if (mirrored) params.flags |= DrawMirrored;
        if (translucent) params.flags |= DrawTranslucent;
        return CV2Sprite::DrawEx(x, y, &params, mask);
    }
    const uint32_t n = currentFrame;
    frames[n - 1]->Draw(x, y, clip, wrap, target, mirrored, translucent, mask);
    if (animating) {
        currentFrame = n + 1;
        return HRESULT(currentFrame);
    }
    return 0;
}
