// Fonts that measure and draw colour-tagged text (display/ColorTags.h) through the text device
// (display/TextDevice.h), and the list of the machine's fonts they are made from.
//
//   FontList list; list.EnumerateFonts();
//   TextFont* font = list.CreateTextFont("Verdana");  // else the "System" description
//   font->SetSize(0, 14, FW_NORMAL); font->CreateFontHandle();
//   font->DrawColorText(dc, x, y, base, 0, "say \"hi\" [:red:]now[/]", 0);
//   font->DrawPlainText(dc, x, y, colour, playerName, 0);   // text from other players
//
// Besides the tags, the tagged draw routines give quoted speech its own colour (white) and text in
// braces grey; the quote marks and braces themselves are not drawn. A TextFont is read-only once
// its handle exists and may then be used from any thread that holds a device context.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ColorStack.h"
#include "core/TemplateList.h"
#include "platform/PortableText.h"

// One piece of a line that mixes the game's own tagged text with text that players wrote (names,
// speech): a literal piece is drawn exactly as it is, in the colour the tagged pieces before it
// left open, so that the line keeps its own colouring around it.
struct TextPiece {
    std::string text;
    bool literal = false;
    bool operator==(const TextPiece&) const = default;
};
using MixedText = std::vector<TextPiece>;

// The characters of the pieces one after another (tags of tagged pieces included), for logs,
// searches and tests; never for drawing.
std::string JoinPieces(const MixedText& pieces);
// Whether any piece is literal.
bool HasLiteralPiece(const MixedText& pieces);

// Mixed text carried in one string, for the code that stores, compares and wraps strings (the chat
// page, labels): every character of a literal piece but its blanks follows the mark kLiteralMark,
// so that no routine that reads markup can take any of it for markup. A mark in a tagged piece is
// dropped.
constexpr char kLiteralMark = '\x01';
std::string EncodeMixedText(const MixedText& pieces);
// The pieces back: marked characters make literal pieces, the rest tagged ones. A mark at the very
// end (a string cut after it) is dropped.
MixedText DecodeMixedText(std::string_view encoded);
// The characters a reader sees: tagged pieces without their colour tags, literal pieces whole. For
// measuring.
std::string VisibleMixedText(std::string_view encoded);
// The characters DrawMixedText draws: tagged pieces also without their quote marks and braces. For
// the one-colour copies (an outline) that must lie under what it draws.
std::string DrawnMixedText(std::string_view encoded);

class TextFont {
public:
    using HDC = qyx::platform::HDC;
    using HFONT = qyx::platform::HFONT;
    using LOGFONTA = qyx::platform::LOGFONTA;
    static constexpr uint32_t kCenter = 1;  // draw flag: centre the text on x

    TextFont();
    ~TextFont();
    TextFont(const TextFont&) = delete;
    TextFont& operator=(const TextFont&) = delete;

    void SetLogFont(const LOGFONTA& logfont);
    // width 0: scale by height / current height; height 0: by width / current width; otherwise
    // both set. The weight is set in every case. The handle, once made, keeps its size.
    void SetSize(int32_t width, int32_t height, int32_t weight);
    // Width and height times the factor, each truncated toward zero.
    void Scale(double factor);
    // Makes the handle from the description, antialiased (once; a second call changes nothing).
    void CreateFontHandle();
    // A fresh description of `face` at the given size and weight, then its handle.
    void CreateFromFace(const char* face, int32_t width, int32_t height, int32_t weight);

    // Width in pixels of the whole text, tags included (strip them first to measure what shows).
    int32_t GetTextWidth(HDC dc, std::string_view text) const;
    // Height in pixels of "X".
    int32_t GetLineHeight(HDC dc) const;

    // Draws tagged text with (x, y) the top-left corner of its first cell. The colour starts as
    // `start` (the base colour when `start` is 0); quote marks and braces toggle between their
    // colour and the base colour. The colours of open tags end with the call. Returns 0.
    int DrawColorText(HDC dc, int32_t x, int32_t y, uint32_t base, uint32_t start, std::string_view text,
                      uint32_t flags) const;
    // Draws tagged text on the caller's colour state, which keeps what this line leaves open (an
    // unfinished quotation, brace or tag) for the caller's next line. Returns 0.
    int DrawTaggedText(HDC dc, int32_t x, int32_t y, ColorStack& colors, std::string_view text, uint32_t flags) const;
    // Draws the text exactly as it is, in one colour: tags, quote marks and braces are ordinary
    // characters. The form for text that other players wrote (names, chat). Returns 0.
    int DrawPlainText(HDC dc, int32_t x, int32_t y, uint32_t color, std::string_view text, uint32_t flags) const;
    // Draws the pieces left to right on the caller's colour state: tagged pieces as
    // DrawTaggedText does, literal pieces as DrawPlainText in the colour the state holds where
    // they stand (their own quotes, braces and tags change nothing). Returns the width drawn.
    int32_t DrawMixedText(HDC dc, int32_t x, int32_t y, ColorStack& colors, const MixedText& pieces) const;

    // Draws with a handle that someone else owns (a font slot) instead of its own; the font never
    // deletes it.
    void BorrowHandle(HFONT handle);

    const LOGFONTA& GetLogFont() const { return logfont_; }
    HFONT GetHandle() const { return handle_; }

private:
    // Width of a piece while this font is selected into `dc`.
    int32_t MeasureSelected(HDC dc, std::string_view text) const;
    void Prepare(HDC dc) const;
    // DrawTaggedText's walk from x (no centring); answers the width drawn.
    int32_t DrawTaggedFrom(HDC dc, int32_t x, int32_t y, ColorStack& colors, std::string_view text) const;

    HFONT handle_ = nullptr;
    bool borrowed_ = false;
    LOGFONTA logfont_{};
};

// Deletes the handle when it is set, and clears it.
void DeleteFontHandle(qyx::platform::HFONT& handle);

// One enumerated font: its face name and its description.
struct FontEntry {
    std::string faceName;
    qyx::platform::LOGFONTA logfont{};
};

// The machine's fonts in enumeration order; owns its entries.
class FontList : public TemplateList<FontEntry> {
public:
    FontList() = default;
    ~FontList();

    // Appends one entry per font of the machine (display/SystemFonts.h). Every call appends.
    void EnumerateFonts();
    // A new font with the description of the face (byte for byte, case matters), else that of
    // "System", else a zeroed description. The caller owns it and makes its handle.
    TextFont* CreateTextFont(const char* faceName);
    // Appends one entry for `logfont` (param: the FontList). Answers 1 so that enumeration goes on.
    static int EnumFontsProc(const qyx::platform::LOGFONTA* logfont, const void* metrics, uint32_t fontType,
                             intptr_t param);

private:
    const FontEntry* Find(const char* faceName);
};

// The process-wide list the start-up code makes (null before and after).
FontList* GetFontList();
void SetFontList(FontList* list);
