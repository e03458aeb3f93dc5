#include "display/ColorTags.h"

#include <array>
#include <utility>

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    const char* name;
    uint32_t color;
};

const std::array<NamedColor, 9>& NameTable() {
    static const std::array<NamedColor, 9> table{{{"white", 0xFFFFFF},
                                                  {"black", 0x000000},
                                                  {"red", 0x0000FF},
                                                  {"green", 0x00FF00},
                                                  {"blue", 0xFF0000},
                                                  {"yellow", 0x00FFFF},
                                                  {"orange", 0x00A5FF},
                                                  {"purple", 0x800080},
                                                  {"gray", 0x808080}}};
    return table;
}

// The opening tag whose colour text runs from `pos` + 2 up to the ":]" at `close`.
bool TagFromClose(std::string_view text, size_t pos, size_t close, size_t* length, uint32_t* color) {
    if (close == std::string_view::npos) return false;
    if (length) *length = close + 2 - pos;
    if (color) *color = ParseColor(text.substr(pos + 2, close - (pos + 2)));
    return true;
}

bool OpensTag(std::string_view text, size_t pos) {
    return pos < text.size() && text.size() - pos > 4 && text[pos] == '[' && text[pos + 1] == ':';
}

}  // namespace

uint32_t ColorFromName(std::string_view name) {
    for (const NamedColor& row : NameTable()) {
        std::string_view n(row.name);
        if (n.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < n.size() && same; ++i) same = LowerAscii(name[i]) == n[i];
        if (same) return row.color;
    }
    return colortags::kWhite;
}

bool IsHexColor(std::string_view text) {
    if (!text.empty() && text[0] == '#') text.remove_prefix(1);
    if (text.size() != 6) return false;
    for (char c : text)
        if (HexDigit(c) < 0) return false;
    return true;
}

uint32_t ColorFromHex(std::string_view text) {
    if (!text.empty() && text[0] == '#') text.remove_prefix(1);
    uint32_t rgb = 0;
    for (char c : text) {
        const int d = HexDigit(c);
        if (d < 0) break;
        rgb = (rgb << 4) | uint32_t(d);
    }
    rgb &= 0xFFFFFF;
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

uint32_t ParseColor(std::string_view text) { return IsHexColor(text) ? ColorFromHex(text) : ColorFromName(text); }

bool ParseColorTag(std::string_view text, size_t pos, size_t* length, uint32_t* color) {
    if (!OpensTag(text, pos)) return false;
    return TagFromClose(text, pos, text.find(":]", pos + 2), length, color);
}

bool IsColorTagEnd(std::string_view text, size_t pos) {
    return pos < text.size() && text.size() - pos > 2 && text[pos] == '[' && text[pos + 1] == '/' &&
           text[pos + 2] == ']';
}

bool ColorTagScanner::OpeningTagAt(size_t pos, size_t* length, uint32_t* color) {
    if (!OpensTag(text_, pos)) return false;
    const size_t from = pos + 2;
    // A search that started at or before `from` and found its ":]" at or after `from` found the
    // first one after `from` too; one that found nothing rules out everything after it.
    const bool cached = searchedFrom_ != std::string_view::npos && searchedFrom_ <= from &&
                        (close_ == std::string_view::npos || close_ >= from);
    if (!cached) {
        searchedFrom_ = from;
        close_ = text_.find(":]", from);
    }
    return TagFromClose(text_, pos, close_, length, color);
}

std::string StripColorTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    ColorTagScanner scan(text);
    int open = 0;
    size_t i = 0;
    while (i < text.size()) {
        size_t length = 0;
        if (text[i] == '[') {
            if (scan.OpeningTagAt(i, &length, nullptr)) {
                ++open;
                i += length;
                continue;
            }
            if (open > 0 && scan.ClosingTagAt(i)) {
                --open;
                i += 3;
                continue;
            }
        }
        out.push_back(text[i]);
        ++i;
    }
    return out;
}

std::string FilterColorTags(std::string_view text, bool keep) {
    return keep ? std::string(text) : StripColorTags(text);
}
