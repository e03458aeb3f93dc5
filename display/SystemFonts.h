// The fonts this machine offers, reported the way a font enumeration reports them: one LOGFONTA
// per family. The list starts with a "System" entry (16 px, bold, as the system font is), then the
// families fontconfig knows (sorted, each once), then the families of the font files the process
// registered for itself (platform/PortableFont.h), then the usual game faces (Verdana, Arial,
// Tahoma, Times New Roman, Courier New) that the portable font engine draws with an installed
// font when the machine has no such family of its own.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/PortableText.h"

// Called once per font; enumeration stops when it returns 0.
using FontEnumProc = int (*)(const qyx::platform::LOGFONTA* logfont, const void* metrics, uint32_t fontType,
                             intptr_t param);
inline constexpr uint32_t kTrueTypeFontType = 4;

// Enumerates the fonts (only those of `face`, ASCII case ignored, when a face is given) and gives
// the last answer of `proc` (1 when nothing was reported). The device context is not needed.
int EnumSystemFonts(qyx::platform::HDC dc, const char* face, FontEnumProc proc, intptr_t param);

// The records EnumSystemFonts reports (without a face).
std::vector<qyx::platform::LOGFONTA> ListSystemFonts();
