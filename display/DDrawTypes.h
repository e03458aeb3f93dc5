// The DirectDraw-shaped structures, flags and result codes that the surface layer speaks.
// Members and their order follow the published 64-bit layout, so that sizes (136 for a surface
// description, 128 for blit effects) match what callers put in their size fields.
#pragma once
#include <cstdint>

#include "platform/PortableText.h"

using HRESULT = int32_t;
using DWORD = uint32_t;
using LONG = int32_t;

// The text layer's rectangle: one type for blits and text, so code that uses both needs no casts.
using RECT = qyx::platform::RECT;
struct POINT {
    LONG x;
    LONG y;
};

struct DDCOLORKEY {
    DWORD dwColorSpaceLowValue;
    DWORD dwColorSpaceHighValue;
};

struct DDPIXELFORMAT {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwFourCC;
    union {
        DWORD dwRGBBitCount;
        DWORD dwYUVBitCount;
        DWORD dwZBufferBitDepth;
        DWORD dwAlphaBitDepth;
        DWORD dwLuminanceBitCount;
        DWORD dwBumpBitCount;
        DWORD dwPrivateFormatBitCount;
    };
    union {
        DWORD dwRBitMask;
        DWORD dwYBitMask;
        DWORD dwStencilBitDepth;
        DWORD dwLuminanceBitMask;
        DWORD dwBumpDuBitMask;
        DWORD dwOperations;
    };
    union {
        DWORD dwGBitMask;
        DWORD dwUBitMask;
        DWORD dwZBitMask;
        DWORD dwBumpDvBitMask;
    };
    union {
        DWORD dwBBitMask;
        DWORD dwVBitMask;
        DWORD dwStencilBitMask;
        DWORD dwBumpLuminanceBitMask;
    };
    union {
        DWORD dwRGBAlphaBitMask;
        DWORD dwYUVAlphaBitMask;
        DWORD dwLuminanceAlphaBitMask;
        DWORD dwRGBZBitMask;
        DWORD dwYUVZBitMask;
    };
};

struct DDSCAPS2 {
    DWORD dwCaps;
    DWORD dwCaps2;
    DWORD dwCaps3;
    union {
        DWORD dwCaps4;
        DWORD dwVolumeDepth;
    };
};

struct DDSURFACEDESC2 {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    union {
        LONG lPitch;
        DWORD dwLinearSize;
    };
    union {
        DWORD dwBackBufferCount;
        DWORD dwDepth;
    };
    union {
        DWORD dwMipMapCount;
        DWORD dwRefreshRate;
        DWORD dwSrcVBHandle;
    };
    DWORD dwAlphaBitDepth;
    DWORD dwReserved;
    void* lpSurface;
    union {
        DDCOLORKEY ddckCKDestOverlay;
        DWORD dwEmptyFaceColor;
    };
    DDCOLORKEY ddckCKDestBlt;
    DDCOLORKEY ddckCKSrcOverlay;
    DDCOLORKEY ddckCKSrcBlt;
    union {
        DDPIXELFORMAT ddpfPixelFormat;
        DWORD dwFVF;
    };
    DDSCAPS2 ddsCaps;
    DWORD dwTextureStage;
};

class DDrawSurface;

struct DDBLTFX {
    DWORD dwSize;
    DWORD dwDDFX;
    DWORD dwROP;
    DWORD dwDDROP;
    DWORD dwRotationAngle;
    DWORD dwZBufferOpCode;
    DWORD dwZBufferLow;
    DWORD dwZBufferHigh;
    DWORD dwZBufferBaseDest;
    DWORD dwZDestConstBitDepth;
    union {
        DWORD dwZDestConst;
        DDrawSurface* lpDDSZBufferDest;
    };
    DWORD dwZSrcConstBitDepth;
    union {
        DWORD dwZSrcConst;
        DDrawSurface* lpDDSZBufferSrc;
    };
    DWORD dwAlphaEdgeBlendBitDepth;
    DWORD dwAlphaEdgeBlend;
    DWORD dwReserved;
    DWORD dwAlphaDestConstBitDepth;
    union {
        DWORD dwAlphaDestConst;
        DDrawSurface* lpDDSAlphaDest;
    };
    DWORD dwAlphaSrcConstBitDepth;
    union {
        DWORD dwAlphaSrcConst;
        DDrawSurface* lpDDSAlphaSrc;
    };
    union {
        DWORD dwFillColor;
        DWORD dwFillDepth;
        DWORD dwFillPixel;
        DDrawSurface* lpDDSPattern;
    };
    DDCOLORKEY ddckDestColorkey;
    DDCOLORKEY ddckSrcColorkey;
};

static_assert(sizeof(DDSURFACEDESC2) == 136, "surface description layout");
static_assert(sizeof(DDBLTFX) == 128, "blit effects layout");
static_assert(sizeof(DDPIXELFORMAT) == 32, "pixel format layout");

// Result codes.
inline constexpr HRESULT DD_OK = 0;
inline constexpr HRESULT MakeResult(uint32_t v) { return static_cast<HRESULT>(v); }
inline constexpr HRESULT DDERR_GENERIC = MakeResult(0x80004005);
inline constexpr HRESULT DDERR_UNSUPPORTED = MakeResult(0x80004001);
inline constexpr HRESULT DDERR_INVALIDPARAMS = MakeResult(0x80070057);
inline constexpr HRESULT DDERR_OUTOFMEMORY = MakeResult(0x8007000E);
inline constexpr HRESULT DDERR_NOTINITIALIZED = MakeResult(0x800401F0);
inline constexpr HRESULT DDERR_INVALIDOBJECT = MakeResult(0x88760082);
inline constexpr HRESULT DDERR_INVALIDPIXELFORMAT = MakeResult(0x88760091);
inline constexpr HRESULT DDERR_INVALIDRECT = MakeResult(0x88760096);
inline constexpr HRESULT DDERR_NOCOLORKEY = MakeResult(0x887600D7);
inline constexpr HRESULT DDERR_SURFACELOST = MakeResult(0x887601C2);
inline constexpr HRESULT DDERR_WASSTILLDRAWING = MakeResult(0x8876021C);
inline constexpr HRESULT DDERR_CANTCREATEDC = MakeResult(0x88760249);
inline constexpr HRESULT DDERR_NODC = MakeResult(0x8876024A);
inline constexpr HRESULT E_FAIL = MakeResult(0x80004005);

// Surface description flags.
inline constexpr DWORD DDSD_CAPS = 0x1;
inline constexpr DWORD DDSD_HEIGHT = 0x2;
inline constexpr DWORD DDSD_WIDTH = 0x4;
inline constexpr DWORD DDSD_PITCH = 0x8;
inline constexpr DWORD DDSD_PIXELFORMAT = 0x1000;
inline constexpr DWORD DDSD_LPSURFACE = 0x800;
inline constexpr DWORD DDPF_RGB = 0x40;
inline constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x40;
inline constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x200;
inline constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x800;
inline constexpr DWORD DDSCL_NORMAL = 0x8;

// Blit flags.
inline constexpr DWORD DDBLT_ASYNC = 0x200;
inline constexpr DWORD DDBLT_COLORFILL = 0x400;
inline constexpr DWORD DDBLT_DDFX = 0x800;
inline constexpr DWORD DDBLT_KEYSRC = 0x8000;
inline constexpr DWORD DDBLT_KEYSRCOVERRIDE = 0x10000;
inline constexpr DWORD DDBLT_WAIT = 0x1000000;
inline constexpr DWORD DDBLTFX_MIRRORLEFTRIGHT = 0x2;
inline constexpr DWORD DDBLTFAST_NOCOLORKEY = 0x0;
inline constexpr DWORD DDBLTFAST_SRCCOLORKEY = 0x1;
inline constexpr DWORD DDBLTFAST_DESTCOLORKEY = 0x2;
inline constexpr DWORD DDBLTFAST_WAIT = 0x10;
inline constexpr DWORD DDCKEY_DESTBLT = 0x2;
inline constexpr DWORD DDCKEY_SRCBLT = 0x8;
inline constexpr DWORD DDLOCK_WAIT = 0x1;
inline constexpr DWORD DDLOCK_READONLY = 0x10;
// Ours: the locker notes what it writes itself (DDrawSurface::NoteWritten), on a surface whose
// writes are tracked; a lock without it or DDLOCK_READONLY counts as a write of what it locks.
inline constexpr DWORD kLockNotesWrites = 0x80000000;

// RGB565, the one pixel format.
inline constexpr DWORD kRedMask565 = 0xF800;
inline constexpr DWORD kGreenMask565 = 0x07E0;
inline constexpr DWORD kBlueMask565 = 0x001F;
