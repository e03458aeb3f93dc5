// The rules page's text against arbitrary bytes: read into a wrap (lines joined, empty lines as
// forced breaks) and wrapped; and the options page's colour parts typed as any text. No crash, no
// line break byte survives into the wrap's source, and a colour part is always one byte.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "display/WordWrap.h"
#include "launcher/Pregame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    WordWrap wrap;
    pregame::AddRulesText(wrap, bytes);
    if (wrap.GetSource().find_first_of("\r\n") != std::string::npos) std::abort();
    wrap.WrapToLength(60, false);
    for (uint32_t i = 0; i < wrap.GetLineCount(); ++i) (void)wrap.GetLine(i);
    if (pregame::ColourPartValue(bytes) > 255) std::abort();
    if (pregame::ColourPartValue(bytes.substr(0, 3)) > 255) std::abort();
    return 0;
}
