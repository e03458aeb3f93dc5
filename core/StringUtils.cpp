#include "core/StringUtils.h"

#include <cstdio>

std::string FormatStringV(const char* fmt, va_list args) {
    if (!fmt) return {};
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, fmt, measure);
    va_end(measure);
    if (length < 0) return {};
    std::string out(static_cast<size_t>(length), '\0');
    va_list write;
    va_copy(write, args);
    const int written = std::vsnprintf(out.data(), out.size() + 1, fmt, write);
    va_end(write);
    if (written != length) return {};
    return out;
}

std::string FormatString(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string out = FormatStringV(fmt, args);
    va_end(args);
    return out;
}
