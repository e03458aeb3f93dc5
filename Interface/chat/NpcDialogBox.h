// The framed speech box above a talking world object. In plain mode it shows the speech with its
// markup (quoted speech, grey braces, colour tags, "<>" line breaks); in keyword mode, used for an
// NPC's speech, quoted phrases become links and keyword lines are added under the speech: one per
// at-sign pair, or else a farewell line in the player's language. A link under the mouse turns
// orange and hands back the phrase to send to the NPC.
//
// Every new text is parsed, laid out and drawn once into the box's own surface; a frame only blits
// the four frame pieces and that surface. Callers hold the world-object lock.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "display/DDrawTypes.h"
#include "platform/PortableText.h"
#include "sprites/CV2Sprite.h"
#include "sprites/SurfaceSprite.h"
#include "world/TalkBox.h"

// One shown character: its byte, colour and link (-1 for none).
struct DialogGlyph {
    char character;
    uint32_t colour;
    int32_t link;
};
using DialogLine = std::vector<DialogGlyph>;

struct DialogKeywordLink {
    std::string displayPhrase;  // the quoted phrase as the display text reads
    std::string sendText;       // what is sent to the NPC
    std::vector<RECT> rects;    // drawn runs, in the box's coordinates
    uint32_t speakerId = 0;
};

namespace dialogbox {
constexpr uint32_t kSpeechColour = 0x0000B2FF;
constexpr uint32_t kBraceColour = 0x007F8584;
constexpr uint32_t kNpcBaseColour = 0x00D2DFEC;
constexpr uint32_t kPlainBaseColour = 0x00E6E6E6;
constexpr uint32_t kHoverColour = 0x000084FF;
constexpr int32_t kMaxLineWidth = 350;
constexpr size_t kMaxLines = 25;
constexpr int32_t kMargin = 6;
constexpr int32_t kEdge = 4;
// Half red and half green of RGB565: the surface's transparent colour.
constexpr uint16_t kColourKey = ((0x07E0 >> 1) & 0x07E0) + ((0xF800 >> 1) & 0xF800);
}  // namespace dialogbox

// Reads the display text once, interprets its markup and wraps at maxWidth pixels measured in the
// font (through the font layer's measuring context). Always at least one line. In keyword mode a
// link is appended to `links` for every opening quote.
std::vector<DialogLine> LayoutDialogLines(std::string_view text, qyx::platform::HFONT* font, int32_t maxWidth,
                                          uint32_t baseColour, bool keywordMode, uint32_t speakerId,
                                          const std::vector<std::string>& quotedPhrases,
                                          std::vector<DialogKeywordLink>& links);
// The n-th quoted phrase (from 0); quotes separated only by spaces join into one phrase. Empty when
// the text has fewer closed phrases.
std::string GetQuotedPhrase(std::string_view text, size_t n);
// Every closed quoted phrase of the text in order, in one pass: element n is GetQuotedPhrase(text, n).
std::vector<std::string> GetQuotedPhrases(std::string_view text);

class NpcDialogBox final : public TalkBox {
public:
    NpcDialogBox();
    ~NpcDialogBox() override;

    // Replaces the text and renders it; the colour argument does not change the box (the base
    // colour follows the speaker id). logText receives the speech as the chat log shows it.
    void ParseText(const std::string& text, uint32_t colour, int keywordMode, int speakerId,
                   std::string& logText) override;
    void SetText(const std::string& text, uint32_t colour, int keywordMode, int speakerId) override;
    void Draw(int32_t x, int32_t y, const RECT* clip) override;
    bool HitKeyword(uint32_t talkTargetId, int32_t x, int32_t y, std::string& sendText, int32_t& speakerId) override;
    const std::string& GetText() const override { return display_; }
    int32_t BoxWidth() override { return int32_t(GetTextWidth()); }
    int32_t BoxHeight() override { return int32_t(GetTextHeight()); }
    uint32_t LineCount() const override { return shownLines_; }

    uint32_t GetTextWidth() const { return surface_.GetWidth(); }
    uint32_t GetTextHeight() const { return surface_.GetHeight(); }

    const std::string& GetRawText() const { return raw_; }
    const std::vector<DialogKeywordLink>& Links() const { return links_; }
    const std::vector<std::string>& QuotedPhrases() const { return phrases_; }
    const std::string& HoveredPhrase() const { return hovered_; }
    bool KeywordMode() const { return keywordMode_; }
    uint32_t SpeakerId() const { return speakerId_; }
    uint32_t BaseColour() const { return baseColour_; }
    int32_t LineHeight() const { return lineHeight_; }
    const std::vector<DialogLine>& Lines() const { return lines_; }
    SurfaceSprite& Surface() { return surface_; }

private:
    void Render();

    CV2Sprite back_, right_, bottom_, corner_;
    CV2Sprite backMask_, rightMask_, bottomMask_, cornerMask_;
    SurfaceSprite surface_;
    qyx::platform::HFONT* font_;
    std::string display_, raw_;
    uint32_t baseColour_ = 0;
    int32_t lineHeight_ = 0;
    bool keywordMode_ = false;
    std::string hovered_;
    int32_t posX_ = 0, posY_ = 0;
    uint32_t speakerId_ = 0;
    std::vector<DialogKeywordLink> links_;
    std::vector<std::string> phrases_;
    std::vector<DialogLine> lines_;
    uint32_t shownLines_ = 0;
};
