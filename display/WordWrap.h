// Breaks colour-tagged text into lines by pixel width (with a TextFont or a font slot) or by
// visible characters. Tags never count in a measurement; "<>" forces a line break (unless
// switched off); a line fits when its measure is below the limit (unsigned: a negative limit lets
// everything fit). Over-wide words are cut to the longest prefix that fits; single-line mode cuts
// the text short with "...".
//
//   WordWrap wrap; wrap.AddText(text); wrap.WrapToWidth(300, font, false);
//   for (uint32_t i = 0; i < wrap.GetLineCount(); ++i) draw(wrap.GetLine(i));
//
// A WordWrap has no lock: make it as a local object.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PortableText.h"

class TextFont;

// One word of a split text; a break word has no characters and stands for a forced line break.
struct WrapWord {
    std::string text;
    bool isBreak = false;
};

// The words of the text: runs between white space, with "<>" as break words when parsed.
std::vector<WrapWord> SplitWords(std::string_view text, bool parseLineBreaks);

// Width in pixels of the whole text (tags included) in the font the slot holds.
double GetFontTextWidth(qyx::platform::HFONT* slot, qyx::platform::HDC dc, std::string_view text);
// Height in pixels of "X" in the font the slot holds.
double GetFontLineHeight(qyx::platform::HFONT* slot, qyx::platform::HDC dc);

// The measure of one wrap: text to width or length. The width of a text is the sum of the widths
// of the characters that show (tags read as `WrapParse` says), so an over-wide word is cut after
// measuring each of its characters once.
using WrapMeasure = std::function<uint32_t(std::string_view)>;
// How the measure reads a text: colour tags show nothing; every character shows; mixed text
// (display/TextFont.h, EncodeMixedText), whose marked characters show as they are.
enum class WrapParse { Tags, Literal, Mixed };
// The wrap itself over split words; `lines` receives the result.
void WrapWords(const std::vector<WrapWord>& words, int32_t limit, bool indent, bool singleLine,
               const WrapMeasure& measure, std::vector<std::string>& lines, WrapParse parse = WrapParse::Tags);

class WordWrap {
public:
    WordWrap() = default;

    // Appends the text, after one blank when there is already text; an empty text adds nothing.
    void AddText(std::string_view text);
    void SetParseLineBreaks(bool parse) { parseLineBreaks_ = parse; }
    void SetSingleLine(bool single) { singleLine_ = single; }
    // Literal text (from other players): tags count as the characters they are and "<>" breaks
    // nothing.
    void SetLiteral(bool literal) { literal_ = literal; }
    // Mixed text (display/TextFont.h, EncodeMixedText): marked characters count as the characters
    // they are, and a line never ends between a mark and its character.
    void SetMixed(bool mixed) { mixed_ = mixed; }

    // Wrap by pixel width in a font; with `indent`, lines after the first begin with two blanks
    // (not counted in the measure). Each replaces the lines of the previous wrap.
    void WrapToWidth(int32_t limit, const TextFont* font, bool indent);
    void WrapToWidthForFont(int32_t limit, qyx::platform::HFONT* slot, bool indent);
    void WrapToLength(int32_t limit, bool indent);

    // A copy of the line; "" past the last one.
    std::string GetLine(uint32_t index) const;
    uint32_t GetLineCount() const { return static_cast<uint32_t>(lines_.size()); }
    const std::vector<std::string>& GetLines() const { return lines_; }
    const std::string& GetSource() const { return source_; }

private:
    void Run(int32_t limit, bool indent, const WrapMeasure& measure);

    std::string source_;
    std::vector<std::string> lines_;
    bool parseLineBreaks_ = true;
    bool singleLine_ = false;
    bool literal_ = false;
    bool mixed_ = false;
};
