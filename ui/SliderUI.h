// The horizontal slider of the quantity prompts, the auction sell form, the settings and the chat
// colours: a 64-bit value between a minimum and a maximum, moved in whole steps by a press or a
// drag in the track, or by a release over the minus or plus end. Every change made with the mouse
// fires LeftClicked on the slider's event; SetValue clamps silently.
#pragma once
#include <cstdint>
#include <string>

#include "ui/ButtonUi.h"

class SliderUI : public ControlUi {
public:
    explicit SliderUI(EventVisitor* event);

    bool LeftButtonDown(UIPoint p) override;
    bool LeftButtonUp(UIPoint p) override;
    // Follows a drag, draws a held end and the thumb at the value.
    void Draw(const DrawParams* params) override;
    virtual void SetParts(const UIRect& minus, const UIRect& plus, const std::string& minusSprite,
                          const std::string& plusSprite);

    void SetLayout(int64_t minimum, int64_t maximum, int32_t originX, int32_t originY, int32_t partWidth, int32_t left,
                   int32_t top, int32_t right, int32_t bottom);
    void SetRange(int64_t minimum, int64_t maximum, const UIRect& track);
    void SetStep(int64_t step) { step_ = step; }
    // Clamped to the range; fires nothing.
    void SetValue(int64_t value);
    int64_t GetValue() const override { return value_; }
    void SetThumbFrom(GameUi* element);

    int64_t GetMinimum() const { return minimum_; }
    int64_t GetMaximum() const { return maximum_; }
    const UIRect& GetTrack() const { return track_; }
    bool IsDragging() const { return dragging_; }
    bool IsMinusHeld() const { return minusHeld_; }
    bool IsPlusHeld() const { return plusHeld_; }
    GraphUI& Thumb() { return thumb_; }
    static void InitSounds();

private:
    int64_t Clamp(int64_t v) const;
    // The value under a pointer x in the track (both edges included), with its notice.
    void MoveValueTo(int32_t x);
    void Notify();

    GraphUI thumb_;
    int64_t step_ = 1;
    int64_t minimum_ = 0;
    int64_t maximum_ = 100;
    int64_t steps_ = 101;
    int64_t value_ = 0;
    int64_t previous_ = 0;
    bool dragging_ = false;
    GraphUI minusPart_, plusPart_;
    bool plusHeld_ = false, minusHeld_ = false;
    UIRect track_, plusRect_, minusRect_;
    EventVisitor* event_;
};
