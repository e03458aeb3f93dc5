#include "display/TextDevice.h"

#include <atomic>

using namespace qyx::platform;

TextDevice::HGDIOBJ TextDevice::SelectObject(HDC dc, HGDIOBJ object) { return PortableSelectObject(dc, object); }
TextDevice::COLORREF TextDevice::SetTextColor(HDC dc, COLORREF colour) { return PortableSetTextColor(dc, colour); }
TextDevice::COLORREF TextDevice::SetBkColor(HDC dc, COLORREF colour) { return PortableSetBkColor(dc, colour); }
int TextDevice::SetBkMode(HDC dc, int mode) { return PortableSetBkMode(dc, mode); }
TextDevice::BOOL TextDevice::TextOut(HDC dc, int32_t x, int32_t y, const char* text, int32_t count) {
    return PortableTextOut(dc, x, y, text, count);
}
TextDevice::BOOL TextDevice::GetTextExtentPoint32(HDC dc, const char* text, int32_t count, SIZE* size) {
    return PortableGetTextExtentPoint32(dc, text, count, size);
}

namespace {
std::atomic<TextDevice*> g_device{nullptr};

TextDevice& PortableDevice() {
    static TextDevice* device = new TextDevice;
    return *device;
}

struct ThreadMeasureDC {
    HDC dc = CreateCompatibleDC(nullptr);
    ~ThreadMeasureDC() {
        if (dc) DeleteDC(dc);
    }
};
}  // namespace

TextDevice& ActiveTextDevice() {
    TextDevice* d = g_device.load(std::memory_order_acquire);
    return d ? *d : PortableDevice();
}

void SetActiveTextDevice(TextDevice* device) { g_device.store(device, std::memory_order_release); }

HDC GetMeasureDC() {
    thread_local ThreadMeasureDC measure;
    return measure.dc;
}
