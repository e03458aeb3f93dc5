#include "platform/MessageBoxText.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qyx::platform {

namespace {

constexpr size_t kFewestLineChars = 20;

// Appends one line of the text, broken into lines of at most `maxChars`.
void WrapLine(std::string_view line, size_t maxChars, std::string& out) {
    size_t column = 0;  // characters on the output line so far
    size_t at = 0;
    while (at < line.size()) {
        const size_t space = line.find(' ', at);
        std::string_view word = line.substr(at, space == std::string_view::npos ? line.size() - at : space - at);
        at = space == std::string_view::npos ? line.size() : space + 1;
        // The word after the space that ends the line so far, or on a new line.
        if (column > 0 && column + 1 + word.size() > maxChars) {
            out.push_back('\n');
            column = 0;
        } else if (column > 0) {
            out.push_back(' ');
            ++column;
        }
        while (column + word.size() > maxChars) {
            // Longer than what is left of the line: cut, after a '/' where the piece has one.
            const size_t room = maxChars - column;
            size_t cut = word.substr(0, room).rfind('/');
            cut = cut == std::string_view::npos || cut == 0 ? room : cut + 1;
            out.append(word.substr(0, cut));
            out.push_back('\n');
            column = 0;
            word.remove_prefix(cut);
        }
        out.append(word);
        column += word.size();
    }
}

// Characters of a UTF-8 text (its bytes but the continuation bytes).
size_t Utf8Characters(std::string_view text) {
    size_t n = 0;
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// The shell words of a command, at the spaces outside single quotes and not escaped.
std::vector<std::string_view> ShellWords(std::string_view command) {
    std::vector<std::string_view> words;
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (quoted) {
            quoted = c != '\'';
        } else if (c == '\'') {
            quoted = true;
        } else if (c == '\\') {
            ++i;  // the escaped character, a space too, stays in the word
        } else if (c == ' ') {
            if (i > start) words.push_back(command.substr(start, i - start));
            start = i + 1;
        }
    }
    if (start < command.size()) words.push_back(command.substr(start));
    return words;
}

// Appends a word wider than a line, cut inside its quotes: the quote closed, a backslash ending
// the line, the quote opened again on the next, which the shell reads as the one word. A cut goes
// after the last '/' of the piece where it has one. `column` is the output line's width so far.
void AppendCutWord(std::string_view word, size_t maxChars, std::string& out, size_t& column) {
    // A character inside the quotes leaves room for the quote that closes them and for what ends
    // the line after it: a backslash, or a space and a backslash.
    constexpr size_t kLineEnd = 3;
    bool quoted = false;
    size_t piece = 0;       // where the word's piece on this line starts
    size_t afterSlash = 0;  // a cut after a '/' of this piece inside quotes (0: none)
    for (size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        const bool startsCharacter = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        if (quoted && startsCharacter && c != '\'' && column + 1 + kLineEnd > maxChars) {
            size_t cut = i;
            if (afterSlash > piece) cut = afterSlash;
            out.append(word.substr(piece, cut - piece));
            out.append("'\\\n'");
            piece = cut;
            afterSlash = 0;
            column = 1 + Utf8Characters(word.substr(cut, i - cut));
        }
        if (quoted) {
            quoted = c != '\'';
            if (c == '/') afterSlash = i + 1;
        } else if (c == '\'') {
            quoted = true;
        } else if (c == '\\' && i + 1 < word.size()) {
            ++i;  // the escaped character (the middle quote of '\'') is part of no quotes
            ++column;
        }
        if (startsCharacter) ++column;
    }
    out.append(word.substr(piece));
}

}  // namespace

std::string BreakCommand(std::string_view command, size_t maxChars) {
    if (Utf8Characters(command) <= maxChars) return std::string(command);
    constexpr std::string_view kGoesOn = " \\";
    std::string out;
    size_t column = 0;
    for (const std::string_view word : ShellWords(command)) {
        const size_t width = Utf8Characters(word);
        if (column > 0 && column + 1 + width + kGoesOn.size() > maxChars) {
            out.append(kGoesOn);
            out.push_back('\n');
            column = 0;
        } else if (column > 0) {
            out.push_back(' ');
            ++column;
        }
        if (column + width + kGoesOn.size() > maxChars) {
            AppendCutWord(word, maxChars, out, column);
        } else {
            out.append(word);
            column += width;
        }
    }
    return out;
}

size_t BoxLineChars(int usableWidth, float scale) {
    const float charWidth = kBoxCharWidth * (scale > 0.0f && std::isfinite(scale) ? scale : 1.0f);
    const float chars = static_cast<float>(std::max(usableWidth, 0)) * 3.0f / 4.0f / charWidth;
    return std::max(kFewestLineChars, static_cast<size_t>(chars));
}

std::string WrapBoxText(std::string_view text, size_t maxChars) {
    maxChars = std::max<size_t>(maxChars, 1);
    std::string out;
    out.reserve(text.size() + text.size() / maxChars + 1);
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        WrapLine(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), maxChars,
                 out);
        if (end == std::string_view::npos) break;
        out.push_back('\n');
        start = end + 1;
    }
    return out;
}

}  // namespace qyx::platform
