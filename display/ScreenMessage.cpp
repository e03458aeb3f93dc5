#include "display/ScreenMessage.h"

#include "core/StringUtils.h"
#include "display/ColorTags.h"
#include "display/TextFont.h"

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
}  // namespace

ScreenMessage::ScreenMessage(const IClock& clock) : clock_(clock) {}

ScreenMessage& ScreenMessage::Instance() {
    static ScreenMessage message;
    return message;
}

void ScreenMessage::Show(std::string_view text, uint32_t color, uint64_t durationMs) {
    std::string trimmed(text);
    Trim(trimmed);
    std::lock_guard<std::mutex> lock(mutex_);
    text_ = std::move(trimmed);
    color_ = color;
    start_ = clock_.NowMs64();
    duration_ = durationMs;
    active_ = true;
    laidOut_ = false;
    lines_.clear();
}

void ScreenMessage::ClearLocked() {
    text_.clear();
    lines_.clear();
    active_ = false;
    laidOut_ = false;
    start_ = 0;
}

bool ScreenMessage::IsActiveLocked() {
    const uint64_t now = clock_.NowMs64();
    if (active_ && now - start_ < duration_) return true;
    ClearLocked();
    return false;
}

bool ScreenMessage::IsActive() {
    std::lock_guard<std::mutex> lock(mutex_);
    return IsActiveLocked();
}

std::vector<std::string> ScreenMessage::WrapText(qyx::platform::HDC dc, std::string_view paragraph, int32_t maxWidth,
                                                 const TextFont& font) {
    std::vector<std::string> lines;
    if (paragraph.empty()) {
        lines.emplace_back();
        return lines;
    }
    std::string line;
    size_t i = 0;
    while (i < paragraph.size()) {
        while (i < paragraph.size() && IsSpace(paragraph[i])) ++i;
        const size_t start = i;
        while (i < paragraph.size() && !IsSpace(paragraph[i])) ++i;
        if (i == start) break;
        const std::string_view word = paragraph.substr(start, i - start);
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (font.GetTextWidth(dc, StripColorTags(candidate)) > maxWidth) {
            if (line.empty()) {
                line = std::move(candidate);
            } else {
                lines.push_back(std::move(line));
                line.assign(word);
            }
        } else {
            line = std::move(candidate);
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

void ScreenMessage::LayoutLocked(qyx::platform::HDC dc, int32_t maxWidth, const TextFont& font) {
    lines_.clear();
    size_t start = 0;
    while (true) {
        const size_t cut = text_.find("<>", start);
        const std::string_view paragraph =
            std::string_view(text_).substr(start, cut == std::string::npos ? std::string::npos : cut - start);
        for (std::string& line : WrapText(dc, paragraph, maxWidth, font)) {
            Trim(line);
            lines_.push_back(std::move(line));
        }
        if (cut == std::string::npos) break;
        start = cut + 2;
    }
    laidOut_ = true;
}

void ScreenMessage::Draw(qyx::platform::HDC dc, int32_t viewWidth, int32_t viewHeight, const TextFont* longTextFont,
                         const TextFont* normalFont) {
    if (!dc || !longTextFont || !normalFont) return;
    std::vector<std::string> lines;
    uint32_t color = 0;
    const TextFont* font = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!IsActiveLocked()) return;
        font = text_.size() > kLongTextLength ? longTextFont : normalFont;
        if (!laidOut_) LayoutLocked(dc, int32_t(int64_t(viewWidth) * kWidthPercent / 100), *font);
        lines = lines_;
        color = color_;
    }
    if (lines.empty()) return;
    const TextFont& drawFont = *font;
    const int32_t h = drawFont.GetLineHeight(dc);
    const int32_t n = int32_t(lines.size());
    const int32_t top = int32_t((int64_t(viewHeight) - int64_t(n) * h) / 4);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t w = drawFont.GetTextWidth(dc, StripColorTags(lines[size_t(i)]));
        drawFont.DrawColorText(dc, (viewWidth - w) / 2, top + i * h, color, color, lines[size_t(i)], 0);
    }
}

std::string ScreenMessage::GetText() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return text_;
}
std::vector<std::string> ScreenMessage::GetLines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}
bool ScreenMessage::IsLaidOut() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return laidOut_;
}
