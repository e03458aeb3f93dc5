// The text of a system message box, laid out for the screen it is shown on: the system's box does
// not wrap a long line, and a line wider than the screen runs off its edge.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace qyx::platform {

// A box's text is laid out for this width per character (at a display scale of 1): more than
// the average of the fonts the system's boxes use (a 12-pixel sans serif, about 6 to 7 pixels),
// so that a line counted to fit does fit.
inline constexpr int kBoxCharWidth = 8;

// How many characters a line of a box may hold on a display whose usable area is `usableWidth`
// pixels wide at the content scale `scale`: the text takes at most three quarters of the width
// (the box adds its frame, margins and icon). Never fewer than 20.
size_t BoxLineChars(int usableWidth, float scale);

// `text` (one byte a character) with every line longer than `maxChars` broken at its spaces (a
// space where it breaks is dropped); a word longer than a line is cut, after its last '/' inside
// the line where it has one. Line breaks already there stay.
std::string WrapBoxText(std::string_view text, size_t maxChars);

// A shell command (UTF-8) laid out in lines of at most `maxChars` characters where it is longer:
// broken only at a space between two shell words (outside quotes), each broken line ending in
// a space and a backslash, so that the lines pasted into a shell are still the one command. A word
// longer than a line (a long path) is cut inside its quotes, after a '/' where it can be: the
// quote closed and a backslash at the line's end, the quote opened again on the next line.
std::string BreakCommand(std::string_view command, size_t maxChars);

}  // namespace qyx::platform
