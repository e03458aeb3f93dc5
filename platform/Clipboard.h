// The system clipboard: plain text in, through SDL (the video subsystem must be up).
#pragma once
#include <string>

namespace qyx::platform {

// Puts the text on the clipboard as plain text; false when the clipboard cannot be reached.
bool CopyTextToClipboard(const std::string& text);

}  // namespace qyx::platform
