// Checks for path parts that come from outside the program (character, account and server
// names, script names, patch paths, log file names). A name that fails is never joined into
// a path.
#pragma once
#include <string>
#include <string_view>

// True for a single, non-empty path component with no '/', '\\', NUL or control character
// (bytes below 0x20 and 0x7F), that is not "." or ".." and holds no "..".
bool IsSafePathComponent(std::string_view name);

// True when `path`, once made absolute and normalised (symbolic links resolved as far as they
// exist), lies inside `root` (or is `root` itself).
bool IsPathUnder(const std::string& root, const std::string& path);

// root + '/' + name when the name is a safe component and the result stays under root;
// otherwise "" (and the caller treats it as a failure).
std::string JoinSafe(const std::string& root, std::string_view name);
