// The screenshot's copy for other programs: every screenshot is also offered on the system
// clipboard as a PNG (platform/Clipboard.h), before its file is written.
#include <utility>
#include <vector>

#include "app/wiring/Wiring.h"
#include "core/Screenshot.h"
#include "platform/Clipboard.h"

namespace startup {
namespace {

// On the render thread, which takes the screenshots: the PNG is made here, the clipboard takes it
// on the window thread.
void OfferScreenshotOnClipboard(const Rgb565Surface& surface) {
    std::vector<uint8_t> png = EncodeScreenshotPng(surface);
    if (!png.empty()) qyx::platform::OfferImageToClipboard(std::move(png), "image/png");
}

}  // namespace

void WireScreenshotClipboard() { SetScreenshotClipboardHook(&OfferScreenshotOnClipboard); }

}  // namespace startup
