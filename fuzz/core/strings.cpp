// Fuzzes the text parsers of the string helpers: ToInt and SplitString, with invariants checked on
// every input. The first byte picks the delimiter; the rest is the text.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/StringUtils.h"

namespace {
// ToInt's contract, computed independently with strtoll on a NUL-terminated copy.
int32_t ReferenceToInt(const std::string& text) {
    const char* p = text.c_str();
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    const char* digits = (*p == '+' || *p == '-') ? p + 1 : p;
    if (*digits < '0' || *digits > '9') return 0;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(p, &end, 10);
    if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return 0;
    return static_cast<int32_t>(v);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char delim = static_cast<char>(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    // ToInt never reads past the view and agrees with the reference up to the first NUL.
    const int32_t value = ToInt(text);
    const std::string cstr(text.substr(0, text.find('\0')));
    if (value != ToInt(std::string_view(cstr.c_str())) || value != ReferenceToInt(cstr)) std::abort();

    // The pieces joined with the delimiter give the text back, less one trailing delimiter.
    const auto pieces = SplitString(text, delim);
    std::string joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i) joined += delim;
        joined += pieces[i];
        if (pieces[i].find(delim) != std::string::npos) std::abort();
    }
    std::string_view expected = text;
    if (!expected.empty() && expected.back() == delim) expected.remove_suffix(1);
    if (joined != expected) std::abort();
    if (text.empty() != pieces.empty()) std::abort();

    // Thousands formatting keeps the digits of the number.
    const std::string grouped = FormatThousands(value, ',');
    const std::string plain = std::to_string(value);
    if (DigitsOnly(grouped) != DigitsOnly(plain)) std::abort();
    return 0;
}
