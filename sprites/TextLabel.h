// A piece of colour-tagged text rendered once into its own surface and then blitted as often as
// needed: wrapped to a width, coloured by tags, quote marks and braces, optionally outlined in
// black and centred, cut to a window of lines with a more-text marker, on an opaque black or a
// transparent background. It renders again only when its text, colour or layout changes, when an
// outline change is marked, or after its surface was freed: by its owner, or by ExpireIfUnused
// once it has gone unused for more than ten seconds.
// A rendering made while its slot held no font (or another font than now), or while there was no
// display to make its picture on, is out of date: the label renders again at its next draw or
// measure once the font and the display are there (windows are built at start-up, before both).
//
// Labels are made by the FontManager (sprites/FontManager.h) on one of its font slots and always
// use the font the slot holds. A label has no lock: its owner's lock guards it. Text from other
// players goes in with SetStyle(kStyleLiteral), which draws tags, marks and "<>" as characters; a
// line that mixes the game's text with theirs goes in encoded with SetStyle(kStyleMixed).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/ColorStack.h"
#include "platform/PortableText.h"
#include "sprites/SurfaceSprite.h"

class TextLabel {
public:
    using HDC = qyx::platform::HDC;
    using HFONT = qyx::platform::HFONT;

    static constexpr uint32_t kStylePlainMarks = 1;  // quote marks and braces are plain characters
    static constexpr uint32_t kStyleLiteral = 2;     // the whole text is plain characters
    // The text is mixed text (display/TextFont.h, EncodeMixedText): the game's own pieces keep
    // their markup, the players' pieces are drawn as typed (TextFont::DrawMixedText).
    static constexpr uint32_t kStyleMixed = 4;
    static constexpr uint32_t kDefaultColor = 0x7BA5CF;
    static constexpr uint32_t kNoLineLimit = 0xFFFFFFFF;
    static constexpr uint16_t kTransparentKey = 0x7BE0;

    explicit TextLabel(HFONT* fontSlot = nullptr);
    ~TextLabel();
    TextLabel(const TextLabel&) = delete;
    TextLabel& operator=(const TextLabel&) = delete;

    // Sets the text and renders it; the same text in the same colour again (or a blank text)
    // renders nothing.
    void SetText(std::string_view text, uint32_t color, int32_t wrapWidth, int32_t lineSpacing, bool opaque,
                 bool parseLineBreaks, bool indent, bool singleLine);
    // As SetText with a whole colour state (its base colour decides whether anything changed).
    void SetTextWithColorState(std::string_view text, const ColorStack& colors, int32_t wrapWidth, int32_t lineSpacing,
                               bool opaque, bool parseLineBreaks, bool indent, bool singleLine);
    // SetText in the current colour, wrap width, spacing and background.
    void SetTextKeepStyle(std::string_view text);
    // Stores the width (and the spacing unless it is -1) and renders unless the text is blank.
    void SetWrapWidth(int32_t width, int32_t lineSpacing);
    // These take effect at the next rendering.
    void SetColor(uint32_t color);
    void SetColorState(const ColorStack& colors);
    void SetLineWindow(uint32_t maxLines, int32_t firstLine);
    void SetStyle(uint32_t style) { style_ = style; }
    void SetOutline(uint8_t width);
    void ClearOutline();
    void SetOutlineWidth(uint8_t width) { outlineWidth_ = width; }
    bool HasOutline() const { return outline_; }
    void SetCentered() { centered_ = true; }

    void Render();
    // Draws one line at (x, y) on the colour state: tags, quote marks and braces change colours
    // (unless `fixedColor`) and are not drawn.
    void DrawTaggedLine(HDC dc, std::string_view text, int32_t x, int32_t y, ColorStack& colors, bool fixedColor,
                        bool forceTransparent);
    // Blits the rendered text at (x, y) into the back buffer, clipped to `clip` (none: the view).
    void Draw(int32_t x, int32_t y, const RECT* clip = nullptr);

    int32_t GetHeight();
    int32_t GetLineHeight() const;
    // The rendered width for an empty text; otherwise the width of that text in the label's font.
    int32_t GetTextWidth(std::string_view text = {});
    uint32_t GetLineCount() const { return shownLineEnd_; }
    // Frees the rendered surface; the next draw renders again.
    void FreeSurface();
    // Frees the surface when the label has been neither drawn nor given a text or a wrap width for
    // more than kExpiryMs (on BasicSprite's clock), unless it is freed already.
    void ExpireIfUnused();
    static constexpr uint32_t kExpiryMs = 10000;

    const std::string& GetText() const { return text_; }
    const ColorStack& GetColors() const { return colors_; }
    // True when the next draw renders first: the surface was freed, or the last rendering was made
    // without the slot's present font or without a display that exists now.
    bool NeedsRendering() const;
    const SurfaceSprite& GetSurface() const { return surface_; }
    SurfaceSprite& GetSurface() { return surface_; }
    HFONT* GetFontSlot() const { return slot_; }

private:
    bool PlainMarks() const { return (style_ & (kStylePlainMarks | kStyleLiteral)) != 0; }
    bool Literal() const { return (style_ & kStyleLiteral) != 0; }
    bool Mixed() const { return (style_ & kStyleMixed) != 0 && !Literal(); }
    int32_t Width(HDC dc, std::string_view text) const;
    void Store(std::string_view text, int32_t wrapWidth, int32_t lineSpacing, bool opaque, bool parseLineBreaks,
               bool indent, bool singleLine);
    bool MakeSurface(int32_t width, int32_t height);
    void RenderUnwrapped();
    // Notes what this rendering is made with: the slot's font and whether a display exists.
    void NoteRenderingFont();
    // The last rendering lacked the slot's present font or a display that exists now.
    bool RenderedWithoutFontOrDisplay() const;

    HFONT* slot_;
    std::string text_;
    SurfaceSprite surface_;
    int32_t lineEnd_ = 0;
    int32_t lineSpacing_ = 0;
    int32_t wrapWidth_;
    bool opaque_ = true;
    bool needsRendering_ = false;
    HFONT renderedFont_ = nullptr;         // the slot's font at the last rendering
    bool renderedWithoutDisplay_ = false;  // no display existed at the last rendering
    bool parseLineBreaks_ = true;
    uint32_t style_ = 0;
    bool indent_ = false;
    bool singleLine_ = false;
    uint32_t maxLines_ = kNoLineLimit;
    int32_t firstLine_ = 0;
    bool outline_ = false;
    bool outlineChanged_ = false;
    uint8_t outlineWidth_ = 2;
    bool centered_ = false;
    uint16_t shownLineEnd_ = 0;
    ColorStack colors_{0x000000};
    uint32_t lastUse_ = 0;  // when it was last drawn or given a text or a wrap width
};

// The marker after the last shown line when lines are cut off: a quote mark, byte 254, a quote mark.
const std::string& GetMoreTextMarker();
