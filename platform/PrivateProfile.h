// A small reader of INI files in the private-profile manner: "[Section]" headers and "Key=Value"
// lines, names matched without regard to ASCII case, ';' and '#' lines ignored.
#pragma once
#include <string>
#include <string_view>

namespace qyx::platform {

// The integer value of `key` in `section` of the INI text: leading blanks skipped, an optional
// sign and decimal digits (clamped to int), what follows ignored; 0 for a value without digits;
// `defaultValue` when the section or key is missing.
int ParsePrivateProfileInt(std::string_view contents, std::string_view section, std::string_view key, int defaultValue);

// The same from a file; a missing or unreadable file gives `defaultValue`. At most 1 MiB is read.
int GetPrivateProfileInt(const std::string& section, const std::string& key, int defaultValue, const std::string& path);

}  // namespace qyx::platform
