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

// Each character's advance as the measure gives it, measured once: the sum over a text's
// characters is its measured width where nothing in it is read as markup.
class CharAdvances {
public:
    explicit CharAdvances(const WrapMeasure& measure) : measure_(measure) {}

    uint64_t Of(unsigned char c) {
        if (!known_[c]) {
            const char one = static_cast<char>(c);
            advance_[c] = measure_(std::string_view(&one, 1));
            known_[c] = true;
        }
        return advance_[c];
    }
    // A marked character of mixed text: shown as it is, even a mark (a mark too shows as itself
    // after a mark).
    uint64_t OfMarked(unsigned char c) {
        if (c != static_cast<unsigned char>(kLiteralMark)) return Of(c);
        if (!markKnown_) {
            const char two[2] = {kLiteralMark, kLiteralMark};
            markAdvance_ = measure_(std::string_view(two, 2));
            markKnown_ = true;
        }
        return markAdvance_;
    }

private:
    const WrapMeasure& measure_;
    std::array<uint64_t, 256> advance_{};
    std::array<bool, 256> known_{};
    uint64_t markAdvance_ = 0;
    bool markKnown_ = false;
};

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
        : text_(text), parse_(parse), extra_(extra), extraWidth_(extraWidth), advances_(measure) {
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
    uint64_t Advance(unsigned char c) { return advances_.Of(c); }
    uint64_t MarkedAdvance(unsigned char c) { return advances_.OfMarked(c); }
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
    uint32_t extra_;
    uint64_t extraWidth_;
    std::vector<size_t> closeAt_;
    CharAdvances advances_;
    size_t start_ = 0;
    size_t low_ = 0;
    uint64_t limit_ = 0;
    size_t best_ = 0;
    bool wholeFits_ = false;
};

// What a line shows, read from its start and kept as the line grows. A line only ever grows by a
// blank and a word, so the walk reads it as if a blank and more followed: a "[::]" at its end is a
// whole tag, a mark at its end waits for the blank it takes. Everything the walk decided stays so
// when the line grows, except that a ":]" in a later word closes the first "[:" the tagged piece at
// the end left unfinished (and hides all after it): only then is the line walked again, from there.
class LineWalk {
public:
    LineWalk(WrapParse parse, CharAdvances& advances) : parse_(parse), advances_(&advances) {}

    void Reset() {
        at_ = State{};
        unfinished_.reset();
        lastTagStart_ = lastTagEnd_ = 0;
    }
    // Whether a ":]" in `added` could change what the walk decided before it.
    bool ReopenedBy(std::string_view added) const { return unfinished_ && added.find(":]") != std::string_view::npos; }
    // Back to the first unfinished "[:" of the tagged piece at the end.
    void Rewind() {
        if (!unfinished_) return;
        at_ = *unfinished_;
        unfinished_.reset();
    }
    // Walks `text` (which starts with what was walked before) from where the last walk stopped.
    void Walk(std::string_view text);
    // The width of `text`, the walked text, as it shows alone: a "[::]" at its end is text.
    uint64_t AloneWidth(std::string_view text) const {
        if (lastTagEnd_ != text.size() || lastTagStart_ + 4 != text.size()) return at_.width;
        return at_.width + Advance('[') + 2 * Advance(':') + Advance(']');
    }

private:
    struct State {
        size_t pos = 0;
        uint64_t width = 0;    // what shows of the text before pos
        int open = 0;          // tags open in the tagged piece at pos
        bool literal = false;  // mixed text: the piece at pos is literal (a blank goes with it)
    };
    uint64_t Advance(unsigned char c) const { return advances_->Of(c); }

    WrapParse parse_;
    CharAdvances* advances_;
    State at_;
    std::optional<State> unfinished_;
    size_t lastTagStart_ = 0, lastTagEnd_ = 0;
};

void LineWalk::Walk(std::string_view text) {
    constexpr size_t npos = std::string_view::npos;
    const bool mixed = parse_ == WrapParse::Mixed;
    const size_t n = text.size();
    State s = at_;
    // The tagged piece at s.pos: where it ends (at a mark, or the end of the text, where more may
    // follow), and the first ":]" after a "[:" in it, searched once for a row of "[:".
    size_t pieceEnd = npos;
    bool openEnded = false;
    size_t searchedFrom = npos, close = npos;
    while (s.pos < n) {
        const size_t i = s.pos;
        const char c = text[i];
        if (parse_ == WrapParse::Literal) {
            s.width += Advance(static_cast<unsigned char>(c));
            ++s.pos;
            continue;
        }
        if (mixed && c == kLiteralMark) {
            if (i + 1 == n) break;  // it takes the blank that follows
            // A marked character: a literal piece, which ends the tagged one before it for good.
            s.literal = true;
            unfinished_.reset();
            pieceEnd = npos;
            s.width += advances_->OfMarked(static_cast<unsigned char>(text[i + 1]));
            s.pos += 2;
            continue;
        }
        if (s.literal && IsMixedBlank(c)) {
            s.width += Advance(static_cast<unsigned char>(c));
            ++s.pos;
            continue;
        }
        if (s.literal) {  // a tagged piece begins
            s.literal = false;
            s.open = 0;
        }
        if (pieceEnd == npos) {
            pieceEnd = mixed ? text.find(kLiteralMark, i) : npos;
            openEnded = pieceEnd == npos;
            if (openEnded) pieceEnd = n;
            searchedFrom = close = npos;
        }
        if (c == '[' && i + 1 < pieceEnd && text[i + 1] == ':' && (openEnded || pieceEnd - i > 4)) {
            const size_t from = i + 2;
            if (searchedFrom == npos || searchedFrom > from || (close != npos && close < from)) {
                searchedFrom = from;
                close = text.substr(0, pieceEnd).find(":]", from);
            }
            if (close != npos) {
                ++s.open;
                lastTagStart_ = i;
                s.pos = lastTagEnd_ = close + 2;
                continue;
            }
            if (openEnded && !unfinished_) unfinished_ = s;
        } else if (c == '[' && s.open > 0 && i + 2 < pieceEnd && text[i + 1] == '/' && text[i + 2] == ']') {
            --s.open;
            s.pos += 3;
            continue;
        }
        s.width += Advance(static_cast<unsigned char>(c));
        ++s.pos;
    }
    at_ = s;
}

// A line built word by word, its width kept as a running sum: a word joined after a blank is
// walked on from where the line's walk stopped, each character measured once. The width is the
// line's measure when it was made plus what the walk adds to it since.
class GrowingLine {
public:
    GrowingLine(WrapParse parse, const WrapMeasure& measure)
        : measure_(measure), advances_(measure), walk_(parse, advances_) {}

    const std::string& Text() const { return text_; }
    bool Empty() const { return text_.empty(); }

    // Makes `text` the line.
    void Assign(std::string_view text) {
        text_.assign(text);
        walk_.Reset();
        walk_.Walk(text_);
        measured_ = measure_(text_);
        walked_ = walk_.AloneWidth(text_);
    }
    // Appends a blank and `word` when the line then measures below `limit`.
    bool JoinIfFits(std::string_view word, uint32_t limit) {
        const size_t size = text_.size();
        const LineWalk before = walk_;
        text_ += ' ';
        text_.append(word);
        if (walk_.ReopenedBy(std::string_view(text_).substr(size))) walk_.Rewind();
        walk_.Walk(text_);
        const int64_t width = int64_t(measured_) + int64_t(walk_.AloneWidth(text_)) - int64_t(walked_);
        if (width < int64_t(limit)) return true;
        text_.resize(size);
        walk_ = before;
        return false;
    }
    std::string Take() {
        std::string text = std::move(text_);
        text_.clear();
        walk_.Reset();
        return text;
    }

private:
    const WrapMeasure& measure_;
    std::string text_;
    uint64_t measured_ = 0;  // the measure of the line when it was assigned
    uint64_t walked_ = 0;    // the walk's width of it then
    CharAdvances advances_;
    LineWalk walk_;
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
