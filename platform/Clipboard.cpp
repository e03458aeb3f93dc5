#include "platform/Clipboard.h"

#include <SDL3/SDL.h>

#include <utility>

#include "platform/CodePage.h"
#include "platform/WindowThread.h"

namespace qyx::platform {

namespace {

// An image on offer: SDL hands it to other programs from the window thread until the next offer
// (or the end of video) calls ReleaseClipboardImage.
struct ClipboardImageOffer {
    std::vector<uint8_t> bytes;
    std::string mimeType;
};

const void* ProvideClipboardImage(void* userdata, const char* mimeType, size_t* size) {
    const auto* offer = static_cast<const ClipboardImageOffer*>(userdata);
    if (!offer || !mimeType || offer->mimeType != mimeType) {
        *size = 0;
        return nullptr;
    }
    *size = offer->bytes.size();
    return offer->bytes.data();
}

void ReleaseClipboardImage(void* userdata) { delete static_cast<ClipboardImageOffer*>(userdata); }

// On the window thread. From here on SDL owns the offer (its cleanup deletes it), even when the
// system clipboard refused it.
void PutImageOnClipboard(void* userdata) {
    AssertOnWindowThread("the clipboard's image");
    auto* offer = static_cast<ClipboardImageOffer*>(userdata);
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        delete offer;
        return;
    }
    const char* types[] = {offer->mimeType.c_str()};
    if (!SDL_SetClipboardData(&ProvideClipboardImage, &ReleaseClipboardImage, offer, types, 1))
        SDL_Log("clipboard: the image was not taken: %s", SDL_GetError());
}

// On the window thread.
bool PutTextOnClipboard(const std::string& text) {
    AssertOnWindowThread("the clipboard's text");
    return SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str());
}

}  // namespace

bool CopyTextToClipboard(const std::string& codePageText) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    const std::string text = Cp1252ToUtf8(codePageText);
    if (OnWindowThread()) return PutTextOnClipboard(text);
    return RunOnWindowThread([text] {
        if (SDL_WasInit(SDL_INIT_VIDEO) && !PutTextOnClipboard(text))
            SDL_Log("clipboard: the text was not taken: %s", SDL_GetError());
    });
}

bool CopySystemTextToClipboard(const std::string& utf8) {
    AssertOnWindowThread("the clipboard's text");
    if (!PutTextOnClipboard(utf8)) return false;
    SDL_SetPrimarySelectionText(utf8.c_str());
    return true;
}

bool OfferImageToClipboard(std::vector<uint8_t> image, const std::string& mimeType) {
    if (image.empty() || mimeType.empty() || !SDL_WasInit(SDL_INIT_VIDEO)) return false;
    auto* offer = new ClipboardImageOffer{std::move(image), mimeType};
    if (OnWindowThread()) {
        PutImageOnClipboard(offer);
        return true;
    }
    if (SDL_RunOnMainThread(&PutImageOnClipboard, offer, false)) return true;
    delete offer;
    return false;
}

}  // namespace qyx::platform
