// The system clipboard through SDL (the video subsystem must be up): plain text, and an image
// (encoded bytes of one MIME type) offered from any thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qyx::platform {

// Puts the text (the game's code page) on the clipboard as plain text in UTF-8, as other programs
// read it: at once on the window thread, with its next events from another thread. False when the
// clipboard cannot be reached.
bool CopyTextToClipboard(const std::string& text);
// Puts a text of the system's own (UTF-8, as file names come) on the clipboard and in the primary
// selection, byte for byte; on the window thread only (a debug build stops elsewhere). False when
// the clipboard cannot be reached.
bool CopySystemTextToClipboard(const std::string& utf8);

// Offers the encoded image under `mimeType` (e.g. "image/png") in place of what the clipboard
// held. SDL's clipboard belongs to the window thread: called there, the image is on the clipboard
// on return; called on another thread, it is handed over and arrives with the window thread's next
// events. False when there is nothing to offer or the clipboard cannot be reached.
bool OfferImageToClipboard(std::vector<uint8_t> image, const std::string& mimeType);

}  // namespace qyx::platform
