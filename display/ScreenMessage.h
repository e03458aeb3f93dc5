// The game's single centred announcement: a colour-tagged text shown in the upper part of the view
// for a while (10 s unless the caller says otherwise), wrapped to 80% of the view width, with "<>"
// forcing line breaks.
//
// Show runs on the thread that delivers server messages (or runs chat commands) and Draw on the
// render thread: the message keeps its text and lines under its own lock, and Draw lays the lines
// out under it and draws a copy of them after letting go.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/Clock.h"
#include "platform/PortableText.h"

class TextFont;

class ScreenMessage {
public:
    static constexpr uint64_t kDefaultDurationMs = 10000;
    static constexpr size_t kLongTextLength = 50;  // longer texts use the long-text font
    static constexpr int32_t kWidthPercent = 80;

    explicit ScreenMessage(const IClock& clock = SystemClock());

    // Shows the text (white space trimmed from both ends) in the colour from now on for the duration.
    void Show(std::string_view text, uint32_t color, uint64_t durationMs = kDefaultDurationMs);
    // True while shown and not yet expired; an expired message is cleared.
    bool IsActive();
    // Draws the message when it is active into a view of the given size; texts of more than 50
    // characters in the long-text font, others in the normal font.
    void Draw(qyx::platform::HDC dc, int32_t viewWidth, int32_t viewHeight, const TextFont* longTextFont,
              const TextFont* normalFont);

    // The lines of one paragraph: word by word, a line fits when its width is at most maxWidth; a
    // word wider than that stands alone on its line. An empty paragraph gives one empty line.
    static std::vector<std::string> WrapText(qyx::platform::HDC dc, std::string_view paragraph, int32_t maxWidth,
                                             const TextFont& font);

    // Copies for inspection.
    std::string GetText() const;
    std::vector<std::string> GetLines() const;
    bool IsLaidOut() const;

    // The process-wide message.
    static ScreenMessage& Instance();

private:
    bool IsActiveLocked();
    void ClearLocked();
    // The lines of the current text for a maximum width (each trimmed); sets laid out.
    void LayoutLocked(qyx::platform::HDC dc, int32_t maxWidth, const TextFont& font);

    const IClock& clock_;
    mutable std::mutex mutex_;
    std::string text_;
    std::vector<std::string> lines_;
    uint32_t color_ = 0xFFFFFF;
    uint64_t start_ = 0;
    uint64_t duration_ = kDefaultDurationMs;
    bool active_ = false;
    bool laidOut_ = false;
};
