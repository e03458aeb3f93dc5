// One notice line over the game view: a label (outlined, transparent) with an expiry time that its
// owner reads to decide when to drop it. The owner's lock guards it.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/Clock.h"

class TextLabel;

class TimedText {
public:
    explicit TimedText(const IClock& clock = SystemClock());
    ~TimedText();
    TimedText(const TimedText&) = delete;
    TimedText& operator=(const TimedText&) = delete;

    // How the text of a label reads: the game's own tagged text, or a line that mixes it with text
    // written by other players, drawn exactly as written (display/TextFont.h, EncodeMixedText).
    enum class Kind { Tagged, Mixed };
    // Replaces the label with a new one holding the text, expiring `durationMs` from now. The font
    // follows the chat-text options (bigger chat text, game font for chat).
    void Set(std::string_view text, uint32_t color, uint32_t durationMs, bool parseLineBreaks, int32_t wrapWidth,
             Kind kind = Kind::Tagged);
    void Draw(int32_t x, int32_t y);
    int32_t GetHeight();
    uint32_t GetExpiry() const { return expiry_; }
    TextLabel* GetLabel() const { return label_.get(); }

private:
    const IClock& clock_;
    std::unique_ptr<TextLabel> label_;
    uint32_t expiry_ = 0;
};
