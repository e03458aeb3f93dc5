#include "sprites/TextLabel.h"

#include <algorithm>
#include <cmath>

#include "core/Global.h"
#include "core/StringUtils.h"
#include "display/ColorTags.h"
#include "display/IDirectXDraw.h"
#include "display/TextDevice.h"
#include "display/TextFont.h"
#include "display/WordWrap.h"
#include "sprites/BasicSprite.h"

namespace {

constexpr int32_t kMaxSurfaceSide = 0xFFFF;

bool TextLabelDisplayReady() {
    const IDirectXDraw* d = GetDirectXDraw();
    return d && d->IsInitialised();
}

// The colour key of transparent labels: half of green and red, from the back buffer's masks.
uint16_t TransparentKey() {
    uint16_t g = 0x07E0, r = 0xF800;
    if (const IDirectXDraw* d = GetDirectXDraw(); d && d->IsInitialised() && d->greenMask && d->redMask) {
        g = d->greenMask;
        r = d->redMask;
    }
    return uint16_t(((g >> 1) & g) + ((r >> 1) & r));
}

}  // namespace

const std::string& GetMoreTextMarker() {
    static const std::string marker = FormatString("\"%c\"", char(0xFE));
    return marker;
}

TextLabel::TextLabel(HFONT* fontSlot) : slot_(fontSlot), wrapWidth_(Global::GetInstance().GetViewWidth()) {}

TextLabel::~TextLabel() { surface_.FreeSurface(); }

int32_t TextLabel::Width(HDC dc, std::string_view text) const {
    if (Mixed()) {
        // A line with a player's text is drawn without the game's marks (DrawMixedText).
        const std::string shown =
            HasLiteralPiece(DecodeMixedText(text)) ? DrawnMixedText(text) : VisibleMixedText(text);
        return int32_t(std::trunc(GetFontTextWidth(slot_, dc, shown)));
    }
    return int32_t(std::trunc(GetFontTextWidth(slot_, dc, text)));
}

void TextLabel::Store(std::string_view text, int32_t wrapWidth, int32_t lineSpacing, bool opaque, bool parseLineBreaks,
                      bool indent, bool singleLine) {
    singleLine_ = singleLine;
    wrapWidth_ = wrapWidth;
    lineSpacing_ = lineSpacing;
    opaque_ = opaque;
    indent_ = indent;
    parseLineBreaks_ = parseLineBreaks;
    text_.assign(text);
}

void TextLabel::SetText(std::string_view text, uint32_t color, int32_t wrapWidth, int32_t lineSpacing, bool opaque,
                        bool parseLineBreaks, bool indent, bool singleLine) {
    if (IsBlank(text) || (text == text_ && color == colors_.Top())) {
        if (text.empty()) {
            text_.clear();
            return;
        }
        if (outlineChanged_) {
            outlineChanged_ = false;
            Render();
        }
        text_.assign(text);
        return;
    }
    needsRendering_ = false;
    lastUse_ = BasicSprite::Now();
    outlineChanged_ = false;  // this rendering carries the outline as it is now
    colors_.Clear();
    colors_.Push(color);
    Store(text, wrapWidth, lineSpacing, opaque, parseLineBreaks, indent, singleLine);
    Render();
}

void TextLabel::SetTextWithColorState(std::string_view text, const ColorStack& colors, int32_t wrapWidth,
                                      int32_t lineSpacing, bool opaque, bool parseLineBreaks, bool indent,
                                      bool singleLine) {
    if (IsBlank(text) || (text == text_ && colors.GetBase() == colors_.GetBase())) {
        if (text.empty()) {
            text_.clear();
            return;
        }
        if (outlineChanged_) {
            outlineChanged_ = false;
            Render();
        }
        text_.assign(text);
        return;
    }
    needsRendering_ = false;
    lastUse_ = BasicSprite::Now();
    outlineChanged_ = false;
    colors_ = colors;
    Store(text, wrapWidth, lineSpacing, opaque, parseLineBreaks, indent, singleLine);
    Render();
}

void TextLabel::SetTextKeepStyle(std::string_view text) {
    SetText(text, colors_.Top(), wrapWidth_, lineSpacing_, opaque_, true, false, false);
}

void TextLabel::SetWrapWidth(int32_t width, int32_t lineSpacing) {
    needsRendering_ = false;
    lastUse_ = BasicSprite::Now();
    wrapWidth_ = width;
    if (lineSpacing != -1) lineSpacing_ = lineSpacing;
    if (!IsBlank(text_)) Render();
}

void TextLabel::SetColor(uint32_t color) {
    if (color == colors_.Top()) return;
    colors_.Clear();
    colors_.Push(color);
}

void TextLabel::SetColorState(const ColorStack& colors) { colors_ = colors; }

void TextLabel::SetLineWindow(uint32_t maxLines, int32_t firstLine) {
    maxLines_ = maxLines;
    firstLine_ = firstLine;
}

void TextLabel::SetOutline(uint8_t width) {
    if (!outline_) outlineChanged_ = true;
    outline_ = true;
    outlineWidth_ = width;
}

void TextLabel::ClearOutline() {
    if (outline_) outlineChanged_ = true;
    outline_ = false;
}

void TextLabel::FreeSurface() {
    needsRendering_ = true;
    surface_.FreeSurface();
}

void TextLabel::ExpireIfUnused() {
    if (!needsRendering_ && BasicSprite::Now() - lastUse_ > kExpiryMs) FreeSurface();
}

void TextLabel::NoteRenderingFont() {
    renderedFont_ = slot_ ? *slot_ : nullptr;
    renderedWithoutDisplay_ = !TextLabelDisplayReady();
}

bool TextLabel::RenderedWithoutFontOrDisplay() const {
    if (text_.empty()) return false;  // no picture to be out of date
    if (slot_ && *slot_ != renderedFont_) return true;
    return renderedWithoutDisplay_ && TextLabelDisplayReady();
}

bool TextLabel::NeedsRendering() const { return needsRendering_ || RenderedWithoutFontOrDisplay(); }

bool TextLabel::MakeSurface(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) {
        surface_.FreeSurface();
        return false;
    }
    surface_.Create(uint16_t(width), uint16_t(height), opaque_ ? 0 : 1, opaque_ ? 0 : TransparentKey(), 0, 0, 0, 0);
    return surface_.GetSurface() != nullptr;
}

void TextLabel::RenderUnwrapped() {
    needsRendering_ = false;
    NoteRenderingFont();
    HDC measure = GetMeasureDC();
    const int32_t h = int32_t(std::trunc(GetFontLineHeight(slot_, measure)));
    const int32_t w = Width(measure, text_);
    surface_.FreeSurface();
    if (!MakeSurface(w, h)) return;
    HDC dc = nullptr;
    if (surface_.GetDC(&dc) != DD_OK) return;
    DrawTaggedLine(dc, text_, 0, 0, colors_, false, false);
    surface_.ReleaseDC(dc);
}

void TextLabel::Render() {
    if (wrapWidth_ == 0) {
        RenderUnwrapped();
        return;
    }
    needsRendering_ = false;
    NoteRenderingFont();
    const std::string& marker = GetMoreTextMarker();

    WordWrap wrap;
    wrap.SetParseLineBreaks(parseLineBreaks_);
    wrap.SetSingleLine(singleLine_);
    wrap.SetLiteral(Literal());
    wrap.SetMixed(Mixed());
    wrap.AddText(text_);
    wrap.WrapToWidthForFont(wrapWidth_, slot_, indent_);

    HDC measure = GetMeasureDC();
    const int32_t h = int32_t(std::trunc(GetFontLineHeight(slot_, measure)));
    int64_t W = Width(measure, wrap.GetLine(0));
    const int64_t n = wrap.GetLineCount();
    const int64_t f = firstLine_;
    int64_t e = n;
    if (f >= n) {
        FreeSurface();
        text_.clear();
        return;
    }
    bool cut = false;
    if (uint64_t(n - f) > maxLines_) {
        e = f + int64_t(maxLines_);
        cut = true;
    }
    for (int64_t i = f; i < e; ++i) W = std::max<int64_t>(W, Width(measure, wrap.GetLine(uint32_t(i))));
    shownLineEnd_ = uint16_t(e);
    lineEnd_ = int32_t(e);
    const int64_t step = int64_t(h) + lineSpacing_;
    int64_t H = step * (e - f);
    if (outline_) {
        W += outlineWidth_;
        H += outlineWidth_;
        if (cut) W += Width(measure, marker);
    }
    surface_.FreeSurface();
    if (W < 0) W = int64_t(wrapWidth_) + 50;
    if (W > kMaxSurfaceSide || H > kMaxSurfaceSide || !MakeSurface(int32_t(W), int32_t(H))) return;

    HDC dc = nullptr;
    if (surface_.GetDC(&dc) != DD_OK) return;
    for (int64_t i = f; i < e; ++i) {
        std::string line = wrap.GetLine(uint32_t(i));
        const int32_t y0 = int32_t((i - f) * step);
        if (!outline_) {
            DrawTaggedLine(dc, line, 0, y0, colors_, false, false);
            continue;
        }
        const int32_t lineWidth = Width(measure, line);
        const int32_t x0 = centered_ ? int32_t(std::trunc(double(W) / 2.0 - double(lineWidth) / 2.0)) : 0;
        const bool marked = cut && i == e - 1;
        // Literal text keeps its characters; the marker after it still shows as a marker.
        if (marked && !Literal()) line += Mixed() ? EncodeMixedText({{marker, false}}) : marker;
        auto pass = [&](int32_t x, int32_t y, ColorStack& colors, bool fixed, bool forceTransparent) {
            DrawTaggedLine(dc, line, x, y, colors, fixed, forceTransparent);
            if (marked && Literal()) {
                const uint32_t style = style_;
                style_ = 0;
                DrawTaggedLine(dc, marker, x + lineWidth, y, colors, fixed, forceTransparent);
                style_ = style;
            }
        };
        const int32_t w = outlineWidth_;
        if (w <= 1) {
            ColorStack black(0x000000);
            for (int32_t j = -w; j <= w; ++j)
                for (int32_t k = -w; k <= w; ++k)
                    if (j != 0 || k != 0) pass(x0 + w + j, y0 + w + k, black, true, false);
            pass(x0 + w, y0 + w, colors_, false, false);
        } else {
            ColorStack black(0x000000);
            pass(x0, y0, black, true, false);
            ColorStack freshBlack(0x000000);
            pass(x0 + 2, y0 + 2, freshBlack, true, true);
            pass(x0 + 1, y0 + 1, colors_, false, true);
        }
    }
    surface_.ReleaseDC(dc);
}

void TextLabel::DrawTaggedLine(HDC dc, std::string_view text, int32_t x, int32_t y, ColorStack& colors, bool fixedColor,
                               bool forceTransparent) {
    using namespace colortags;
    TextDevice& device = ActiveTextDevice();
    device.SelectObject(dc, slot_ ? *slot_ : nullptr);
    if (forceTransparent || !opaque_) {
        device.SetBkMode(dc, qyx::platform::TRANSPARENT);
    } else {
        device.SetBkMode(dc, qyx::platform::OPAQUE);
        device.SetBkColor(dc, 0x000000);
    }
    uint32_t current = colors.Top();
    device.SetTextColor(dc, current);
    auto drawPiece = [&](std::string_view piece, uint32_t color) {
        if (piece.empty()) return;
        device.SetTextColor(dc, color);
        device.TextOut(dc, x, y, piece.data(), int32_t(piece.size()));
        x += Width(dc, piece);
    };
    if (Literal()) {
        drawPiece(text, current);
        return;
    }
    if (Mixed()) {
        const MixedText pieces = DecodeMixedText(text);
        if (HasLiteralPiece(pieces)) {
            if (fixedColor) {  // an outline pass: in the one colour, the characters the coloured pass draws
                drawPiece(DrawnMixedText(text), current);
                return;
            }
            TextFont font;
            font.BorrowHandle(slot_ ? *slot_ : nullptr);
            font.DrawMixedText(dc, x, y, colors, pieces);
            return;
        }
        // Only the game's own text, which carries no marks: the tagged walk below.
    }
    const bool marks = !PlainMarks();
    ColorTagScanner scan(text);
    int open = 0;
    size_t pieceStart = 0;
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const uint32_t pieceColor = current;
        const char c = text[i];
        size_t step = 1, length = 0;
        uint32_t tagColor = 0;
        bool ended = true;
        if (c == '[' && scan.OpeningTagAt(i, &length, &tagColor)) {
            step = length;
            ++open;
            if (!fixedColor) {
                colors.Push(tagColor);
                current = tagColor;
            }
        } else if (c == '"' && marks) {
            if (!fixedColor) {
                if (current == kWhite)
                    colors.Pop();
                else
                    colors.Push(kWhite);
                current = colors.Top();
            }
        } else if (c == '[' && open > 0 && scan.ClosingTagAt(i)) {
            step = 3;
            --open;
            if (!fixedColor) {
                colors.Pop();
                current = colors.Top();
            }
        } else if (c == '{' && marks) {
            if (!fixedColor) {
                colors.Push(kBraceColor);
                current = kBraceColor;
            }
        } else if (c == '}' && marks) {
            if (!fixedColor) {
                colors.Pop();
                current = colors.Top();
            }
        } else {
            ended = false;
        }
        if (ended || i == n - 1) {
            const size_t end = ended ? i : n;
            drawPiece(text.substr(pieceStart, end - pieceStart), pieceColor);
            pieceStart = i + step;
        }
        i += step;
    }
}

void TextLabel::Draw(int32_t x, int32_t y, const RECT* clip) {
    if (text_.empty()) return;
    // A picture made before its font or the display existed is no guide to the label's size.
    if (!needsRendering_ && RenderedWithoutFontOrDisplay()) Render();
    RECT area = clip ? *clip : RECT{0, 0, Global::GetInstance().GetViewWidth(), Global::GetInstance().GetViewHeight()};
    const int64_t w = surface_.GetWidth(), h = surface_.GetHeight();
    if (x > area.right || y > area.bottom || int64_t(x) + w < area.left || int64_t(y) + h < area.top) return;
    if (needsRendering_) Render();
    lastUse_ = BasicSprite::Now();
    IDirectXDraw* display = GetDirectXDraw();
    DDrawSurface* target = display ? display->GetBackBuffer() : nullptr;
    if (!surface_.GetSurface() || !target) return;
    surface_.Draw(x, y, &area, nullptr, target);
}

int32_t TextLabel::GetHeight() {
    if (NeedsRendering()) Render();
    return surface_.GetHeight();
}

int32_t TextLabel::GetLineHeight() const { return int32_t(std::trunc(GetFontLineHeight(slot_, GetMeasureDC()))); }

int32_t TextLabel::GetTextWidth(std::string_view text) {
    if (text.empty()) {
        if (NeedsRendering()) Render();
        return surface_.GetWidth();
    }
    HDC measure = GetMeasureDC();
    return Literal() || Mixed() ? Width(measure, text) : Width(measure, StripColorTags(text));
}
