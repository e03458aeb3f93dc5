// Conversions between the game's single-byte text (Windows-1252) and UTF-8, and the control
// character of a key pressed with Ctrl.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace qyx::platform {

// Byte by byte: ASCII stays, 0xA0-0xFF are U+00A0-U+00FF, 0x80-0x9F the code page's characters;
// the five undefined bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) are dropped.
std::string Cp1252ToUtf8(std::string_view text);

// Decodes UTF-8 (malformed sequences become U+FFFD and the offending byte starts the next
// character) and keeps what the code page can show; every other character is dropped.
std::string Utf8ToCp1252(std::string_view text);

// The Unicode character of one code-page byte, or 0 for the five undefined bytes.
uint32_t Cp1252ToCodePoint(unsigned char byte);

// Backspace (8), Tab (9), Enter (13) and Escape (27) answer themselves; with Ctrl (bit 2) and
// without Alt (bit 4) the keys 'A'-'Z' answer 1-26; everything else 0.
int KeyToControlChar(int key, int modifiers);

}  // namespace qyx::platform
