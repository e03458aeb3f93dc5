#include "ui/SliderUI.h"

#include <cmath>
#include <limits>

#include "input/Mouse.h"
#include "ui/UiState.h"
#include "ui/WidgetSounds.h"

namespace {

// max - min + 1 without overflowing.
int64_t StepCount(int64_t minimum, int64_t maximum) {
    int64_t steps = 0;
    if (__builtin_sub_overflow(maximum, minimum, &steps) || __builtin_add_overflow(steps, 1, &steps))
        return std::numeric_limits<int64_t>::max();
    return steps;
}
}  // namespace

SliderUI::SliderUI(EventVisitor* event) : event_(event ? event : EmptyEvent::Instance()) {
    thumb_.SetSprites("V3_HSliderTickA", true, "V3_HSliderTickAMask");
    thumb_.SetRect(UIRect(0, 0, 20, 16));
    minusPart_.Hide();
    plusPart_.Hide();
    InitSounds();
}

void SliderUI::InitSounds() {
    GetWidgetSound(WidgetSound::kPress);
    GetWidgetSound(WidgetSound::kRelease);
}

int64_t SliderUI::Clamp(int64_t v) const {
    if (v < minimum_) v = minimum_;
    if (v > maximum_) v = maximum_;
    return v;
}

void SliderUI::SetLayout(int64_t minimum, int64_t maximum, int32_t ox, int32_t oy, int32_t w, int32_t left, int32_t top,
                         int32_t right, int32_t bottom) {
    SetRect(UIRect(ox + left, oy + top, ox + right, oy + bottom));
    SetRange(minimum, maximum, UIRect(ox + left + w, oy + top, ox + right - w, oy + bottom));
    SetParts(UIRect(ox + left, oy + top, ox + left + w, oy + bottom),
             UIRect(ox + right - w, oy + top, ox + right, oy + bottom), "", "");
}

void SliderUI::SetRange(int64_t minimum, int64_t maximum, const UIRect& track) {
    minimum_ = minimum;
    maximum_ = maximum;
    track_ = track;
    steps_ = StepCount(minimum, maximum);
}

void SliderUI::SetValue(int64_t value) {
    value_ = Clamp(value);
    previous_ = value_;
}

void SliderUI::SetParts(const UIRect& minus, const UIRect& plus, const std::string& minusSprite,
                        const std::string& plusSprite) {
    minusRect_ = minus;
    plusRect_ = plus;
    if (minusSprite.empty()) return;
    minusPart_.SetSprites(minusSprite, false, "");
    minusPart_.SetRect(minus);
    minusPart_.Unhide(true);
    plusPart_.SetSprites(plusSprite, false, "");
    plusPart_.SetRect(plus);
    plusPart_.Unhide(true);
}

void SliderUI::SetThumbFrom(GameUi* element) {
    if (!element) return;
    thumb_.SetSprites(element->GetSpriteName(), false, "");
    thumb_.SetRect(element->GetRect());
}

void SliderUI::Notify() {
    if (value_ != previous_) event_->LeftClicked();
    previous_ = value_;
}

void SliderUI::MoveValueTo(int32_t x) {
    const int64_t width = track_.Width();
    // A range without steps, or a step of 0, moves nothing.
    if (steps_ > 0 && step_ > 0 && width > 0) {
        const int64_t half = ((width / steps_) * step_) / 2;
        const double f = (double(x - track_.left) + double(half)) / double(width) * double(steps_ / step_);
        // Cut to the steps that exist before converting: a huge range never overflows.
        const int64_t index = f <= 0 ? 0 : f >= double(steps_) ? steps_ : static_cast<int64_t>(f);
        int64_t value = 0;
        if (__builtin_mul_overflow(index, step_, &value) || __builtin_add_overflow(value, minimum_, &value))
            value = maximum_;
        value_ = Clamp(value);
    }
    dragging_ = true;
    if (value_ != previous_) PlayUiSound(GetWidgetSound(WidgetSound::kRelease), 0);
    Notify();
}

bool SliderUI::LeftButtonDown(UIPoint p) {
    if (track_.Contains(p)) {
        MoveValueTo(p.x);
        return true;
    }
    if (minusRect_.Contains(p)) {
        PlayUiSound(GetWidgetSound(WidgetSound::kPress), 0);
        minusHeld_ = true;
        return true;
    }
    if (plusRect_.Contains(p)) {
        PlayUiSound(GetWidgetSound(WidgetSound::kPress), 0);
        plusHeld_ = true;
        return true;
    }
    return false;
}

bool SliderUI::LeftButtonUp(UIPoint p) {
    if (minusRect_.Contains(p)) {
        PlayUiSound(GetWidgetSound(WidgetSound::kRelease), 0);
        int64_t v = 0;
        if (__builtin_sub_overflow(value_, step_, &v)) v = minimum_;
        value_ = Clamp(v < minimum_ ? minimum_ : v);
        Notify();
        return true;
    }
    if (plusRect_.Contains(p)) {
        PlayUiSound(GetWidgetSound(WidgetSound::kRelease), 0);
        int64_t v = 0;
        if (__builtin_add_overflow(value_, step_, &v)) v = maximum_;
        value_ = Clamp(v > maximum_ ? maximum_ : v);
        Notify();
        return true;
    }
    return false;
}

void SliderUI::Draw(const DrawParams* params) {
    const bool held = UiClick::IsButtonHeld();
    if (dragging_ && held) {
        int32_t x = 0, y = 0;
        Mouse::GetPosition(x, y);
        if (x >= track_.left && x <= track_.right) MoveValueTo(x);
    } else if (!held) {
        dragging_ = false;
    }
    if (plusHeld_) {
        if (held)
            plusPart_.Draw(params);
        else
            plusHeld_ = false;
    }
    if (minusHeld_) {
        if (held)
            minusPart_.Draw(params);
        else
            minusHeld_ = false;
    }
    if (thumb_.HasSprite()) {
        UIRect t = thumb_.GetRect();
        const double divisor = steps_ == 1 ? 1.0 : double(steps_ - 1);
        const int32_t x = static_cast<int32_t>(
            double(value_ - minimum_) * double(track_.Width() - t.Width()) / divisor + double(track_.left));
        const int32_t y = track_.Height() / 2 + track_.top - t.Height() / 2;
        t.MoveToXY(x, y);
        thumb_.SetRect(t);
        thumb_.Draw(params);
    }
}
