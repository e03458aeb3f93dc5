// Control characters in logged text, and a word quoted for a POSIX shell. Inline: the lowest areas,
// which do not link the platform library, write their logs and commands with them too.
#pragma once
#include <string>

namespace qyx::platform {

// True when `text` holds a control character (a byte below 32, or 127).
inline bool HasControlCharacter(const std::string& text) {
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127) return true;
    }
    return false;
}

// `text` with each control character (a byte below 32, or 127) written as "\xNN" (two lower-case
// hex digits): a name that holds a line break stays on its one line.
inline std::string EscapeControlCharacters(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 32 && u != 127) {
            out.push_back(c);
            continue;
        }
        static constexpr char kDigits[] = "0123456789abcdef";
        out += "\\x";
        out.push_back(kDigits[u >> 4]);
        out.push_back(kDigits[u & 15]);
    }
    return out;
}

// `word` as one word for a POSIX shell: in single quotes, each `'` written as `'\''`, so that
// nothing in it ($(...), `...`, ;) runs.
inline std::string ShellWord(const std::string& word) {
    std::string out = "'";
    for (const char c : word) {
        if (c == '\'')
            out += "'\\''";
        else
            out.push_back(c);
    }
    return out + "'";
}

}  // namespace qyx::platform
