#include "display/WordWrap.h"

#include <cmath>

#include "display/ColorTags.h"
#include "display/TextDevice.h"
#include "display/TextFont.h"

using namespace qyx::platform;

namespace {

bool IsWrapSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Widths of tag-free text grow with every character (they are sums of advances), so the longest
// fitting prefix of such a text can be searched by halving; a text with a '[' may hold tags whose
// removal makes a longer prefix narrower, so it is walked down one character at a time.
bool MayHoldTags(std::string_view text) { return text.find('[') != std::string_view::npos; }

// The longest k in [low, size] for which fits(k) holds, else `low` when none does: the answer of
// a walk down from `size` that stops at the first fitting length or at `low`.
template <typename Fits>
size_t LongestFitting(std::string_view text, size_t low, const Fits& fits) {
    if (MayHoldTags(text)) {
        size_t k = text.size();
        while (k > low && !fits(k)) --k;
        return k;
    }
    if (fits(text.size())) return text.size();
    size_t good = low, bad = text.size();  // fits(bad) is false; fits(good) is true or good == low
    while (bad - good > 1) {
        const size_t mid = good + (bad - good) / 2;
        if (fits(mid))
            good = mid;
        else
            bad = mid;
    }
    return good;
}

void WrapSingleLine(const std::vector<WrapWord>& words, uint32_t limit, const WrapMeasure& measure,
                    std::vector<std::string>& lines) {
    auto fits = [&](std::string_view s) { return measure(s) < limit; };
    std::string line;
    for (const WrapWord& w : words) {
        if (w.isBreak) break;
        std::string candidate = line.empty() ? w.text : line + " " + w.text;
        if (fits(candidate)) {
            line = std::move(candidate);
            continue;
        }
        const std::string base = line.empty() ? w.text : line;
        std::string trial;
        const size_t keep = LongestFitting(base, 0, [&](size_t k) {
            trial.assign(base, 0, k);
            trial += "...";
            return fits(trial);
        });
        lines.push_back(base.substr(0, keep) + "...");
        return;
    }
    lines.push_back(line);
}

void WrapMultiLine(const std::vector<WrapWord>& words, uint32_t limit, bool indent, const WrapMeasure& measure,
                   std::vector<std::string>& lines) {
    auto fits = [&](std::string_view s) { return measure(s) < limit; };
    std::string current;
    auto emit = [&](std::string text) {
        if (!lines.empty() && indent) text.insert(0, "  ");
        lines.push_back(std::move(text));
    };
    auto flush = [&]() {
        if (current.empty()) return;
        emit(std::move(current));
        current.clear();
    };
    for (const WrapWord& w : words) {
        if (w.isBreak) {
            if (current.empty())
                emit(std::string());
            else
                flush();
            continue;
        }
        std::string_view rest = w.text;
        while (!rest.empty()) {
            std::string candidate = current.empty() ? std::string(rest) : current + " " + std::string(rest);
            if (fits(candidate)) {
                current = std::move(candidate);
                break;
            }
            if (!current.empty()) {
                flush();
                continue;
            }
            // The rest alone is too wide: its longest fitting prefix, at least one character.
            const size_t keep = LongestFitting(rest, 1, [&](size_t k) { return fits(rest.substr(0, k)); });
            current.assign(rest.substr(0, keep));
            rest.remove_prefix(keep);
            flush();
        }
    }
    flush();
}

}  // namespace

std::vector<WrapWord> SplitWords(std::string_view text, bool parseLineBreaks) {
    std::vector<WrapWord> words;
    std::string word;
    auto end = [&]() {
        if (!word.empty()) words.push_back({std::move(word), false});
        word.clear();
    };
    for (size_t i = 0; i < text.size();) {
        if (parseLineBreaks && text[i] == '<' && i + 1 < text.size() && text[i + 1] == '>') {
            end();
            words.push_back({std::string(), true});
            i += 2;
            continue;
        }
        if (IsWrapSpace(text[i]))
            end();
        else
            word.push_back(text[i]);
        ++i;
    }
    end();
    return words;
}

double GetFontTextWidth(HFONT* slot, HDC dc, std::string_view text) {
    TextDevice& device = ActiveTextDevice();
    HGDIOBJ previous = device.SelectObject(dc, slot ? *slot : nullptr);
    SIZE size{0, 0};
    if (!device.GetTextExtentPoint32(dc, text.data(), int32_t(text.size()), &size)) size.cx = 0;
    if (previous) device.SelectObject(dc, previous);
    return double(size.cx);
}

double GetFontLineHeight(HFONT* slot, HDC dc) {
    TextDevice& device = ActiveTextDevice();
    HGDIOBJ previous = device.SelectObject(dc, slot ? *slot : nullptr);
    SIZE size{0, 0};
    if (!device.GetTextExtentPoint32(dc, "X", 1, &size)) size.cy = 0;
    if (previous) device.SelectObject(dc, previous);
    return double(size.cy);
}

void WrapWords(const std::vector<WrapWord>& words, int32_t limit, bool indent, bool singleLine,
               const WrapMeasure& measure, std::vector<std::string>& lines) {
    lines.clear();
    if (singleLine)
        WrapSingleLine(words, uint32_t(limit), measure, lines);
    else
        WrapMultiLine(words, uint32_t(limit), indent, measure, lines);
}

void WrapWordsWithTextFont(const std::vector<WrapWord>& words, int32_t limit, bool indent, bool singleLine,
                           const TextFont& font, HDC dc, std::vector<std::string>& lines) {
    WrapWords(
        words, limit, indent, singleLine,
        [&](std::string_view s) { return uint32_t(font.GetTextWidth(dc, StripColorTags(s))); }, lines);
}

void WrapWordsForFont(const std::vector<WrapWord>& words, int32_t limit, bool indent, bool singleLine, HFONT* slot,
                      HDC dc, std::vector<std::string>& lines) {
    WrapWords(
        words, limit, indent, singleLine,
        [&](std::string_view s) { return uint32_t(int64_t(GetFontTextWidth(slot, dc, StripColorTags(s)))); }, lines);
}

void WrapWordsByLength(const std::vector<WrapWord>& words, int32_t limit, bool indent, bool singleLine,
                       std::vector<std::string>& lines) {
    WrapWords(
        words, limit, indent, singleLine, [](std::string_view s) { return uint32_t(StripColorTags(s).size()); }, lines);
}

void WordWrap::AddText(std::string_view text) {
    if (text.empty()) return;
    if (!source_.empty()) source_ += ' ';
    source_.append(text);
}

void WordWrap::Run(int32_t limit, bool indent, const WrapMeasure& measure) {
    lines_.clear();
    if (source_.empty()) return;
    const std::vector<WrapWord> words = SplitWords(source_, parseLineBreaks_ && !literal_);
    if (mixed_) {
        WrapWords(
            words, limit, indent, singleLine_, [&measure](std::string_view s) { return measure(VisibleMixedText(s)); },
            lines_);
        // An over-wide word cut right after a mark: the mark goes on with its character.
        for (size_t i = 0; i + 1 < lines_.size(); ++i) {
            std::string& line = lines_[i];
            size_t marks = 0;
            while (marks < line.size() && line[line.size() - 1 - marks] == kLiteralMark) ++marks;
            if (marks % 2 == 0) continue;
            line.pop_back();
            lines_[i + 1].insert(lines_[i + 1].begin(), kLiteralMark);
        }
    } else {
        WrapWords(words, limit, indent, singleLine_, measure, lines_);
    }
    // No words at all (only white space) gives no lines in either mode.
    if (words.empty()) lines_.clear();
}

void WordWrap::WrapToWidth(int32_t limit, const TextFont* font, bool indent) {
    HDC dc = GetMeasureDC();
    if (!font) {
        lines_.clear();
        return;
    }
    Run(limit, indent, [&](std::string_view s) {
        return uint32_t(literal_ || mixed_ ? font->GetTextWidth(dc, s) : font->GetTextWidth(dc, StripColorTags(s)));
    });
}

void WordWrap::WrapToWidthForFont(int32_t limit, HFONT* slot, bool indent) {
    HDC dc = GetMeasureDC();
    Run(limit, indent, [&](std::string_view s) {
        return uint32_t(int64_t(literal_ || mixed_ ? GetFontTextWidth(slot, dc, s)
                                                   : GetFontTextWidth(slot, dc, StripColorTags(s))));
    });
}

void WordWrap::WrapToLength(int32_t limit, bool indent) {
    Run(limit, indent,
        [&](std::string_view s) { return uint32_t(literal_ || mixed_ ? s.size() : StripColorTags(s).size()); });
}

std::string WordWrap::GetLine(uint32_t index) const { return index < lines_.size() ? lines_[index] : std::string(); }
