#include "display/WordWrap.h"

#include <array>
#include <cmath>
#include <optional>

#include "display/ColorTags.h"
#include "display/TextDevice.h"
#include "display/TextFont.h"

using namespace qyx::platform;

namespace {

bool IsWrapSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsMixedBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The widths of every prefix of a text, as the measure gives them, from each character measured
// once: a measured width is the sum of the advances of the characters that show. A tag shows
// nothing once it is whole in the prefix, and its characters show while it is cut short, so the
// width of a longer prefix may be smaller; the cut is the longest prefix that fits, found in one
// pass over the text that stops where the characters before the current tag fill the limit.
class PrefixWidths {
public:
    // `extra` characters of `extraWidth` (no '[', ':' or ']' among them) follow every prefix.
    PrefixWidths(std::string_view text, WrapParse parse, const WrapMeasure& measure, uint32_t extra = 0,
                 uint64_t extraWidth = 0)
        : text_(text), parse_(parse), measure_(measure), extra_(extra), extraWidth_(extraWidth) {
        if (parse_ == WrapParse::Literal || text_.find('[') == std::string_view::npos) return;
        // closeAt_[i]: the first ":]" at i or later (npos when none).
        closeAt_.assign(text_.size() + 1, std::string_view::npos);
        for (size_t i = text_.size(); i-- > 0;)
            closeAt_[i] = (text_[i] == ':' && i + 1 < text_.size() && text_[i + 1] == ']') ? i : closeAt_[i + 1];
    }

    // Of the text from `start` on (read as a text of its own): the longest k in (low, size - start]
    // whose prefix of k characters measures below `limit`, else `low`.
    size_t LongestFitting(size_t start, size_t low, uint32_t limit) {
        start_ = start;
        low_ = low;
        limit_ = limit;
        best_ = low;
        wholeFits_ = false;
        Scan();
        return best_;
    }
    // Whether the whole rest of the text fitted, in the last LongestFitting.
    bool WholeFits() const { return wholeFits_; }

private:
    uint64_t Advance(unsigned char c) {
        if (!known_[c]) {
            const char one = static_cast<char>(c);
            advance_[c] = measure_(std::string_view(&one, 1));
            known_[c] = true;
        }
        return advance_[c];
    }
    // A marked character of mixed text: shown as it is, even a mark.
    uint64_t MarkedAdvance(unsigned char c) {
        if (c != static_cast<unsigned char>(kLiteralMark)) return Advance(c);
        if (!markKnown_) {
            const char two[2] = {kLiteralMark, kLiteralMark};
            markAdvance_ = measure_(std::string_view(two, 2));
            markKnown_ = true;
        }
        return markAdvance_;
    }
    // The prefix of length k measures `width` (the extra characters not counted yet).
    void Visit(size_t end, uint64_t width) {
        if (width + extraWidth_ >= limit_) return;
        if (end - start_ > low_) best_ = end - start_;
        if (end == text_.size()) wholeFits_ = true;
    }
    // True when no longer prefix can fit: what shows before the current tag is already too wide.
    bool Full(uint64_t committed) const { return committed + extraWidth_ >= limit_; }

    void Scan() {
        const size_t n = text_.size();
        uint64_t committed = 0;
        size_t i = start_;
        while (i < n) {
            if (Full(committed)) return;
            if (parse_ == WrapParse::Literal) {
                committed += Advance(static_cast<unsigned char>(text_[i]));
                Visit(++i, committed);
                continue;
            }
            if (parse_ == WrapParse::Mixed && text_[i] == kLiteralMark) {
                // A mark cut off from its character shows nothing; the character shows as it is,
                // and so do the blanks right after it.
                Visit(i + 1, committed);
                if (i + 1 >= n) return;
                committed += MarkedAdvance(static_cast<unsigned char>(text_[i + 1]));
                i += 2;
                Visit(i, committed);
                while (i < n && IsMixedBlank(text_[i])) {
                    if (Full(committed)) return;
                    committed += Advance(static_cast<unsigned char>(text_[i]));
                    Visit(++i, committed);
                }
                continue;
            }
            size_t end = n;
            if (parse_ == WrapParse::Mixed) {
                end = text_.find(kLiteralMark, i);
                if (end == std::string_view::npos) end = n;
            }
            if (!ScanRun(i, end, committed)) return;
            i = end;
        }
    }

    // One run of text whose tags are read together, [a, b). False once nothing longer can fit.
    bool ScanRun(size_t a, size_t b, uint64_t& committed) {
        int open = 0;
        size_t i = a;
        // With characters after every prefix, a "[::]" that ends the run is a whole tag at its end:
        // the last four characters are walked even past the limit.
        const bool tagAtEnd = extra_ > 0 && b - a >= 4 && text_.substr(b - 4, 4) == "[::]";
        while (i < b) {
            if (Full(committed) && !(tagAtEnd && i >= b - 4)) return false;
            const char c = text_[i];
            if (c == '[' && i + 1 < b && text_[i + 1] == ':' && b - i > 4) {
                const size_t close = closeAt_.empty() ? std::string_view::npos : closeAt_[i + 2];
                if (close != std::string_view::npos && close + 2 <= b) {
                    const size_t e = close + 2;
                    // Cut short, the tag's characters show, less any "[/]" that closes an earlier
                    // tag; the whole tag shows nothing (a four-character one only when more follows).
                    uint64_t tail = committed;
                    int tailOpen = open;
                    for (size_t j = i; j < e; ++j) {
                        if (text_[j] == ']' && j >= i + 2 && text_[j - 2] == '[' && text_[j - 1] == '/' &&
                            tailOpen > 0) {
                            tail -= Advance('[') + Advance('/');
                            --tailOpen;
                        } else {
                            tail += Advance(static_cast<unsigned char>(text_[j]));
                        }
                        if (j + 1 < e) Visit(j + 1, tail);
                    }
                    const bool wholeAtEnd = e + extra_ - i > 4;
                    Visit(e, wholeAtEnd ? committed : tail);
                    ++open;
                    i = e;
                    continue;
                }
            }
            if (c == '[' && open > 0 && b - i > 2 && text_[i + 1] == '/' && text_[i + 2] == ']') {
                Visit(i + 1, committed + Advance('['));
                Visit(i + 2, committed + Advance('[') + Advance('/'));
                Visit(i + 3, committed);
                --open;
                i += 3;
                continue;
            }
            committed += Advance(static_cast<unsigned char>(c));
            ++i;
            // A four-character tag that ends the run is whole only with more after it.
            if (tagAtEnd && i == b) {
                const uint64_t shown = Advance('[') + 2 * Advance(':') + Advance(']');
                Visit(i, committed - shown);
            } else {
                Visit(i, committed);
            }
        }
        return true;
    }

    std::string_view text_;
    WrapParse parse_;
    const WrapMeasure& measure_;
    uint32_t extra_;
    uint64_t extraWidth_;
    std::vector<size_t> closeAt_;
    std::array<uint64_t, 256> advance_{};
    std::array<bool, 256> known_{};
    uint64_t markAdvance_ = 0;
    bool markKnown_ = false;
    size_t start_ = 0;
    size_t low_ = 0;
    uint64_t limit_ = 0;
    size_t best_ = 0;
    bool wholeFits_ = false;
};

void WrapSingleLine(const std::vector<WrapWord>& words, uint32_t limit, WrapParse parse, const WrapMeasure& measure,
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
        PrefixWidths widths(base, parse, measure, 3, 3 * measure("."));
        const size_t keep = widths.LongestFitting(0, 0, limit);
        lines.push_back(base.substr(0, keep) + "...");
        return;
    }
    lines.push_back(line);
}

void WrapMultiLine(const std::vector<WrapWord>& words, uint32_t limit, bool indent, WrapParse parse,
                   const WrapMeasure& measure, std::vector<std::string>& lines) {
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
        std::optional<PrefixWidths> widths;  // made once a piece of the word stands alone
        while (!rest.empty()) {
            if (!current.empty()) {
                std::string candidate = current + " " + std::string(rest);
                if (fits(candidate)) {
                    current = std::move(candidate);
                    break;
                }
                flush();
                continue;
            }
            // Alone on its line: the whole rest when it fits, else its longest fitting prefix, at
            // least one character.
            if (!widths) widths.emplace(w.text, parse, measure);
            const size_t keep = widths->LongestFitting(w.text.size() - rest.size(), 1, limit);
            current.assign(rest.substr(0, keep));
            if (widths->WholeFits()) break;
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
               const WrapMeasure& measure, std::vector<std::string>& lines, WrapParse parse) {
    lines.clear();
    if (singleLine)
        WrapSingleLine(words, uint32_t(limit), parse, measure, lines);
    else
        WrapMultiLine(words, uint32_t(limit), indent, parse, measure, lines);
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
            lines_, WrapParse::Mixed);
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
        WrapWords(words, limit, indent, singleLine_, measure, lines_, literal_ ? WrapParse::Literal : WrapParse::Tags);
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
