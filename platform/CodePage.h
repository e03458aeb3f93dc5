// Conversions between the game's single-byte text (Windows-1252) and UTF-8, and the control
// character of a key pressed with Ctrl. Inline: the start-up services read the language file
// through them without linking the platform layer.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace qyx::platform {

// Byte by byte: ASCII stays, 0xA0-0xFF are U+00A0-U+00FF, 0x80-0x9F the code page's characters;
// the five undefined bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) are dropped.
inline std::string Cp1252ToUtf8(std::string_view text);

// Decodes UTF-8 (malformed sequences become U+FFFD and the offending byte starts the next
// character) and keeps what the code page can show; every other character is dropped.
inline std::string Utf8ToCp1252(std::string_view text);

// The Unicode character of one code-page byte, or 0 for the five undefined bytes.
inline uint32_t Cp1252ToCodePoint(unsigned char byte);

// Whether a text read from a file is UTF-8 rather than the code page: it holds at least one
// well-formed multi-byte sequence and nothing that breaks the UTF-8 shape (plain ASCII reads the
// same either way and answers false).
inline bool HoldsUtf8(std::string_view text);

// Backspace (8), Tab (9), Enter (13) and Escape (27) answer themselves; with Ctrl (bit 2) and
// without Alt (bit 4) the keys 'A'-'Z' answer 1-26; everything else 0.
inline int KeyToControlChar(int key, int modifiers);

// ---- Definitions ----
namespace codepage_detail {

// Characters of the bytes 0x80-0x9F; 0 where the code page defines none.
inline constexpr uint16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

inline void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

inline int CodePointToCp1252(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] != 0 && kHigh[i] == cp) return 0x80 + i;
    return -1;
}

}  // namespace codepage_detail

inline uint32_t Cp1252ToCodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return codepage_detail::kHigh[byte - 0x80];
    return byte;
}

inline std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (unsigned char b : text) {
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            continue;
        }
        const uint32_t cp = Cp1252ToCodePoint(b);
        if (cp != 0) codepage_detail::AppendUtf8(out, cp);
    }
    return out;
}

inline std::string Utf8ToCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        uint32_t cp;
        int more;
        uint32_t minimum;
        if (lead < 0x80) {
            cp = lead;
            more = 0;
            minimum = 0;
        } else if (lead >= 0xC0 && lead <= 0xDF) {
            cp = lead & 0x1F;
            more = 1;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            cp = lead & 0x0F;
            more = 2;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF7) {
            cp = lead & 0x07;
            more = 3;
            minimum = 0x10000;
        } else {
            ++i;  // a stray continuation byte or an invalid lead: U+FFFD, which is dropped
            continue;
        }
        ++i;
        bool bad = false;
        for (int k = 0; k < more; ++k) {
            if (i >= n) {
                bad = true;
                break;
            }
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (c < 0x80 || c > 0xBF) {  // read again as the start of the next character
                bad = true;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
            ++i;
        }
        if (bad || cp < minimum || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) continue;
        const int byte = codepage_detail::CodePointToCp1252(cp);
        if (byte >= 0) out.push_back(static_cast<char>(byte));
    }
    return out;
}

inline bool HoldsUtf8(std::string_view text) {
    bool multi = false;
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const uint8_t b = static_cast<uint8_t>(text[i]);
        size_t extra;
        if (b < 0x80)
            extra = 0;
        else if ((b >> 5) == 6)
            extra = 1;
        else if ((b >> 4) == 14)
            extra = 2;
        else if ((b >> 3) == 30)
            extra = 3;
        else
            return false;
        if (extra > 0) {
            if (i + extra >= n) return false;
            for (size_t k = 1; k <= extra; ++k)
                if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) return false;
            multi = true;
        }
        i += extra + 1;
    }
    return multi;
}

inline int KeyToControlChar(int key, int modifiers) {
    if (key == 8 || key == 9 || key == 13 || key == 27) return key;
    if ((modifiers & 2) && !(modifiers & 4) && key >= 'A' && key <= 'Z') return key - 'A' + 1;
    return 0;
}

}  // namespace qyx::platform
