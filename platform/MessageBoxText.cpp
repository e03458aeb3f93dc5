#include "platform/MessageBoxText.h"

#include <algorithm>
#include <cmath>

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

}  // namespace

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
