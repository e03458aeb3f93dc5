#include "Interface/social/SocialTexts.h"

#include "core/LocalizedTextTable.h"

namespace social {

std::string FitText(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    size_t n = maxBytes;
    // Step back over continuation bytes so that the cut falls before a lead byte.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return std::string(text.substr(0, n));
}

std::string FillQuestion(int textId, std::string_view value, size_t maxBytes) {
    const std::string format = LocalizedTextTable::Get(textId);
    std::string out;
    if (auto filled = FillChecked(format, {value}))
        out = std::move(*filled);
    else
        out = FillPlaceholders(format, {value});
    return FitText(out, maxBytes);
}

}  // namespace social
