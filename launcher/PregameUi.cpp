// The launcher's immediate-mode widgets: rectangles straight into the RGB565 back buffer, texts
// queued and drawn above everything at the end of the frame.
#include <algorithm>
#include <mutex>

#include "display/IDirectXDraw.h"
#include "display/TextFont.h"
#include "launcher/Pregame.h"

namespace pregame {

namespace {

bool Inside(int px, int py, int x, int y, int w, int h) { return px >= x && px < x + w && py >= y && py < y + h; }

// Blends one channel pair with integer arithmetic.
inline uint32_t Blend(uint32_t c, uint32_t p, uint32_t a) { return (c * a + p * (255 - a)) / 255; }

}  // namespace

const Fonts& LauncherFonts() {
    static Fonts fonts;
    static std::once_flag once;
    std::call_once(once, [] {
        // Alive for the whole run, as the game's own fonts are.
        auto make = [](const char* face, int32_t height, int32_t width, int32_t weight) {
            auto* f = new TextFont();
            f->CreateFromFace(face, width, height, weight);
            return f;
        };
        fonts.button = make("Verdana", 14, 6, 400);
        fonts.label = make("Verdana", 13, 6, 400);
        fonts.text = make("Verdana", 14, 6, 400);
        fonts.scrolling = make("QYX BrackwellV2", 23, 0, 400);
        fonts.title = make("QYX BrackwellV2", 24, 5, 600);
    });
    return fonts;
}

void Ui::BeginFrame(int x, int y, bool frameClick, uint8_t frameKey, int frameWheel) {
    mouseX = x;
    mouseY = y;
    click = frameClick;
    key = frameKey;
    wheel = frameWheel;
    ++frameCount;
    texts.clear();
    fieldCount = 0;
}

void Ui::DrawRect(int x, int y, int w, int h, uint32_t c, int alpha) {
    if (w < 1 || h < 1) return;
    IDirectXDraw* display = GetDirectXDraw();
    DDrawSurface* back = display ? display->GetBackBuffer() : nullptr;
    if (!back) return;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    ++backBufferLocks;
    if (back->Lock(nullptr, &desc, DDLOCK_WAIT) != DD_OK) return;
    if (!desc.lpSurface) {
        back->Unlock(nullptr);
        return;
    }
    const int sw = static_cast<int>(desc.dwWidth), sh = static_cast<int>(desc.dwHeight);
    // In 64 bits so that a rectangle near INT_MAX does not wrap.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = static_cast<int>(std::min<int64_t>(int64_t(x) + w, sw));
    const int y1 = static_cast<int>(std::min<int64_t>(int64_t(y) + h, sh));
    const uint32_t a = static_cast<uint32_t>(std::clamp(alpha, 0, 255));
    auto* base = static_cast<uint8_t*>(desc.lpSurface);
    const uint16_t solid = PackRgb565(c);
    const uint32_t cr = c & 0xFF, cg = (c >> 8) & 0xFF, cb = (c >> 16) & 0xFF;
    for (int yy = y0; yy < y1; ++yy) {
        auto* row = reinterpret_cast<uint16_t*>(base + static_cast<ptrdiff_t>(yy) * desc.lPitch);
        if (a == 255) {
            std::fill(row + x0, row + std::max(x0, x1), solid);
            continue;
        }
        if (a == 0) continue;
        for (int xx = x0; xx < x1; ++xx) {
            const uint16_t p = row[xx];
            const uint32_t pr = uint32_t(p >> 11) << 3, pg = uint32_t((p >> 5) & 0x3F) << 2,
                           pb = uint32_t(p & 0x1F) << 3;
            const uint32_t r = Blend(cr, pr, a), g = Blend(cg, pg, a), b = Blend(cb, pb, a);
            row[xx] = static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
        }
    }
    back->Unlock(nullptr);
}

void Ui::DrawFrame(int x, int y, int w, int h, uint32_t c, int t) {
    DrawRect(x, y, w, t, c, 255);
    DrawRect(x, y + h - t, w, t, c, 255);
    DrawRect(x, y, t, h, c, 255);
    DrawRect(x + w - t, y, t, h, c, 255);
}

void Ui::FillPanel(int x, int y, int w, int h) {
    DrawRect(x, y, w, h, colour::kPanel, 240);
    DrawFrame(x, y, w, h, colour::kPanelOuter, 2);
    DrawFrame(x + 6, y + 6, w - 12, h - 12, colour::kPanelInner, 1);
}

void Ui::GroupBox(int x, int y, int w, int h, const std::string& title) {
    DrawFrame(x, y, w, h, colour::kBorder, 1);
    if (title.empty()) return;
    const int tw = TextWidth(fonts.label, title);
    DrawRect(x + 8, y - 1, tw + 8, 2, colour::kPanel, 255);
    DrawText(x + 12, y - 8, title, colour::kGroupTitle, fonts.label);
}

void Ui::DrawText(int x, int y, const std::string& text, uint32_t c, const TextFont* font) {
    texts.push_back(TextItem{x, y, c, font ? font : fonts.text, text});
}

void Ui::Label(int x, int y, int w, const std::string& text, uint32_t c, const TextFont* font) {
    DrawText(x + (w - TextWidth(font, text)) / 2, y, text, c, font);
}

int Ui::TextWidth(const TextFont* font, const std::string& text) const {
    if (!font || text.empty()) return 0;
    IDirectXDraw* display = GetDirectXDraw();
    qyx::platform::HDC dc = nullptr;
    if (display && display->GetBackBuffer()) display->GetBackBufferDC(&dc);
    if (dc) ++dcTakes;
    if (!dc) return static_cast<int>(std::min<size_t>(text.size(), 1u << 24)) * 7;
    const int width = font->GetTextWidth(dc, text);
    display->ReleaseBackBufferDC(dc);
    return width;
}

bool Ui::TakeClick(int x, int y, int w, int h) {
    if (!click || !Inside(mouseX, mouseY, x, y, w, h)) return false;
    click = false;
    if (clickSound) clickSound();
    return true;
}

bool Ui::Button(int x, int y, int w, int h, const std::string& label, bool enabled, bool highlighted) {
    const bool hover = enabled && Inside(mouseX, mouseY, x, y, w, h);
    DrawRect(x, y, w, h, colour::kButtonFace, 255);
    DrawFrame(x, y, w, h, hover || highlighted ? colour::kPanelOuter : colour::kBorder, 1);
    const uint32_t c = !enabled ? colour::kDisabled : hover ? colour::kHoverLabel : colour::kButtonLabel;
    Label(x, y + (h - 14) / 2 - 1, w, label, c, fonts.button);
    return enabled && TakeClick(x, y, w, h);
}

bool Ui::SpriteButton(int x, int y, const std::string& label, bool enabled, const SpriteDrawParams* params) {
    int w = buttonSprite ? buttonSprite->GetWidth() : 0;
    int h = buttonSprite ? buttonSprite->GetHeight() : 0;
    if (w == 0) w = 160;
    if (h == 0) h = 24;
    const bool hover = enabled && Inside(mouseX, mouseY, x, y, w, h);
    if (buttonSprite && buttonSprite->IsLoaded()) {
        CV2Sprite* sprite =
            hover && buttonHoverSprite && buttonHoverSprite->IsLoaded() ? buttonHoverSprite : buttonSprite;
        sprite->DrawEx(x, y, params, nullptr);
    } else {
        DrawRect(x, y, w, h, colour::kButtonFace, 255);
    }
    Label(x, y + 5, w, label, enabled ? colour::kSpriteLabel : colour::kDisabled, fonts.button);
    return enabled && TakeClick(x, y, w, h);
}

bool Ui::CheckBox(int x, int y, const std::string& label, bool& value, bool enabled) {
    const int hitWidth = TextWidth(fonts.text, label) + 18;
    DrawRect(x, y + 2, 13, 13, colour::kFieldFace, 255);
    DrawFrame(x, y + 2, 13, 13, enabled ? colour::kPanelOuter : colour::kBorder, 1);
    if (value) DrawRect(x + 3, y + 5, 7, 7, enabled ? colour::kMark : colour::kDisabled, 255);
    DrawText(x + 19, y, label, enabled ? colour::kCheckLabel : colour::kDisabled, fonts.text);
    if (enabled && TakeClick(x, y, hitWidth, 18)) {
        value = !value;
        return true;
    }
    return false;
}

bool Ui::RadioButton(int x, int y, const std::string& label, bool selected) {
    const int hitWidth = TextWidth(fonts.text, label) + 18;
    DrawRect(x + 1, y + 3, 11, 11, colour::kFieldFace, 255);
    DrawFrame(x + 1, y + 3, 11, 11, colour::kPanelOuter, 1);
    if (selected) DrawRect(x + 4, y + 6, 5, 5, colour::kMark, 255);
    DrawText(x + 19, y, label, colour::kCheckLabel, fonts.text);
    return TakeClick(x, y, hitWidth, 18);
}

void Ui::EditField(int id, int x, int y, int w, std::string& text, bool masked, size_t maxLength) {
    if (fieldCount < kMaxEditFields) fieldIds[size_t(fieldCount++)] = id;
    const bool focused = focus == id;  // before this frame's click: a new focus shows next frame
    DrawRect(x, y, w, 24, colour::kFieldFace, 255);
    DrawFrame(x, y, w, 24, focused ? colour::kPanelOuter : colour::kBorder, 1);
    if (TakeClick(x, y, w, 24)) focus = id;
    std::string shown = masked ? std::string(text.size(), '*') : text;
    // The end of a long text stays visible. Cut in halves first, then byte by byte, so a very long
    // text is not measured once per byte.
    while (shown.size() > 1 && TextWidth(fonts.text, shown.substr(shown.size() / 2)) > w - 16)
        shown.erase(0, shown.size() / 2);
    while (!shown.empty() && TextWidth(fonts.text, shown) > w - 16) shown.erase(0, 1);
    if (focused && (frameCount / 12) % 2 == 0) shown += '_';
    DrawText(x + 7, y + 4, shown, colour::kHoverLabel, fonts.text);
    if (!focused || key == 0) return;
    if (key == kKeyBackspace) {
        if (!text.empty()) {
            text.back() = '\0';
            text.pop_back();
        }
        key = 0;
    } else if (key >= 32 && key < 200 && key != 127) {
        if (text.size() < maxLength) {
            text.push_back(static_cast<char>(key));
            key = 0;
        }
    }
}

void Ui::CycleFocus() {
    if ((key != kKeyTabChar && key != kKeyTab) || fieldCount <= 0) return;
    int last = -1;
    for (int i = 0; i < fieldCount; ++i)
        if (fieldIds[size_t(i)] == focus) last = i;
    const int next = last < 0 ? 0 : (last + 1) % fieldCount;
    focus = fieldIds[size_t(next)];
    key = 0;
}

void Ui::FlushText() {
    if (texts.empty()) return;
    IDirectXDraw* display = GetDirectXDraw();
    qyx::platform::HDC dc = nullptr;
    if (display && display->GetBackBuffer()) display->GetBackBufferDC(&dc);
    if (!dc) return;  // the next frame empties the queue
    ++dcTakes;
    for (const TextItem& item : texts)
        if (item.font) item.font->DrawColorText(dc, item.x, item.y, item.colour, 0, item.text, 0);
    texts.clear();
    display->ReleaseBackBufferDC(dc);
}

}  // namespace pregame
