// Texts of the social windows: a localized question filled with a player's text, and texts cut to
// the size of the fields that hold them.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace social {

// At most `maxBytes` bytes of `text`, never ending inside a UTF-8 sequence.
std::string FitText(std::string_view text, size_t maxBytes);
// Localized text `textId` with `value` in place of its one %s (taken literally, never as a
// format); a translation with other conversions gets the value in the first and the others
// empty. At most `maxBytes` bytes.
std::string FillQuestion(int textId, std::string_view value, size_t maxBytes);

}  // namespace social
