#include "ui/ScrollUI.h"

#include "input/Mouse.h"
#include "ui/UiState.h"
#include "ui/WidgetSounds.h"

ScrollUI::ScrollUI() : thumb_(&defaultThumb_) {
    defaultThumb_.SetSprites("V3_VSliderTickA", true, "V3_VSliderTickAMask");
    defaultThumb_.SetRect(UIRect(0, 0, 16, 20));
    defaultThumb_.Unhide(true);
}

ScrollUI::~ScrollUI() = default;

void ScrollUI::InitSounds() {
    GetWidgetSound(WidgetSound::kPress);
    GetWidgetSound(WidgetSound::kRelease);
}

void ScrollUI::Clamp() {
    if (position_ >= range_) position_ = range_ == 0 ? 0 : range_ - 1;
}

void ScrollUI::ScrollBy(int32_t step) {
    position_ += static_cast<uint32_t>(step);
    Clamp();
    OnScrolled();
}

void ScrollUI::SetRange(uint32_t count) {
    range_ = count;
    Clamp();
    OnScrolled();
}

void ScrollUI::SetPosition(int32_t value) {
    position_ = static_cast<uint32_t>(value);
    Clamp();
    OnScrolled();
}

void ScrollUI::StepBack() {
    if (position_ != 0) --position_;
    OnScrolled();
}

void ScrollUI::PageBack() {
    position_ = position_ < kPageStep ? 0 : position_ - kPageStep;
    OnScrolled();
}

bool ScrollUI::HitScrollBar(UIPoint p) const {
    return upRect.Contains(p) || downRect.Contains(p) || trackRect.Contains(p);
}

bool ScrollUI::ScrollButtonDown(UIPoint p) {
    InitSounds();
    const uint64_t now = UiClock().NowMs64();
    if (upRect.Contains(p)) {
        nextRepeat_ = now + kRepeatMs;
        PlayUiSound(GetWidgetSound(WidgetSound::kPress), 1);
        upHeld_ = true;
        StepBack();
        return true;
    }
    if (downRect.Contains(p)) {
        nextRepeat_ = now + kRepeatMs;
        PlayUiSound(GetWidgetSound(WidgetSound::kPress), 1);
        downHeld_ = true;
        ScrollBy(1);
        return true;
    }
    if (!trackRect.Contains(p)) return false;
    if (thumb_) {
        const UIRect thumb = thumb_->GetRect();
        if (thumb.Contains(p))
            dragging_ = true;
        else if (p.y < thumb.top)
            PageBack();
        else
            ScrollBy(static_cast<int32_t>(kPageStep));
    }
    return true;
}

void ScrollUI::DragThumbTo(UIPoint p) {
    if (p.y < trackRect.top || p.y >= trackRect.bottom) return;
    const double f = double(p.y - trackRect.top) / double(trackRect.Height());
    position_ = static_cast<uint32_t>(f * double(range_));
    OnScrolled();
}

void ScrollUI::DrawScrollBar(const DrawParams* params) {
    if (!thumb_) return;
    const bool held = UiClick::IsButtonHeld();
    if (dragging_ && held) {
        int32_t x = 0, y = 0;
        Mouse::GetPosition(x, y);
        DragThumbTo({x, y});
    } else {
        dragging_ = false;
    }
    UIRect thumb = thumb_->GetRect();
    int32_t top = trackRect.top;
    if (range_ != 0) {
        const double d = range_ - 1 > 0 ? double(range_ - 1) : 1.0;
        const double f = double(position_) / d;
        top = static_cast<int32_t>(f * trackRect.Height() - f * (thumb.Height() / 2) + trackRect.top);
    }
    const int32_t left = trackRect.Width() / 2 - thumb.Width() / 2 + trackRect.left;
    thumb.MoveToXY(left, top);
    thumb_->SetRect(thumb);
    thumb_->Draw(params);

    const uint64_t now = UiClock().NowMs64();
    if (upHeld_) {
        if (held) {
            if (upPressed_) upPressed_->Draw(params);
            if (now >= nextRepeat_) {
                StepBack();
                nextRepeat_ = now + kRepeatMs;
            }
        } else {
            upHeld_ = false;
        }
    }
    if (downHeld_) {
        if (held) {
            if (downPressed_) downPressed_->Draw(params);
            if (now >= nextRepeat_) {
                ScrollBy(1);
                nextRepeat_ = now + kRepeatMs;
            }
        } else {
            downHeld_ = false;
        }
    }
}
