#include "display/TextFont.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "display/ColorTags.h"
#include "display/SystemFonts.h"
#include "display/TextDevice.h"

namespace {

// Draws the pieces of one tagged line left to right.
struct PieceWriter {
    TextDevice& device;
    qyx::platform::HDC dc;
    int32_t x;
    int32_t y;
    int32_t advance = 0;
    const TextFont& font;
    int32_t (*measure)(const TextFont&, qyx::platform::HDC, std::string_view);

    void Draw(std::string_view piece, uint32_t color) {
        if (piece.empty()) return;
        device.SetTextColor(dc, color);
        device.TextOut(dc, x + advance, y, piece.data(), int32_t(piece.size()));
        advance += measure(font, dc, piece);
    }
};

std::atomic<FontList*> g_fontList{nullptr};

}  // namespace

TextFont::TextFont() = default;

TextFont::~TextFont() {
    if (!borrowed_) DeleteFontHandle(handle_);
}

void TextFont::BorrowHandle(qyx::platform::HFONT handle) {
    if (!borrowed_) DeleteFontHandle(handle_);
    handle_ = handle;
    borrowed_ = true;
}

void TextFont::SetLogFont(const qyx::platform::LOGFONTA& logfont) { logfont_ = logfont; }

void TextFont::CreateFromFace(const char* face, int32_t width, int32_t height, int32_t weight) {
    qyx::platform::LOGFONTA lf{};
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face ? face : "");
    lf.lfWidth = width;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    SetLogFont(lf);
    CreateFontHandle();
}

void TextFont::Scale(double factor) {
    logfont_.lfWidth = static_cast<int32_t>(std::trunc(logfont_.lfWidth * factor));
    logfont_.lfHeight = static_cast<int32_t>(std::trunc(logfont_.lfHeight * factor));
}

void TextFont::SetSize(int32_t width, int32_t height, int32_t weight) {
    if (width == 0) {
        // A description without a height cannot be scaled; it takes the height as given.
        if (logfont_.lfHeight != 0)
            Scale(double(height) / double(logfont_.lfHeight));
        else
            logfont_.lfHeight = height;
    } else if (height == 0) {
        if (logfont_.lfWidth != 0)
            Scale(double(width) / double(logfont_.lfWidth));
        else
            logfont_.lfWidth = width;
    } else {
        logfont_.lfHeight = height;
        logfont_.lfWidth = width;
    }
    logfont_.lfWeight = weight;
}

void TextFont::CreateFontHandle() {
    if (handle_) return;
    logfont_.lfQuality = qyx::platform::ANTIALIASED_QUALITY;
    handle_ = PortableCreateFontIndirect(&logfont_);
}

int32_t TextFont::MeasureSelected(qyx::platform::HDC dc, std::string_view text) const {
    qyx::platform::SIZE size{0, 0};
    if (!ActiveTextDevice().GetTextExtentPoint32(dc, text.data(), int32_t(text.size()), &size)) return 0;
    return size.cx;
}

int32_t TextFont::GetTextWidth(qyx::platform::HDC dc, std::string_view text) const {
    TextDevice& device = ActiveTextDevice();
    qyx::platform::HGDIOBJ previous = device.SelectObject(dc, handle_);
    qyx::platform::SIZE size{0, 0};
    if (!device.GetTextExtentPoint32(dc, text.data(), int32_t(text.size()), &size)) size.cx = 0;
    if (previous) device.SelectObject(dc, previous);
    return size.cx;
}

int32_t TextFont::GetLineHeight(qyx::platform::HDC dc) const {
    TextDevice& device = ActiveTextDevice();
    qyx::platform::HGDIOBJ previous = device.SelectObject(dc, handle_);
    qyx::platform::SIZE size{0, 0};
    if (!device.GetTextExtentPoint32(dc, "X", 1, &size)) size.cy = 0;
    if (previous) device.SelectObject(dc, previous);
    return size.cy;
}

void TextFont::Prepare(qyx::platform::HDC dc) const {
    TextDevice& device = ActiveTextDevice();
    device.SelectObject(dc, handle_);
    device.SetBkMode(dc, qyx::platform::TRANSPARENT);
}

namespace {

// The walk the tagged draws share: the text is cut at each opening tag, at each closing tag while
// `rules` has one open, and at each quote mark and brace; the text before a cut is drawn in
// `rules.current`, then `rules` takes the cut (Open, Close, Mark). A template, so the rules stay
// inline in the loop.
template <class Rules>
void WalkColorTags(std::string_view text, PieceWriter& out, Rules& rules) {
    ColorTagScanner scan(text);
    size_t pieceStart = 0, i = 0;
    while (i < text.size()) {
        const char c = text[i];
        size_t length = 0;
        uint32_t tagColor = 0;
        if (c == '[' && scan.OpeningTagAt(i, &length, &tagColor)) {
            out.Draw(text.substr(pieceStart, i - pieceStart), rules.current);
            rules.Open(tagColor);
            i += length;
            pieceStart = i;
            continue;
        }
        if (c == '[' && rules.CanClose() && scan.ClosingTagAt(i)) {
            out.Draw(text.substr(pieceStart, i - pieceStart), rules.current);
            rules.Close();
            i += 3;
            pieceStart = i;
            continue;
        }
        if (c == '"' || c == '{' || c == '}') {
            out.Draw(text.substr(pieceStart, i - pieceStart), rules.current);
            rules.Mark(c);
            ++i;
            pieceStart = i;
            continue;
        }
        ++i;
    }
    out.Draw(text.substr(pieceStart), rules.current);
}

// The rules hold their stacks by reference: the stacks' growth takes their address, and the rules
// (with `current`) stay free of it, so the loop can keep `current` in a register.

// DrawColorText's colours: tags nest on a stack of their own that ends with the call; quote marks
// and braces toggle between their colour and the base colour.
struct OwnColorRules {
    uint32_t base;
    uint32_t current;
    std::vector<uint32_t>& saved;

    void Open(uint32_t color) {
        saved.push_back(current);
        current = color;
    }
    bool CanClose() const { return !saved.empty(); }
    void Close() {
        current = saved.back();
        saved.pop_back();
    }
    void Mark(char c) {
        const uint32_t mark = c == '"' ? colortags::kQuoteColor : colortags::kBraceColor;
        current = (current == mark || current == colortags::kBlack) ? base : mark;
    }
};

// DrawTaggedText's colours: on the caller's stack, which keeps what the line leaves open. A
// closing tag closes only a tag this line opened, back to the depth before it.
struct SharedColorRules {
    ColorStack& colors;
    uint32_t current;
    std::vector<size_t>& depths;

    void Open(uint32_t color) {
        depths.push_back(colors.Depth());
        colors.Push(color);
        current = color;
    }
    bool CanClose() const { return !depths.empty(); }
    void Close() {
        colors.TruncateTo(depths.back());
        depths.pop_back();
        current = colors.Top();
    }
    void Mark(char c) {
        using colortags::kBraceColor, colortags::kQuoteColor;
        if (c == '"') {
            if (current == kQuoteColor) {
                colors.Pop();
                current = colors.Top();
            } else {
                colors.Push(kQuoteColor);
                current = kQuoteColor;
            }
        } else if (c == '{') {
            colors.Push(kBraceColor);
            current = kBraceColor;
        } else if (current == kBraceColor) {
            colors.Pop();
            current = colors.Top();
        }
    }
};

}  // namespace

int TextFont::DrawColorText(qyx::platform::HDC dc, int32_t x, int32_t y, uint32_t base, uint32_t start,
                            std::string_view text, uint32_t flags) const {
    if (flags & kCenter) x -= GetTextWidth(dc, StripColorTags(text)) / 2;
    Prepare(dc);
    PieceWriter out{
        ActiveTextDevice(), dc, x, y, 0, *this, [](const TextFont& f, qyx::platform::HDC d, std::string_view s) {
            return f.MeasureSelected(d, s);
        }};
    std::vector<uint32_t> saved;
    OwnColorRules rules{base, start != 0 ? start : base, saved};
    WalkColorTags(text, out, rules);
    return 0;
}

int TextFont::DrawTaggedText(qyx::platform::HDC dc, int32_t x, int32_t y, ColorStack& colors, std::string_view text,
                             uint32_t flags) const {
    if (flags & kCenter) x -= GetTextWidth(dc, StripColorTags(text)) / 2;
    Prepare(dc);
    DrawTaggedFrom(dc, x, y, colors, text);
    return 0;
}

int32_t TextFont::DrawTaggedFrom(qyx::platform::HDC dc, int32_t x, int32_t y, ColorStack& colors,
                                 std::string_view text) const {
    PieceWriter out{
        ActiveTextDevice(), dc, x, y, 0, *this, [](const TextFont& f, qyx::platform::HDC d, std::string_view s) {
            return f.MeasureSelected(d, s);
        }};
    std::vector<size_t> depths;
    SharedColorRules rules{colors, colors.Top(), depths};
    WalkColorTags(text, out, rules);
    return out.advance;
}

int TextFont::DrawPlainText(qyx::platform::HDC dc, int32_t x, int32_t y, uint32_t color, std::string_view text,
                            uint32_t flags) const {
    if (flags & kCenter) x -= GetTextWidth(dc, text) / 2;
    Prepare(dc);
    if (text.empty()) return 0;
    TextDevice& device = ActiveTextDevice();
    device.SetTextColor(dc, color);
    device.TextOut(dc, x, y, text.data(), int32_t(text.size()));
    return 0;
}

int32_t TextFont::DrawMixedText(qyx::platform::HDC dc, int32_t x, int32_t y, ColorStack& colors,
                                const MixedText& pieces) const {
    Prepare(dc);
    TextDevice& device = ActiveTextDevice();
    int32_t advance = 0;
    for (const TextPiece& piece : pieces) {
        if (!piece.literal) {
            advance += DrawTaggedFrom(dc, x + advance, y, colors, piece.text);
            continue;
        }
        if (piece.text.empty()) continue;
        device.SetTextColor(dc, colors.Top());
        device.TextOut(dc, x + advance, y, piece.text.data(), int32_t(piece.text.size()));
        advance += MeasureSelected(dc, piece.text);
    }
    return advance;
}

std::string JoinPieces(const MixedText& pieces) {
    std::string out;
    for (const TextPiece& piece : pieces) out += piece.text;
    return out;
}

namespace {
// Blanks are never markup and stay bare, so that words split at them as in any text.
bool IsBlankChar(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
}  // namespace

std::string EncodeMixedText(const MixedText& pieces) {
    std::string out;
    for (const TextPiece& piece : pieces)
        for (char c : piece.text) {
            if (!piece.literal) {
                if (c != kLiteralMark) out += c;
                continue;
            }
            if (!IsBlankChar(c)) out += kLiteralMark;
            out += c;
        }
    return out;
}

MixedText DecodeMixedText(std::string_view encoded) {
    MixedText out;
    auto put = [&out](char c, bool literal) {
        if (out.empty() || out.back().literal != literal) out.push_back({std::string(), literal});
        out.back().text += c;
    };
    for (size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != kLiteralMark) {
            // A blank goes with the piece it stands in.
            put(encoded[i], IsBlankChar(encoded[i]) && !out.empty() && out.back().literal);
            continue;
        }
        if (i + 1 < encoded.size()) put(encoded[++i], true);
    }
    return out;
}

std::string VisibleMixedText(std::string_view encoded) {
    std::string out;
    for (const TextPiece& piece : DecodeMixedText(encoded))
        out += piece.literal ? piece.text : StripColorTags(piece.text);
    return out;
}

std::string DrawnMixedText(std::string_view encoded) {
    std::string out;
    for (const TextPiece& piece : DecodeMixedText(encoded)) {
        if (piece.literal) {
            out += piece.text;
            continue;
        }
        // The tagged walk's cut points: never drawn.
        for (char c : StripColorTags(piece.text))
            if (c != '"' && c != '{' && c != '}') out += c;
    }
    return out;
}

bool HasLiteralPiece(const MixedText& pieces) {
    for (const TextPiece& piece : pieces)
        if (piece.literal) return true;
    return false;
}

void DeleteFontHandle(qyx::platform::HFONT& handle) {
    if (handle) qyx::platform::PortableDeleteObject(handle);
    handle = nullptr;
}

FontList::~FontList() {
    Lock();
    Reset();
    while (MoveNext()) delete GetObject();
    RemoveAll();
    Unlock();
}

int FontList::EnumFontsProc(const qyx::platform::LOGFONTA* logfont, const void*, uint32_t, intptr_t param) {
    auto* list = reinterpret_cast<FontList*>(param);
    if (!list) list = GetFontList();
    if (!list || !logfont) return 1;
    auto* entry = new FontEntry;
    entry->logfont = *logfont;
    entry->faceName.assign(logfont->lfFaceName, strnlen(logfont->lfFaceName, sizeof logfont->lfFaceName));
    list->AddToTail(entry);
    return 1;
}

void FontList::EnumerateFonts() { EnumSystemFonts(nullptr, nullptr, &FontList::EnumFontsProc, intptr_t(this)); }

const FontEntry* FontList::Find(const char* faceName) {
    const FontEntry* found = nullptr;
    Lock();
    Reset();
    while (MoveNext()) {
        const FontEntry* e = GetObject();
        if (e && e->faceName == faceName) {
            found = e;
            break;
        }
    }
    Unlock();
    return found;
}

TextFont* FontList::CreateTextFont(const char* faceName) {
    auto* font = new TextFont;
    const FontEntry* e = faceName ? Find(faceName) : nullptr;
    if (!e) e = Find("System");
    if (e) font->SetLogFont(e->logfont);
    return font;
}

FontList* GetFontList() { return g_fontList.load(std::memory_order_acquire); }
void SetFontList(FontList* list) { g_fontList.store(list, std::memory_order_release); }
