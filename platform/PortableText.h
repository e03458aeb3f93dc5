// GDI-shaped text calls over an in-process device-context emulation. Text is always measured and
// drawn by the portable font engine (PortableFont.h) straight into RGB565 pixels that the caller
// owns; there is no system GDI. "QYX_SDL3.ini" [Text] Portable is still read once and traced.
//
// Device contexts for the surface layer:
//   HDC dc = CreateCompatibleDC(nullptr);          // a fresh device context (emulated)
//   RegisterSurfaceDC(dc, pixels, pitch, w, h);    // text now draws into the caller's buffer:
//                                                  // pixels = first RGB565 pixel, pitch = bytes
//                                                  // per row (any value >= w * 2), w x h pixels.
//                                                  // The buffer must outlive the registration.
//   ... PortableSelectObject / PortableSetTextColor / PortableTextOut / PortableDrawText ...
//   UnregisterSurfaceDC(dc);                       // before the buffer goes away or moves
//   DeleteDC(dc);
// Each registration resets the context's text state to black text on white, OPAQUE, no font.
// SaveDC/RestoreDC keep and restore the emulated context's selections and colours; GdiFlush does
// nothing (drawing is immediate). Any non-null handle value may be registered.
//
// Locking: one recursive TextStateMutex guards all of this; FontEngineMutex is taken inside it.
#pragma once
#include <cstdint>
#include <string>

namespace qyx::platform {

struct HDC__;
using HDC = HDC__*;
struct HFONT__;
using HFONT = HFONT__*;
using HGDIOBJ = void*;
using COLORREF = uint32_t;  // 0x00BBGGRR
using BOOL = int;

struct RECT {
    int32_t left, top, right, bottom;
    bool operator==(const RECT&) const = default;
};
struct SIZE {
    int32_t cx, cy;
};
struct LOGFONTA {
    int32_t lfHeight;
    int32_t lfWidth;
    int32_t lfEscapement;
    int32_t lfOrientation;
    int32_t lfWeight;
    uint8_t lfItalic;
    uint8_t lfUnderline;
    uint8_t lfStrikeOut;
    uint8_t lfCharSet;
    uint8_t lfOutPrecision;
    uint8_t lfClipPrecision;
    uint8_t lfQuality;
    uint8_t lfPitchAndFamily;
    char lfFaceName[32];
};

constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) { return r | (uint32_t(g) << 8) | (uint32_t(b) << 16); }
// COLORREF to RGB565.
constexpr uint16_t ColorRefToRgb565(COLORREF c) {
    return static_cast<uint16_t>(((c & 0xF8) << 8) | (((c >> 8) & 0xFC) << 3) | (((c >> 16) & 0xFF) >> 3));
}

inline constexpr uint32_t DT_TOP = 0x0, DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4,
                          DT_BOTTOM = 0x8, DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40,
                          DT_NOCLIP = 0x100, DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800, DT_END_ELLIPSIS = 0x8000;
inline constexpr int TRANSPARENT = 1, OPAQUE = 2;
inline constexpr uint8_t DEFAULT_QUALITY = 0, NONANTIALIASED_QUALITY = 3, ANTIALIASED_QUALITY = 4,
                         CLEARTYPE_QUALITY = 5;
inline constexpr int32_t FW_NORMAL = 400, FW_SEMIBOLD = 600, FW_BOLD = 700;
inline constexpr uint32_t FR_PRIVATE = 0x10;
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
inline constexpr int ANSI_VAR_FONT = 12, SYSTEM_FONT = 13, DEFAULT_GUI_FONT = 17;

// The switch from "QYX_SDL3.ini" (program folder, else its "settings" folder), read and traced
// once per run. Text is drawn portably whatever it says, so this answers true.
bool IsPortableTextEnabled();
// The value that was read: 1 when [Text] Portable is non-zero, else 0 (reads it when needed).
int GetPortableTextSetting();
// Forgets the switch so that the next call reads the INI file again. Tests.
void ResetPortableTextSwitch();

int PortableAddFontResourceEx(const char* file, uint32_t flags, void* reserved);
BOOL PortableRemoveFontResourceEx(const char* file, uint32_t flags, void* reserved);
HFONT PortableCreateFontIndirect(const LOGFONTA* logfont);
// The record of an anti-aliased face of the given size and weight, every other field zero: the
// game's own fonts (the windows', the loading screens', the character screens').
LOGFONTA AntialiasedLogFont(const char* face, int32_t height, int32_t width, int32_t weight);
BOOL PortableDeleteObject(HGDIOBJ object);
HGDIOBJ PortableSelectObject(HDC dc, HGDIOBJ object);
COLORREF PortableSetTextColor(HDC dc, COLORREF colour);
COLORREF PortableSetBkColor(HDC dc, COLORREF colour);
int PortableSetBkMode(HDC dc, int mode);
// `count` bytes of Windows-1252 text (a negative count: up to the terminating zero).
BOOL PortableTextOut(HDC dc, int32_t x, int32_t y, const char* text, int32_t count);
int PortableDrawText(HDC dc, const char* text, int32_t count, RECT* rect, uint32_t format);
BOOL PortableGetTextExtentPoint32(HDC dc, const char* text, int32_t count, SIZE* size);

// The context's clip rectangle, as GDI's IntersectClipRect keeps it (one rectangle): text drawn
// into the context afterwards is cut to it. Answers NULLREGION (empty), SIMPLEREGION or ERROR
// (no surface). PortableRemoveClip (GDI's SelectClipRgn with no region) drops it; a new surface
// registration starts without one.
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
int PortableIntersectClipRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
int PortableRemoveClip(HDC dc);

void RegisterSurfaceDC(HDC dc, uint16_t* pixels, int32_t pitch, int32_t width, int32_t height);
void UnregisterSurfaceDC(HDC dc);
// Where the text drawn into the registered buffer since its registration can have gone, with a
// margin of the font's height for glyphs that reach past their advance: false when nothing was
// drawn.
bool SurfaceDCDrawnBounds(HDC dc, RECT* bounds);

// The emulated device contexts.
HDC CreateCompatibleDC(HDC reference);
BOOL DeleteDC(HDC dc);
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int saved);
BOOL GdiFlush();
HGDIOBJ GetStockObject(int which);

// Bytes of a text argument: null gives "", a negative count the bytes up to the zero.
std::string MakeTextString(const char* text, int32_t count);

}  // namespace qyx::platform
