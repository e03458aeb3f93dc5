// String helpers. Strings are byte strings in the game's code page; "letters" and "white space"
// mean ASCII only, so bytes above 0x7F pass through every helper untouched.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// printf-style formatting: measures first, then formats exactly; "" on a formatting error.
std::string FormatString(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* fmt, va_list args);
// The same, telling a formatting error (false, `out` emptied) from a text that is merely empty.
bool TryFormatStringV(std::string& out, const char* fmt, va_list args);

// Decimal text with `sep` before every group of three digits counted from the right, never in
// front of the first digit and never directly after the minus sign: (-1234567, ',') -> "-1,234,567".
// A separator of '\0' means none.
std::string FormatThousands(int32_t value, char sep);
std::string FormatThousandsU64(uint64_t value, char sep);
std::string FormatThousandsLong(int64_t value, char sep);

// The decimal digits '0'..'9' of the text, in order ("" when there are none).
std::string DigitsOnly(std::string_view text);

// True when `pattern` occurs in `text`, bytes compared case-sensitively, with blanks skipped on both
// sides while a match is compared ("Au revoir" is found in "xAu  revoir!" and in "Aurevoir!").
// A pattern longer than the text never matches; an empty pattern always does.
bool ContainsIgnoringSpaces(std::string_view pattern, std::string_view text);

// Substring test on ASCII-lower-cased copies; an empty part is always found.
bool ContainsNoCase(std::string_view text, std::string_view part);

// "\r\n" becomes one blank, then every remaining CR and LF becomes a blank.
std::string NewlinesToSpaces(std::string_view text);

// The text before / after the first `c`; the whole text when `c` does not occur.
std::string BeforeChar(std::string_view text, char c);
std::string AfterChar(std::string_view text, char c);

// Strips blanks, tabs, LF, CR, FF and VT from both ends, in place.
void Trim(std::string& text);
// True when the text is empty or holds only blanks (0x20); other white space counts as text.
bool IsBlank(std::string_view text);
// True when the text holds only blanks (the empty text included).
bool IsBlankRange(std::string_view text);

// Cuts the text at every `delim`: "a,,b" -> {"a", "", "b"}; "a,b," -> {"a", "b"}; "" -> {}.
std::vector<std::string> SplitString(std::string_view text, char delim);

// The decimal number at the start of the text: leading white space and one sign allowed, anything
// after the digits ignored. 0 when the text does not start with a number or the number does not
// fit in 32 bits.
int32_t ToInt(std::string_view text);

// A copy with the ASCII letters in lower case.
std::string ToLower(std::string_view text);

// True for a non-empty path naming an existing entry that is not a folder.
bool FileExists(const std::string& path);
