// Colour tags and word wrap on any bytes: the first two bytes choose the limit and the flags (the
// wrap's modes among them: literal, mixed), the rest is the text. Text arrives from the server
// (chat, announcements, names), so nothing in it may crash the parser, the wrap or the draw
// routines, and the results must keep their promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/ColorStack.h"
#include "display/ColorTags.h"
#include "display/TextDevice.h"
#include "display/TextFont.h"
#include "display/WordWrap.h"

namespace {

// Fixed-width measuring; drawing only checks that pieces lie inside the text.
class FuzzDevice : public TextDevice {
public:
    std::string_view text;
    HGDIOBJ SelectObject(HDC, HGDIOBJ) override { return nullptr; }
    COLORREF SetTextColor(HDC, COLORREF) override { return 0; }
    COLORREF SetBkColor(HDC, COLORREF) override { return 0; }
    int SetBkMode(HDC, int) override { return 0; }
    BOOL TextOut(HDC, int32_t, int32_t, const char* s, int32_t count) override {
        if (count <= 0 || size_t(count) > text.size()) abort();
        return 1;
    }
    BOOL GetTextExtentPoint32(HDC, const char*, int32_t count, SIZE* size) override {
        size->cx = 6 * count;
        size->cy = 12;
        return 1;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int32_t limit = int8_t(data[0]);
    const uint8_t flags = data[1];
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

    const std::string stripped = StripColorTags(text);
    if (stripped.size() > text.size()) abort();
    if (StripColorTags(stripped).size() > stripped.size()) abort();

    ColorTagScanner scan(text);
    for (size_t i = 0; i < text.size(); ++i) {
        size_t a = 0, b = 0;
        uint32_t ca = 0, cb = 0;
        const bool plain = ParseColorTag(text, i, &a, &ca);
        if (plain != scan.OpeningTagAt(i, &b, &cb) || (plain && (a != b || ca != cb))) abort();
        if (plain && (a < 4 || i + a > text.size())) abort();
    }

    WordWrap wrap;
    wrap.SetParseLineBreaks(flags & 1);
    wrap.SetSingleLine(flags & 2);
    wrap.SetLiteral(flags & 8);
    wrap.SetMixed(flags & 64);
    wrap.AddText(text);
    const bool indent = flags & 4;
    wrap.WrapToLength(limit, indent);
    if ((flags & 2) && !text.empty() && wrap.GetLineCount() > 1) abort();
    // Mixed text is wrapped for the sanitizers only: its widths are checked by the wrap's tests.
    for (const std::string& line : (flags & 64) ? std::vector<std::string>() : wrap.GetLines()) {
        std::string_view body = line;
        if (indent && body.substr(0, 2) == "  ") body.remove_prefix(2);
        const size_t measure = (flags & 8) ? body.size() : StripColorTags(body).size();
        // A line is shorter than the limit, or a one-character cut, or "..." alone.
        if (limit > 0 && measure >= uint32_t(limit) && body.size() > 1 && body != "...") abort();
    }

    FuzzDevice device;
    device.text = text;
    SetActiveTextDevice(&device);
    TextFont font;
    font.DrawColorText(nullptr, 0, 0, 0xFFFFFF, flags & 16 ? 0x0000FF : 0, text, flags & 32 ? 1 : 0);
    ColorStack colors(0x00FF00);
    font.DrawTaggedText(nullptr, 0, 0, colors, text, flags & 32 ? 1 : 0);
    font.DrawTaggedText(nullptr, 0, 12, colors, text, 0);
    font.DrawPlainText(nullptr, 0, 0, 0xFFFFFF, text, 0);
    SetActiveTextDevice(nullptr);
    return 0;
}
