// Rules for the relative paths of the patch list and for classifying files of the game folder.
// Pure text functions: nothing here touches the disk.
//
// A patch path is relative to the game folder, a byte string with '/' between components, and is
// compared with other paths after LowerPath (ASCII letters only), so letter case never matters.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace patch {

// Longest listed path and longest keep pattern, in bytes.
inline constexpr size_t kMaxFilePathBytes = 240;
inline constexpr size_t kMaxKeepPatternBytes = 200;
// Longest name (the text after the last '/') of a listed file: it is installed through a
// temporary beside it whose name is 16 bytes longer, which the system's 255-byte limit must take.
inline constexpr size_t kMaxFileNameBytes = 239;

// True when `path` may name a listed or deleted file: 1 to 240 bytes, not starting with '/', no
// control byte, 0x7F, '\', ':', '*', '?', '"', '<', '>' or '|', and every component accepted by
// IsSafePathComponent (so no empty, "." or ".." component). Bytes 0x80-0xFF are allowed.
bool IsSafeFilePath(std::string_view path);

// True when no component of `path` is longer than kMaxFileNameBytes.
bool FitsNameLimit(std::string_view path);

// True when `path` can be reached below the game folder one component at a time, each folder on
// the way opened through the one before it: not empty, not starting with '/', no NUL byte, and no
// empty, "." or ".." component. Any local file the folder walk finds passes; the sweep removes
// such files whatever else their names hold (':', device names, a trailing '.').
bool IsReachablePath(std::string_view path);

// True when `component` (the text between two '/') may be part of a path: not empty, not "." or
// "..", not ending with '.' or ' ', not starting with ' ', and its part before the first '.' is
// not a device name (con, prn, aux, nul, com1-com9, lpt1-lpt9) in any letter case.
bool IsSafePathComponent(std::string_view component);

// True when `pattern` may stand in a "keep" entry: 1 to 200 bytes, not starting with '/', no ".."
// anywhere, no control byte, '\', ':', '"', '<', '>' or '|'. '*', '?' and 0x7F are allowed.
bool IsSafePath(std::string_view pattern);

// Copy with A-Z turned into a-z; every other byte unchanged.
std::string LowerPath(std::string_view path);

// Copy with every '/' turned into '\' (the list's form as the publisher's tools show it).
std::string ToNativePath(std::string_view path);

// True when the lower-cased path ends with a program or library extension (".exe", ".dll", ...).
bool IsProgramFile(std::string_view path);

// True when `pattern` matches the whole of `text`: '*' matches any run of bytes ('/' included, the
// empty run too), '?' exactly one byte, any other byte itself with A-Z and a-z taken as equal.
// Runs in time proportional to the product of the lengths at worst (no exponential backtracking).
bool WildcardMatch(const char* pattern, const char* text);

// True when one of `patterns` keeps `path`: a pattern holding '/' is matched against the whole
// path; a pattern without '/' only against a path that has no '/' (a file at the top).
bool IsKept(std::string_view path, const std::vector<std::string>& patterns);

// The name of the server folder that `path` lies in ("Server Files/<name>/...", the prefix in any
// letter case, the name as written), or "" when it lies in none.
std::string ServerFolderOfPath(std::string_view path);

// True when an update concerns `path` for the chosen server folder: paths outside "Server Files"
// and paths of server folders that exist locally always; others only when their server folder is
// the chosen one (letter case ignored).
bool BelongsToServer(std::string_view path, std::string_view chosenServerFolder, bool folderExists);

}  // namespace patch
