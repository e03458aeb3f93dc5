// String helpers. Strings are byte strings in the game's code page.
#pragma once
#include <cstdarg>
#include <string>

// printf-style formatting: measures first, then formats exactly; "" on a formatting error.
std::string FormatString(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* fmt, va_list args);
