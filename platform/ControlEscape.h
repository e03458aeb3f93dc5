// Control characters in logged text, a word quoted for a POSIX shell, and whether a name may stand
// in a command the player is shown. Inline: the lowest areas, which do not link the platform
// library, write their logs and commands with them too.
#pragma once
#include <string>

#include "platform/CodePage.h"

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

// Whether the code page holds every character of the system's name (UTF-8), so that the name
// shown in a text names the same file.
inline bool ShowsInCodePage(const std::string& systemName) {
    return Cp1252ToUtf8(Utf8ToCp1252(systemName)) == systemName;
}

// What keeps a system name out of a command the player is shown to paste, or null when nothing
// does. The game's texts are in its code page and a name is shown there escaped or without the
// characters the code page lacks: a command with such a name would name another file.
inline const char* UnfitForCommand(const std::string& systemName) {
    if (HasControlCharacter(systemName)) return "holds a control character";
    if (!ShowsInCodePage(systemName)) return "holds a character the game's texts cannot show";
    return nullptr;
}

}  // namespace qyx::platform
