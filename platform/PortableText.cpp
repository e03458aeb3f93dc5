#include "platform/PortableText.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/PathResolve.h"
#include "platform/PortableFont.h"
#include "platform/PrivateProfile.h"
#include "platform/TraceLog.h"

namespace qyx::platform {
namespace {

struct FontObject {
    LOGFONTA logfont{};
    PortableFont* font = nullptr;  // owned
    bool tried = false;
    bool stock = false;  // stock fonts are not recorded as a context's font
};

struct DcTextState {
    HFONT font = nullptr;
    COLORREF textColour = 0x000000;
    COLORREF bkColour = 0xFFFFFF;
    int bkMode = OPAQUE;
    uint16_t* pixels = nullptr;
    int32_t pitch = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool hasClip = false;
    RECT clip{0, 0, 0, 0};
    // Where drawing can have reached since the registration.
    bool drawn = false;
    RECT drawnBounds{0, 0, 0, 0};
};

// The emulated device context's own selections, as GDI keeps them.
struct GdiSelections {
    HGDIOBJ font = nullptr;
    COLORREF textColour = 0x000000;
    COLORREF bkColour = 0xFFFFFF;
    int bkMode = OPAQUE;
};
struct GdiDc {
    GdiSelections current;
    std::vector<GdiSelections> saved;
};

struct TextState {
    std::recursive_mutex mutex;  // TextStateMutex
    int portable = -1;
    int setting = 0;
    std::map<HDC, DcTextState> dcStates;
    std::map<HGDIOBJ, FontObject> fonts;
    std::map<HDC, GdiDc> dcs;
    uintptr_t nextHandle = 0x10000;
    HGDIOBJ stockSystem = nullptr;
    HGDIOBJ stockGui = nullptr;
    HGDIOBJ stockAnsiVar = nullptr;
};

TextState& T() {
    static TextState* state = new TextState;
    return *state;
}

void* NewHandle() {
    TextState& t = T();
    t.nextHandle += 0x10;
    return reinterpret_cast<void*>(t.nextHandle);
}

LOGFONTA MakeLogfont(int32_t height, int32_t weight, const char* face) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
    return lf;
}

}  // namespace

LOGFONTA AntialiasedLogFont(const char* face, int32_t height, int32_t width, int32_t weight) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfWeight = weight;
    lf.lfQuality = ANTIALIASED_QUALITY;
    std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
    return lf;
}

namespace {

void EnsureStockFonts() {
    TextState& t = T();
    if (t.stockSystem) return;
    auto add = [&](const LOGFONTA& lf) {
        HGDIOBJ h = NewHandle();
        FontObject& f = t.fonts[h];
        f.logfont = lf;
        f.stock = true;
        return h;
    };
    t.stockSystem = add(MakeLogfont(16, FW_BOLD, "System"));
    t.stockGui = add(MakeLogfont(-11, FW_NORMAL, "MS Shell Dlg"));
    t.stockAnsiVar = add(MakeLogfont(-12, FW_NORMAL, "MS Sans Serif"));
}

void ReadSwitchLocked() {
    TextState& t = T();
    if (t.portable != -1) return;
    const std::string base = GetBasePath();
    std::string path = base + "QYX_SDL3.ini";
    std::string found = ResolvePathIgnoringCase(path);
    if (found.empty()) {
        path = base + "settings/QYX_SDL3.ini";
        found = ResolvePathIgnoringCase(path);
    }
    const int value = found.empty() ? 0 : GetPrivateProfileInt("Text", "Portable", 0, found);
    t.setting = value != 0 ? 1 : 0;
    // Text is rendered portably on this platform whatever the setting says.
    t.portable = 1;
    TraceLog("text: portable renderer (%s [Text] Portable=%d)", path.c_str(), t.setting);
}

// The open font of a font handle, opened at the first need; none for unknown handles and fonts
// that do not open (those are not tried again).
PortableFont* GetPortableFont(HGDIOBJ handle) {
    auto it = T().fonts.find(handle);
    if (it == T().fonts.end()) return nullptr;
    FontObject& f = it->second;
    if (!f.tried) {
        f.tried = true;
        const size_t len = strnlen(f.logfont.lfFaceName, sizeof f.logfont.lfFaceName);
        const std::string face(f.logfont.lfFaceName, len);
        const bool bold = f.logfont.lfWeight >= FW_SEMIBOLD;
        const bool aa = f.logfont.lfQuality == ANTIALIASED_QUALITY || f.logfont.lfQuality == CLEARTYPE_QUALITY;
        f.font = OpenPortableFont(face, f.logfont.lfHeight, bold, aa, f.logfont.lfWidth);
    }
    return f.font;
}

// The font that GDI itself would use for a context: its selected font, or the system font.
PortableFont* GdiFont(HDC dc) {
    EnsureStockFonts();
    auto it = T().dcs.find(dc);
    HGDIOBJ font = (it != T().dcs.end() && it->second.current.font) ? it->second.current.font : T().stockSystem;
    return GetPortableFont(font);
}

DcTextState* FindState(HDC dc) {
    auto it = T().dcStates.find(dc);
    return it == T().dcStates.end() ? nullptr : &it->second;
}

// Adds the rectangle (clipped to the buffer) to what the context has drawn.
void NoteDrawn(DcTextState& s, int64_t left, int64_t top, int64_t right, int64_t bottom) {
    left = std::max<int64_t>(left, 0), top = std::max<int64_t>(top, 0);
    right = std::min<int64_t>(right, s.width), bottom = std::min<int64_t>(bottom, s.height);
    if (left >= right || top >= bottom) return;
    const RECT r{int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)};
    s.drawnBounds = s.drawn ? RECT{std::min(s.drawnBounds.left, r.left), std::min(s.drawnBounds.top, r.top),
                                   std::max(s.drawnBounds.right, r.right), std::max(s.drawnBounds.bottom, r.bottom)}
                            : r;
    s.drawn = true;
}

void DrawInto(DcTextState& s, PortableFont* font, const std::string& text, int32_t x, int32_t y, const RECT* rect) {
    // The rectangle of the call and the context's clip, both when both are there.
    RECT both{0, 0, s.width, s.height};
    const RECT* clip = nullptr;
    const RECT* own = s.hasClip ? &s.clip : nullptr;
    for (const RECT* r : {rect, own}) {
        if (!r) continue;
        both = {std::max(both.left, r->left), std::max(both.top, r->top), std::min(both.right, r->right),
                std::min(both.bottom, r->bottom)};
        clip = &both;
    }
    uint16_t* pixels = s.pixels;
    int32_t width = s.width, height = s.height;
    int32_t originX = 0, originY = 0;
    if (clip) {
        const int32_t left = std::max(clip->left, 0), right = std::min(clip->right, s.width);
        const int32_t top = std::max(clip->top, 0), bottom = std::min(clip->bottom, s.height);
        if (left >= right || top >= bottom) return;
        pixels =
            reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(s.pixels) + static_cast<int64_t>(top) * s.pitch) +
            left;
        width = right - left;
        height = bottom - top;
        x -= left;
        y -= top;
        originX = left;
        originY = top;
    }
    {
        // In buffer coordinates, within the clip: the text's box with a margin of its height.
        const int64_t margin = std::max<int64_t>(font->GetHeight(), 1);
        const int64_t bx = int64_t(originX) + x, by = int64_t(originY) + y;
        NoteDrawn(s, std::max<int64_t>(bx - margin, originX), std::max<int64_t>(by - margin, originY),
                  std::min<int64_t>(bx + font->GetTextWidth(text) + margin, int64_t(originX) + width),
                  std::min<int64_t>(by + font->GetHeight() + margin, int64_t(originY) + height));
    }
    if (s.bkMode == OPAQUE) {
        const int64_t x0 = std::max<int64_t>(x, 0),
                      x1 = std::min<int64_t>(int64_t(x) + font->GetTextWidth(text), width);
        const int64_t y0 = std::max<int64_t>(y, 0), y1 = std::min<int64_t>(int64_t(y) + font->GetHeight(), height);
        const uint16_t bk = ColorRefToRgb565(s.bkColour);
        for (int64_t row = y0; row < y1 && x0 < x1; ++row) {
            auto* line = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) + row * s.pitch);
            std::fill(line + x0, line + x1, bk);
        }
    }
    font->DrawText(text, pixels, s.pitch, width, height, x, y, ColorRefToRgb565(s.textColour));
}

// Lines of a multi-line DrawText: split at line ends and, with DT_WORDBREAK, wrapped at spaces.
std::vector<std::string> LayoutLines(PortableFont* font, const std::string& text, int32_t width, bool wrap) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string para = text.substr(pos, end - pos);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        pos = end + 1;
        if (!wrap || font->GetTextWidth(para) <= width) {
            lines.push_back(para);
            continue;
        }
        std::string line;
        size_t i = 0;
        while (i < para.size()) {
            size_t wordEnd = para.find(' ', i);
            if (wordEnd == std::string::npos) wordEnd = para.size();
            const std::string word = para.substr(i, wordEnd - i);
            const std::string candidate = line.empty() ? word : line + " " + word;
            if (!line.empty() && font->GetTextWidth(candidate) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            i = wordEnd + 1;
        }
        lines.push_back(line);
    }
    return lines;
}

// DrawText as the emulated GDI does it: any number of lines in the context's own font.
int GdiDrawText(HDC dc, const std::string& text, RECT* rect, uint32_t format) {
    if (!rect) return 0;
    PortableFont* font = GdiFont(dc);
    if (!font) return 0;
    const int32_t W = rect->right - rect->left, H = rect->bottom - rect->top;
    const int32_t h = font->GetHeight();
    std::vector<std::string> lines;
    if (format & DT_SINGLELINE)
        lines.push_back(text);
    else
        lines = LayoutLines(font, text, W, (format & DT_WORDBREAK) != 0);
    const int32_t total = h * static_cast<int32_t>(lines.size());
    if (format & DT_CALCRECT) {
        int32_t widest = 0;
        for (const auto& l : lines) widest = std::max(widest, font->GetTextWidth(l));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }
    DcTextState* s = FindState(dc);
    if (!s || !s->pixels) return 0;
    int32_t y = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y += (H - h) / 2;
        else if (format & DT_BOTTOM)
            y += H - h;
    }
    for (const auto& l : lines) {
        const int32_t w = font->GetTextWidth(l);
        int32_t x = rect->left;
        if (format & DT_CENTER)
            x += (W - w) / 2;
        else if (format & DT_RIGHT)
            x += W - w;
        DrawInto(*s, font, l, x, y, (format & DT_NOCLIP) ? nullptr : rect);
        y += h;
    }
    return total;
}

}  // namespace

std::string MakeTextString(const char* text, int32_t count) {
    if (!text) return {};
    if (count < 0) return std::string(text);
    return std::string(text, static_cast<size_t>(count));
}

bool IsPortableTextEnabled() {
    std::lock_guard<std::recursive_mutex> lock(T().mutex);
    ReadSwitchLocked();
    return T().portable == 1;
}

int GetPortableTextSetting() {
    std::lock_guard<std::recursive_mutex> lock(T().mutex);
    ReadSwitchLocked();
    return T().setting;
}

void ResetPortableTextSwitch() {
    std::lock_guard<std::recursive_mutex> lock(T().mutex);
    T().portable = -1;
    T().setting = 0;
}

int PortableAddFontResourceEx(const char* file, uint32_t flags, void* reserved) {
    IsPortableTextEnabled();
    if (!file) return 0;
    return RegisterFontFile(file) ? 1 : 0;
}

BOOL PortableRemoveFontResourceEx(const char* file, uint32_t flags, void* reserved) {
    if (!file) return 0;
    const bool exists = !ResolvePathIgnoringCase(file).empty();
    UnregisterFontFile(file);
    return exists ? 1 : 0;
}

HFONT PortableCreateFontIndirect(const LOGFONTA* logfont) {
    if (!logfont) return nullptr;
    std::lock_guard<std::recursive_mutex> lock(T().mutex);
    HGDIOBJ h = NewHandle();
    FontObject& f = T().fonts[h];
    f.logfont = *logfont;
    f.font = nullptr;
    f.tried = false;
    return static_cast<HFONT>(h);
}

BOOL PortableDeleteObject(HGDIOBJ object) {
    std::lock_guard<std::recursive_mutex> lock(T().mutex);
    TextState& t = T();
    auto it = t.fonts.find(object);
    if (it == t.fonts.end() || it->second.stock) return it != t.fonts.end() ? 1 : 0;
    DestroyPortableFont(it->second.font);
    t.fonts.erase(it);
    for (auto& [dc, state] : t.dcStates)
        if (state.font == object) state.font = nullptr;
    for (auto& [dc, gdi] : t.dcs) {
        if (gdi.current.font == object) gdi.current.font = nullptr;
        for (auto& saved : gdi.saved)
            if (saved.font == object) saved.font = nullptr;
    }
    return 1;
}

HGDIOBJ PortableSelectObject(HDC dc, HGDIOBJ object) {
    std::lock_guard<std::recursive_mutex> lock(T().mutex);
    TextState& t = T();
    EnsureStockFonts();
    auto font = t.fonts.find(object);
    if (font != t.fonts.end() && !font->second.stock) t.dcStates[dc].font = static_cast<HFONT>(object);
    // The emulated context: fonts are the only objects it selects.
    auto gdi = t.dcs.find(dc);
    if (gdi == t.dcs.end() || font == t.fonts.end()) return nullptr;
    HGDIOBJ previous = gdi->second.current.font ? gdi->second.current.font : t.stockSystem;
    gdi->second.current.font = object;
    return previous;
}

COLORREF PortableSetTextColor(HDC dc, COLORREF colour) {
    std::lock_guard<std::recursive_mutex> lock(T().mutex);
    T().dcStates[dc].textColour = colour;
    auto gdi = T().dcs.find(dc);
    if (gdi == T().dcs.end()) return CLR_INVALID;
    return std::exchange(gdi->second.current.textColour, colour);
}

COLORREF PortableSetBkColor(HDC dc, COLORREF colour) {
    std::lock_guard<std::recursive_mutex> lock(T().mutex);
    T().dcStates[dc].bkColour = colour;
    auto gdi = T().dcs.find(dc);
    if (gdi == T().dcs.end()) return CLR_INVALID;
    return std::exchange(gdi->second.current.bkColour, colour);
}

int PortableSetBkMode(HDC dc, int mode) {
    std::lock_guard<std::recursive_mutex> lock(T().mutex);
    T().dcStates[dc].bkMode = mode;
    auto gdi = T().dcs.find(dc);
    if (gdi == T().dcs.end()) return 0;
    return std::exchange(gdi->second.current.bkMode, mode);
}

BOOL PortableTextOut(HDC dc, int32_t x, int32_t y, const char* text, int32_t count) {
    std::lock_guard<std::recursive_mutex> lock(T().mutex);
    ReadSwitchLocked();
    DcTextState* s = FindState(dc);
    if (!s || !s->pixels) return 0;
    PortableFont* font = s->font ? GetPortableFont(s->font) : nullptr;
    if (!font) font = GdiFont(dc);  // what GDI itself would draw with
    if (!font) return 0;
    GdiFlush();
    DrawInto(*s, font, MakeTextString(text, count), x, y, nullptr);
    return 1;
}

int PortableDrawText(HDC dc, const char* text, int32_t count, RECT* rect, uint32_t format) {
    std::lock_guard<std::recursive_mutex> lock(T().mutex);
    ReadSwitchLocked();
    std::string s = MakeTextString(text, count);
    DcTextState* state = FindState(dc);
    PortableFont* font = (state && state->font) ? GetPortableFont(state->font) : nullptr;
    const bool portable = rect && (format & DT_SINGLELINE) && font && ((format & DT_CALCRECT) || state->pixels);
    if (!portable) return GdiDrawText(dc, s, rect, format);

    const int32_t W = rect->right - rect->left, H = rect->bottom - rect->top;
    if ((format & DT_END_ELLIPSIS) && font->GetTextWidth(s) > W) {
        while (!s.empty() && font->GetTextWidth(s + "...") > W) s.pop_back();
        s += "...";
    }
    const int32_t w = font->GetTextWidth(s), h = font->GetHeight();
    if (format & DT_CALCRECT) {
        rect->right = rect->left + w;
        rect->bottom = rect->top + h;
        return h;
    }
    int32_t x = rect->left, y = rect->top;
    if (format & DT_CENTER)
        x += (W - w) / 2;
    else if (format & DT_RIGHT)
        x += W - w;
    if (format & DT_VCENTER)
        y += (H - h) / 2;
    else if (format & DT_BOTTOM)
        y += H - h;
    GdiFlush();
    DrawInto(*state, font, s, x, y, (format & DT_NOCLIP) ? nullptr : rect);
    return h;
}

BOOL PortableGetTextExtentPoint32(HDC dc, const char* text, int32_t count, SIZE* size) {
    if (!size) return 0;
    std::lock_guard<std::recursive_mutex> lock(T().mutex);
    ReadSwitchLocked();
    DcTextState* s = FindState(dc);
    PortableFont* font = (s && s->font) ? GetPortableFont(s->font) : nullptr;
    if (!font) {
        // GDI measures in the context's own font; it cannot measure without a context.
        if (T().dcs.find(dc) == T().dcs.end()) return 0;
        font = GdiFont(dc);
        if (!font) return 0;
    }
    const std::string t = MakeTextString(text, count);
    size->cx = font->GetTextWidth(t);
    size->cy = font->GetHeight();
    return 1;
}

void RegisterSurfaceDC(HDC dc, uint16_t* pixels, int32_t pitch, int32_t width, int32_t height) {
    std::lock_guard<std::recursive_mutex> lock(T().mutex);
    DcTextState& s = T().dcStates[dc];
    s = DcTextState{};
    // A buffer that cannot hold its rows is not drawn into.
    if (!pixels || width <= 0 || height <= 0 || pitch < width * 2) return;
    s.pixels = pixels;
    s.pitch = pitch;
    s.width = width;
    s.height = height;
}

int PortableIntersectClipRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    std::lock_guard<std::recursive_mutex> lock(T().mutex);
    DcTextState* s = FindState(dc);
    if (!s || !s->pixels) return 0;
    const RECT r{left, top, right, bottom};
    s->clip = s->hasClip ? RECT{std::max(s->clip.left, r.left), std::max(s->clip.top, r.top),
                                std::min(s->clip.right, r.right), std::min(s->clip.bottom, r.bottom)}
                         : r;
    s->hasClip = true;
    const bool empty = s->clip.left >= s->clip.right || s->clip.top >= s->clip.bottom || s->clip.right <= 0 ||
                       s->clip.bottom <= 0 || s->clip.left >= s->width || s->clip.top >= s->height;
    return empty ? NULLREGION : SIMPLEREGION;
}

int PortableRemoveClip(HDC dc) {
    std::lock_guard<std::recursive_mutex> lock(T().mutex);
    DcTextState* s = FindState(dc);
    if (!s) return 0;
    s->hasClip = false;
    return SIMPLEREGION;
}

bool SurfaceDCDrawnBounds(HDC dc, RECT* bounds) {
    std::lock_guard<std::recursive_mutex> lock(T().mutex);
    const DcTextState* s = FindState(dc);
    if (!s || !s->drawn) return false;
    if (bounds) *bounds = s->drawnBounds;
    return true;
}

void UnregisterSurfaceDC(HDC dc) {
    std::lock_guard<std::recursive_mutex> lock(T().mutex);
    T().dcStates.erase(dc);
}

HDC CreateCompatibleDC(HDC reference) {
    std::lock_guard<std::recursive_mutex> lock(T().mutex);
    HDC dc = static_cast<HDC>(NewHandle());
    T().dcs[dc];
    return dc;
}

BOOL DeleteDC(HDC dc) {
    std::lock_guard<std::recursive_mutex> lock(T().mutex);
    T().dcStates.erase(dc);
    return T().dcs.erase(dc) ? 1 : 0;
}

int SaveDC(HDC dc) {
    std::lock_guard<std::recursive_mutex> lock(T().mutex);
    auto it = T().dcs.find(dc);
    if (it == T().dcs.end()) return 0;
    it->second.saved.push_back(it->second.current);
    return static_cast<int>(it->second.saved.size());
}

BOOL RestoreDC(HDC dc, int saved) {
    std::lock_guard<std::recursive_mutex> lock(T().mutex);
    auto it = T().dcs.find(dc);
    if (it == T().dcs.end()) return 0;
    auto& stack = it->second.saved;
    const int depth = static_cast<int>(stack.size());
    const int level = saved < 0 ? depth + saved + 1 : saved;
    if (level < 1 || level > depth) return 0;
    it->second.current = stack[level - 1];
    stack.resize(level - 1);
    return 1;
}

BOOL GdiFlush() { return 1; }

HGDIOBJ GetStockObject(int which) {
    std::lock_guard<std::recursive_mutex> lock(T().mutex);
    EnsureStockFonts();
    switch (which) {
        case SYSTEM_FONT: return T().stockSystem;
        case DEFAULT_GUI_FONT: return T().stockGui;
        case ANSI_VAR_FONT: return T().stockAnsiVar;
        default: return nullptr;
    }
}

}  // namespace qyx::platform
