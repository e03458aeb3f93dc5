#include "Interface/chat/NpcDialogBox.h"

#include <algorithm>
#include <array>

#include "core/Global.h"
#include "core/UserSettings.h"
#include "display/ColorTags.h"
#include "display/IDirectXDraw.h"
#include "display/TextFont.h"
#include "display/TextDevice.h"
#include "display/WordWrap.h"
#include "sprites/FontManager.h"

using qyx::platform::HDC;
using qyx::platform::HFONT;

namespace {

int32_t Measure(HFONT* font, HDC dc, std::string_view text) { return int32_t(GetFontTextWidth(font, dc, text)); }

std::string LineString(const DialogLine& line) {
    std::string s;
    s.reserve(line.size());
    for (const DialogGlyph& g : line) s.push_back(g.character);
    return s;
}

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

// The index of the first character after the spaces from `from`.
size_t SkipSpaces(std::string_view text, size_t from) {
    while (from < text.size() && text[from] == ' ') ++from;
    return from;
}

const char* FarewellLine(uint8_t language) {
    switch (language) {
        case 1: return " <> <>\"> Adieu.\"";
        case 2: return " <> <>\"> Auf Wiedersehen.\"";
        case 3: return " <> <>\"> Tchau.\"";
        case 4: return " <> <>\"> Adi\xF3s.\"";
        default: return " <> <>\"> Bye.\"";
    }
}

}  // namespace

// ---- layout ----

namespace {
// Walks the quoted phrases of the text in order, handing each closed one to `take` until it
// answers false.
template <typename Take>
void ForEachQuotedPhrase(std::string_view text, Take take) {
    bool inside = false;
    std::string phrase;
    for (size_t j = 0; j < text.size(); ++j) {
        const char c = text[j];
        if (c == kLiteralMark) {  // a player's character: never a quote
            if (inside && j + 1 < text.size()) phrase.push_back(text[j + 1]);
            ++j;
            continue;
        }
        if (c == '"') {
            inside = !inside;
            if (inside) continue;
            const size_t next = SkipSpaces(text, j + 1);
            if (next < text.size() && text[next] == '"') {
                j = next;  // the quote there reopens: the phrase goes on
                inside = true;
                continue;
            }
            if (!take(std::move(phrase))) return;
            phrase.clear();
        } else if (inside) {
            phrase.push_back(c);
            if (j + 2 < text.size() && text[j + 1] == '"' && text[j + 2] == ' ') phrase.push_back(' ');
        }
    }
}
}  // namespace

std::string GetQuotedPhrase(std::string_view text, size_t n) {
    std::string found;
    size_t count = 0;
    ForEachQuotedPhrase(text, [&](std::string&& phrase) {
        if (count++ < n) return true;
        found = std::move(phrase);
        return false;
    });
    return found;
}

std::vector<std::string> GetQuotedPhrases(std::string_view text) {
    std::vector<std::string> phrases;
    ForEachQuotedPhrase(text, [&](std::string&& phrase) {
        phrases.push_back(std::move(phrase));
        return true;
    });
    return phrases;
}

std::vector<DialogLine> LayoutDialogLines(std::string_view text, HFONT* font, int32_t maxWidth, uint32_t baseColour,
                                          bool keywordMode, uint32_t speakerId,
                                          const std::vector<std::string>& quotedPhrases,
                                          std::vector<DialogKeywordLink>& links) {
    const HDC dc = GetMeasureDC();
    std::vector<DialogLine> lines(1);
    std::vector<uint32_t> tags;
    bool speech = false, braces = false;
    int32_t link = -1;
    uint32_t colour = baseColour;
    auto recompute = [&] {
        colour = !tags.empty() ? tags.back()
                 : speech      ? dialogbox::kSpeechColour
                 : braces      ? dialogbox::kBraceColour
                               : baseColour;
    };
    ColorTagScanner scanner(text);
    // The text's quoted phrases, read in one pass at the first link: link n shows phrase n.
    std::vector<std::string> phrases;
    bool phrasesRead = false;
    // A line's width is the sum of its characters' advances: each character is measured once, and
    // the last line's width is kept as glyphs join it.
    std::array<int32_t, 256> advance{};
    std::array<bool, 256> known{};
    auto advanceOf = [&](char ch) {
        const auto byte = static_cast<unsigned char>(ch);
        if (!known[byte]) {
            advance[byte] = Measure(font, dc, std::string_view(&ch, 1));
            known[byte] = true;
        }
        return int64_t{advance[byte]};
    };
    int64_t width = 0;  // of the last line
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        // A marked character (a player's text, display/TextFont.h) is a plain glyph.
        const bool literal = c == kLiteralMark;
        if (literal) {
            if (i + 1 >= text.size()) break;
            c = text[++i];
        }
        if (!literal && c == '<' && i + 1 < text.size() && text[i + 1] == '>') {
            lines.emplace_back();
            width = 0;
            i += 2;
            continue;
        }
        if (!literal && (c == '{' || c == '}')) {
            braces = c == '{';
            recompute();
            ++i;
            continue;
        }
        if (!literal && c == '"') {
            if (speech) {
                speech = false;
                link = -1;
            } else {
                speech = true;
                if (keywordMode) {
                    const size_t n = links.size();
                    if (!phrasesRead) {
                        phrases = GetQuotedPhrases(text);
                        phrasesRead = true;
                    }
                    DialogKeywordLink l;
                    if (n < phrases.size()) l.displayPhrase = phrases[n];
                    l.sendText = n < quotedPhrases.size() ? quotedPhrases[n] : l.displayPhrase;
                    l.speakerId = speakerId;
                    links.push_back(std::move(l));
                    link = int32_t(n);
                }
            }
            recompute();
            ++i;
            continue;
        }
        size_t tagLength = 0;
        uint32_t tagColour = 0;
        if (!literal && c == '[' && scanner.OpeningTagAt(i, &tagLength, &tagColour) && tagLength > 0) {
            tags.push_back(tagColour);
            recompute();
            i += tagLength;
            continue;
        }
        if (!literal && c == '[' && !tags.empty() && scanner.ClosingTagAt(i)) {
            tags.pop_back();
            recompute();
            i += 3;
            continue;
        }
        DialogLine& last = lines.back();
        last.push_back(DialogGlyph{c, colour, link});
        width += advanceOf(c);
        if (width > maxWidth) {
            size_t space = last.size();
            for (size_t k = last.size(); k-- > 0;)
                if (last[k].character == ' ') {
                    space = k;
                    break;
                }
            DialogLine moved;
            if (space < last.size()) {
                moved.assign(last.begin() + std::ptrdiff_t(space) + 1, last.end());
                last.resize(space);
            } else if (last.size() > 1) {
                moved.push_back(last.back());
                last.pop_back();
            }
            width = 0;
            for (const DialogGlyph& g : moved) width += advanceOf(g.character);
            lines.push_back(std::move(moved));
        }
        ++i;
    }
    return lines;
}

// ---- the box ----

NpcDialogBox::NpcDialogBox() : font_(FontManager::Get().GetNpcDialogFontSlot()) {
    back_.Load("V3_DialogBoxBack", 0, 1);
    right_.Load("V3_DialogBoxBackRight", 0, 1);
    bottom_.Load("V3_DialogBoxBackBottom", 0, 1);
    corner_.Load("V3_DialogBoxBackBottomRight", 0, 1);
    backMask_.Load("V3_DialogBoxBackMask", 0, 1);
    rightMask_.Load("V3_DialogBoxBackRightMask", 0, 1);
    bottomMask_.Load("V3_DialogBoxBackBottomMask", 0, 1);
    cornerMask_.Load("V3_DialogBoxBackBottomRightMask", 0, 1);
}

NpcDialogBox::~NpcDialogBox() = default;

void NpcDialogBox::SetText(const std::string& text, uint32_t colour, int keywordMode, int speakerId) {
    std::string discarded;
    ParseText(text, colour, keywordMode, speakerId, discarded);
}

void NpcDialogBox::ParseText(const std::string& text, uint32_t, int keywordMode, int speakerId, std::string& logText) {
    const uint32_t speaker = static_cast<uint32_t>(speakerId);
    const bool changed = speaker != speakerId_ || text != raw_;
    keywordMode_ = keywordMode != 0;
    speakerId_ = speaker;
    if (changed) hovered_.clear();
    links_.clear();
    phrases_.clear();
    logText.clear();
    if (IsBlank(text)) {
        display_.clear();
        raw_.clear();
        hovered_.clear();
        lines_.clear();
        shownLines_ = 0;
        surface_.FreeSurface();
        surface_.Create(0, 0, 1, dialogbox::kColourKey, 0, 0, 0, 0);
        return;
    }
    raw_ = text;
    std::string scanned = text;
    bool inPair = false, inQuote = false;
    int64_t firstMark = -1;
    std::string phrase;
    std::vector<std::string> keywords;
    std::string keyword;
    for (size_t i = 0; i < scanned.size(); ++i) {
        const char c = scanned[i];
        if (c == kLiteralMark) {  // a player's character is no keyword mark and no quote
            if (i + 1 < scanned.size()) {
                if (inPair)
                    keyword.push_back(scanned[i + 1]);
                else if (inQuote)
                    phrase.push_back(scanned[i + 1]);
            }
            ++i;
            continue;
        }
        if (!inPair && c == '@') {
            if (firstMark < 0) firstMark = int64_t(i) - 1;
            inPair = true;
            keyword.clear();
        } else if (inPair && c == '@') {
            inPair = false;
            keywords.push_back(keyword);
        } else if (inPair) {
            keyword.push_back(c);  // the keyword of the pair is the text between its at-signs
        } else if (!inQuote && c == '"') {
            phrase.clear();
            inQuote = true;
        } else if (inQuote && c == '"') {
            const size_t next = SkipSpaces(scanned, i + 1);
            if (next < scanned.size() && scanned[next] == '"') {
                phrase.push_back(' ');
                i = next;
            } else {
                phrases_.push_back(phrase);
                inQuote = false;
            }
        } else if (inQuote) {
            phrase.push_back(c);
        }
    }
    if (firstMark >= 0 && !phrases_.empty() && phrases_.size() == keywords.size())
        scanned.resize(size_t(firstMark) + 1);
    if (keywordMode_) {
        display_ = scanned;
        if (keywords.empty()) {
            display_ += FarewellLine(UserSettings::Instance().GetGameLanguage());
        } else {
            for (size_t k = 0; k < keywords.size(); ++k) {
                display_ += k == 0 ? " <> <>\"> " : " <>\"> ";
                display_ += keywords[k];
                display_ += "\" ";
            }
        }
        logText = scanned;
        for (const std::string& k : keywords) logText += " <>> " + k;
    } else {
        display_ = raw_;
    }
    baseColour_ = speakerId_ != 0 ? dialogbox::kNpcBaseColour : dialogbox::kPlainBaseColour;
    Render();
}

void NpcDialogBox::Render() {
    links_.clear();
    lines_ = LayoutDialogLines(display_, font_, dialogbox::kMaxLineWidth, baseColour_, keywordMode_, speakerId_,
                               phrases_, links_);
    const HDC measureDc = GetMeasureDC();
    lineHeight_ = int32_t(GetFontLineHeight(font_, measureDc));
    const size_t shown = std::min(lines_.size(), dialogbox::kMaxLines);
    shownLines_ = uint32_t(shown);
    int32_t textWidth = 0;
    for (size_t j = 0; j < shown; ++j)
        textWidth = std::max(textWidth, Measure(font_, measureDc, LineString(lines_[j])));
    const int64_t w = int64_t(textWidth) + 2 * dialogbox::kMargin;
    const int64_t h = int64_t(lineHeight_) * int64_t(shown) + 2 * dialogbox::kMargin;
    surface_.FreeSurface();
    surface_.Create(uint16_t(std::min<int64_t>(w, 0xFFFF)), uint16_t(std::min<int64_t>(h, 0xFFFF)), 1,
                    dialogbox::kColourKey, 0, 0, 0, 0);

    // The text is written into the surface when there is one; the link rectangles are measured
    // either way, so the links answer the mouse even where nothing could be drawn.
    HDC dc = nullptr;
    if (surface_.GetSurface() && surface_.GetDC(&dc) != 0) dc = nullptr;
    TextDevice& device = ActiveTextDevice();
    qyx::platform::HGDIOBJ previous = nullptr;
    if (dc) {
        previous = device.SelectObject(dc, *font_);
        device.SetBkMode(dc, qyx::platform::TRANSPARENT);
    }
    const HDC runDc = dc ? dc : measureDc;
    for (size_t j = 0; j < shown; ++j) {
        const DialogLine& line = lines_[j];
        int32_t x = dialogbox::kMargin;
        const int32_t y = dialogbox::kMargin + int32_t(j) * lineHeight_;
        size_t start = 0;
        while (start < line.size()) {
            size_t end = start + 1;
            while (end < line.size() && line[end].colour == line[start].colour && line[end].link == line[start].link)
                ++end;
            std::string run;
            for (size_t k = start; k < end; ++k) run.push_back(line[k].character);
            const int32_t linkIndex = line[start].link;
            const bool validLink = linkIndex >= 0 && size_t(linkIndex) < links_.size();
            uint32_t colour = line[start].colour;
            if (validLink && !hovered_.empty() && hovered_ == links_[size_t(linkIndex)].displayPhrase)
                colour = dialogbox::kHoverColour;
            if (dc) {
                device.SetTextColor(dc, colour);
                device.TextOut(dc, x, y, run.data(), int32_t(run.size()));
            }
            const int32_t width = Measure(font_, runDc, run);
            if (validLink && width > 0)
                links_[size_t(linkIndex)].rects.push_back(RECT{x, y, x + width, y + lineHeight_});
            x += width;
            start = end;
        }
    }
    if (dc) {
        if (previous) device.SelectObject(dc, previous);
        surface_.ReleaseDC(dc);
    }
}

void NpcDialogBox::Draw(int32_t x, int32_t y, const RECT* clip) {
    if (display_.empty()) return;
    posX_ = x;
    posY_ = y;
    const Global& g = Global::GetInstance();
    const int32_t viewW = g.GetViewWidth(), viewH = g.GetViewHeight();
    const RECT view{0, 0, viewW, viewH};
    const RECT area = clip ? *clip : view;
    const int32_t W = surface_.GetWidth(), H = surface_.GetHeight();
    if (x > area.right || y > area.bottom || x + W < area.left || y + H < area.top) return;
    const int32_t e = dialogbox::kEdge;
    struct Piece {
        CV2Sprite* sprite;
        CV2Sprite* mask;
        int32_t px, py;
        RECT rect;
    } pieces[] = {
        {&back_, &backMask_, x, y, RECT{x, y, x + W - e, y + H - e}},
        {&bottom_, &bottomMask_, x, y + H - e, RECT{x, y + H - e, x + W - e, y + H}},
        {&right_, &rightMask_, x + W - e, y, RECT{x + W - e, y, x + W, y + H - e}},
        {&corner_, &cornerMask_, x + W - e, y + H - e, RECT{x + W - e, y + H - e, x + W, y + H}},
    };
    for (Piece& p : pieces) {
        RECT r = p.rect;
        if (r.left < 0) r.left = 0;
        if (r.top < 0) r.top = 0;
        if (r.right > viewW) r.right = viewW;
        if (r.bottom > viewH) r.bottom = viewH;
        SpriteDrawParams params;
        params.clipRect = &r;
        params.flags = DrawRawPosition;
        p.sprite->DrawEx(p.px, p.py, &params, p.mask);
    }
    IDirectXDraw* display = GetDirectXDraw();
    if (display && display->GetBackBuffer() && surface_.GetSurface())
        surface_.Draw(x, y, &area, nullptr, display->GetBackBuffer());
}

bool NpcDialogBox::HitKeyword(uint32_t talkTargetId, int32_t x, int32_t y, std::string& sendText, int32_t& speakerId) {
    if (talkTargetId == 0 && speakerId_ != 0) {
        // Without a partner the keyword lines go; a box that already dropped them stays as it is
        // (parsing the same text again would give the same box).
        if (keywordMode_) {
            const std::string raw = raw_;
            SetText(raw, baseColour_, 0, int(speakerId_));
        }
        sendText.clear();
        speakerId = 0;
        return false;
    }
    const int32_t px = x - posX_, py = y - posY_;
    for (const DialogKeywordLink& link : links_) {
        for (const RECT& r : link.rects) {
            if (px < r.left || px > r.right || py < r.top || py > r.bottom) continue;
            sendText = link.sendText;
            speakerId = int32_t(link.speakerId);
            if (hovered_ != link.displayPhrase) {
                hovered_ = link.displayPhrase;
                const std::string raw = raw_;
                SetText(raw, baseColour_, 1, int(speakerId_));
            }
            return true;
        }
    }
    if (!hovered_.empty()) {
        hovered_.clear();
        const std::string raw = raw_;
        SetText(raw, baseColour_, 1, int(speakerId_));
    }
    sendText.clear();
    speakerId = 0;
    return false;
}
