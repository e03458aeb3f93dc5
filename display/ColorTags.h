// Inline colours of game text. "[:" colour ":]" opens a colour (a name such as red, or six
// hexadecimal digits RRGGBB with an optional '#'), "[/]" returns to the colour before it; tags
// nest. Unknown names, empty colour texts and malformed hexadecimal give white. A "[/]" with no
// tag open is ordinary text. Colours are COLORREF values (0x00BBGGRR).
//
// Text from other players must never be drawn through the tag routines: draw it with the literal
// forms (TextFont::DrawPlainText, TextLabel::kStyleLiteral, WordWrap::SetLiteral).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace colortags {
inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kBlack = 0x000000;
inline constexpr uint32_t kQuoteColor = 0xFFFFFF;  // quoted speech
inline constexpr uint32_t kBraceColor = 0x969696;  // text in braces
}  // namespace colortags

// The colour of a name (ASCII case ignored); white for a name not in the table.
uint32_t ColorFromName(std::string_view name);
// The colour of a text that IsHexColor accepts ("#RRGGBB" or "RRGGBB").
uint32_t ColorFromHex(std::string_view text);
bool IsHexColor(std::string_view text);
// ColorFromHex when IsHexColor, else ColorFromName.
uint32_t ParseColor(std::string_view text);

// Whether an opening tag starts at `pos`; when it does, its length in characters and its colour.
bool ParseColorTag(std::string_view text, size_t pos, size_t* length, uint32_t* color);
// Whether "[/]" starts at `pos`.
bool IsColorTagEnd(std::string_view text, size_t pos);

// A copy without the tags that match (opening tags, and closing tags while one is open).
std::string StripColorTags(std::string_view text);
// The text unchanged when `keep`, else StripColorTags of it.
std::string FilterColorTags(std::string_view text, bool keep);

// Recognises opening tags while walking a text forwards: each position is answered like
// ParseColorTag, but the search for the closing ":]" is shared between positions, so a walk over
// a text full of unfinished "[:" stays linear.
class ColorTagScanner {
public:
    explicit ColorTagScanner(std::string_view text) : text_(text) {}
    // Positions must not decrease from one call to the next.
    bool OpeningTagAt(size_t pos, size_t* length, uint32_t* color);
    bool ClosingTagAt(size_t pos) const { return IsColorTagEnd(text_, pos); }

private:
    std::string_view text_;
    size_t searchedFrom_ = std::string_view::npos;  // where the cached search started
    size_t close_ = std::string_view::npos;         // the first ":]" at or after it (npos: none)
};
