// A typeface under another family name: a TrueType/OpenType font file (sfnt) rewritten with a
// naming table that declares the new family, every other table kept as it is. The demo data puts
// an open typeface under the name of the game's own font this way (the client files a registered
// font under the family it declares).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace demodata {

// The font with family `family` (style "Regular"): the family, full, unique and PostScript names of
// both the Macintosh and the Windows name records are replaced, every other name (copyright,
// licence, version, ...) is kept. `family` holds printable ASCII only. Nothing (and `error` set)
// for anything that is not a whole, well-formed sfnt with a naming table.
std::optional<std::vector<uint8_t>> WithFamilyName(const std::vector<uint8_t>& font, const std::string& family,
                                                   std::string& error);

// The family name a font file declares (name 1 of the Windows or Macintosh records); "" when none.
std::string DeclaredFamilyName(const std::vector<uint8_t>& font);

}  // namespace demodata
