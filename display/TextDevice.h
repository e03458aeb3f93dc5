// The device-context calls that the text routines (tagged text, word wrap, labels) draw and measure
// through. The process uses the portable text layer; a test or a tool can put another device in
// its place, for example one that records every piece of text with its colour and position.
#pragma once
#include <cstdint>

#include "platform/PortableText.h"

class TextDevice {
public:
    using HDC = qyx::platform::HDC;
    using HGDIOBJ = qyx::platform::HGDIOBJ;
    using COLORREF = qyx::platform::COLORREF;
    using BOOL = qyx::platform::BOOL;
    using SIZE = qyx::platform::SIZE;

    virtual ~TextDevice() = default;
    virtual HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
    virtual COLORREF SetTextColor(HDC dc, COLORREF colour);
    virtual COLORREF SetBkColor(HDC dc, COLORREF colour);
    virtual int SetBkMode(HDC dc, int mode);
    virtual BOOL TextOut(HDC dc, int32_t x, int32_t y, const char* text, int32_t count);
    virtual BOOL GetTextExtentPoint32(HDC dc, const char* text, int32_t count, SIZE* size);
};

// The device in use: the portable text layer unless one was set.
TextDevice& ActiveTextDevice();
// Puts a device in place (null: back to the portable text layer). The device must outlive its use.
void SetActiveTextDevice(TextDevice* device);

// A device context of the calling thread for measuring only (never drawn into): measuring needs a
// context to select a font into, and this one is never contended by another thread.
qyx::platform::HDC GetMeasureDC();
