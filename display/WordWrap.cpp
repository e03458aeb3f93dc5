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

// Whether a "[:" that opens no tag is left in the text: more text after it could close it and
// hide what lies between. Walks the text as StripColorTags does.
bool LeavesTagUnfinished(std::string_view text) {
    ColorTagScanner scan(text);
    int open = 0;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '[') {
            size_t length = 0;
            if (scan.OpeningTagAt(i, &length, nullptr)) {
                ++open;
                i += length;
                continue;
            }
            if (i + 1 < text.size() && text[i + 1] == ':') return true;
            if (open > 0 && scan.ClosingTagAt(i)) {
                --open;
                i += 3;
                continue;
            }
        }
        ++i;
    }
    return false;
}

// A line built word by word, its width kept as a running sum: a word joined after a blank adds
// the blank's width and its characters' widths (each character measured once), as long as
// neither can change how the other reads. A word whose markup could (a "[" read as markup, a mark
// left without its character) and a line that leaves a "[:" unfinished are measured with the line
// again, whole.
class GrowingLine {
public:
    GrowingLine(WrapParse parse, const WrapMeasure& measure) : parse_(parse), measure_(measure) {}

    const std::string& Text() const { return text_; }
    bool Empty() const { return text_.empty(); }

    // Makes `text` the line.
    void Assign(std::string_view text) {
        text_.assign(text);
        width_ = measure_(text_);
        closed_ = Closed(text_);
    }
    // Appends a blank and `word` when the line then measures below `limit`.
    bool JoinIfFits(std::string_view word, uint32_t limit) {
        uint64_t wordWidth = 0;
        if (closed_ && PlainWidth(word, wordWidth)) {
            const uint64_t width = width_ + Advance(' ') + wordWidth;
            if (width >= limit) return false;
            text_ += ' ';
            text_.append(word);
            width_ = width;
            return true;
        }
        std::string candidate = text_ + " " + std::string(word);
        const uint32_t width = measure_(candidate);
        if (width >= limit) return false;
        text_ = std::move(candidate);
        width_ = width;
        closed_ = Closed(text_);
        return true;
    }
    std::string Take() {
        std::string text = std::move(text_);
        text_.clear();
        return text;
    }

private:
    uint64_t Advance(unsigned char c) {
        if (!known_[c]) {
            const char one = static_cast<char>(c);
            advance_[c] = measure_(std::string_view(&one, 1));
            known_[c] = true;
        }
        return advance_[c];
    }
    // The width of a mark's character (a mark too shows as itself after a mark).
    uint64_t MarkedAdvance(unsigned char c) {
        if (c != static_cast<unsigned char>(kLiteralMark)) return Advance(c);
        if (!markKnown_) {
            const char two[2] = {kLiteralMark, kLiteralMark};
            markAdvance_ = measure_(std::string_view(two, 2));
            markKnown_ = true;
        }
        return markAdvance_;
    }
    // When the word reads alone as it does after a blank at the end of a closed line (no markup
    // in it, no mark left to take the next blank): true, with its width, the sum of the widths of
    // the characters it shows.
    bool PlainWidth(std::string_view word, uint64_t& width) {
        width = 0;
        if (parse_ != WrapParse::Literal && word.find('[') != std::string_view::npos) {
            if (parse_ == WrapParse::Tags) return false;
            // Mixed: a marked "[" is a character like any other.
            for (size_t i = 0; i < word.size(); ++i) {
                if (word[i] == kLiteralMark)
                    ++i;
                else if (word[i] == '[')
                    return false;
            }
        }
        const bool marks = parse_ == WrapParse::Mixed;
        for (size_t i = 0; i < word.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(word[i]);
            if (marks && c == static_cast<unsigned char>(kLiteralMark)) {
                if (++i == word.size()) return false;
                width += MarkedAdvance(static_cast<unsigned char>(word[i]));
            } else {
                width += Advance(c);
            }
        }
        return true;
    }
    // Nothing that follows a blank after the text changes how the text reads.
    bool Closed(std::string_view text) const {
        if (parse_ == WrapParse::Literal) return true;
        if (parse_ == WrapParse::Tags) return !LeavesTagUnfinished(text);
        size_t i = 0;
        while (i < text.size()) i += text[i] == kLiteralMark ? 2 : 1;
        if (i > text.size()) return false;  // ends with a mark that would take the blank
        // Only the tagged piece that ends the text goes on after the blank.
        const MixedText pieces = DecodeMixedText(text);
        return pieces.empty() || pieces.back().literal || !LeavesTagUnfinished(pieces.back().text);
    }

    WrapParse parse_;
    const WrapMeasure& measure_;
    std::string text_;
    uint64_t width_ = 0;
    bool closed_ = true;
    std::array<uint64_t, 256> advance_{};
    std::array<bool, 256> known_{};
    uint64_t markAdvance_ = 0;
    bool markKnown_ = false;
};

void WrapSingleLine(const std::vector<WrapWord>& words, uint32_t limit, WrapParse parse, const WrapMeasure& measure,
                    std::vector<std::string>& lines) {
    GrowingLine line(parse, measure);
    for (const WrapWord& w : words) {
        if (w.isBreak) break;
        if (line.Empty()) {
            if (measure(w.text) < limit) {
                line.Assign(w.text);
                continue;
            }
        } else if (line.JoinIfFits(w.text, limit)) {
            continue;
        }
        const std::string base = line.Empty() ? w.text : line.Take();
        PrefixWidths widths(base, parse, measure, 3, 3 * measure("."));
        const size_t keep = widths.LongestFitting(0, 0, limit);
        lines.push_back(base.substr(0, keep) + "...");
        return;
    }
    lines.push_back(line.Take());
}

void WrapMultiLine(const std::vector<WrapWord>& words, uint32_t limit, bool indent, WrapParse parse,
                   const WrapMeasure& measure, std::vector<std::string>& lines) {
    GrowingLine current(parse, measure);
    auto emit = [&](std::string text) {
        if (!lines.empty() && indent) text.insert(0, "  ");
        lines.push_back(std::move(text));
    };
    auto flush = [&]() {
        if (current.Empty()) return;
        emit(current.Take());
    };
    for (const WrapWord& w : words) {
        if (w.isBreak) {
            if (current.Empty())
                emit(std::string());
            else
                flush();
            continue;
        }
        std::string_view rest = w.text;
        std::optional<PrefixWidths> widths;  // made once a piece of the word stands alone
        while (!rest.empty()) {
            if (!current.Empty()) {
                if (current.JoinIfFits(rest, limit)) break;
                flush();
                continue;
            }
            // Alone on its line: the whole rest when it fits, else its longest fitting prefix, at
            // least one character.
            if (!widths) widths.emplace(w.text, parse, measure);
            const size_t keep = widths->LongestFitting(w.text.size() - rest.size(), 1, limit);
            if (widths->WholeFits()) {
                current.Assign(rest.substr(0, keep));
                break;
            }
            emit(std::string(rest.substr(0, keep)));
            rest.remove_prefix(keep);
        }
    }
    flush();
}

}  // namespace

std::vector<WrapWord> SplitWords(std::string_view text, bool parseLineBreaks) {
    std::vector<WrapWord> words;
    // Room for every word at once: a text of many short words would otherwise move them all
    // again each time the vector grows. Counted loosely: a "<>" may count as a word and a break.
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsWrapSpace(text[i])) continue;
        if (i == 0 || IsWrapSpace(text[i - 1])) ++count;
        if (parseLineBreaks && text[i] == '<' && i + 1 < text.size() && text[i + 1] == '>') count += 2;
    }
    words.reserve(count);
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
