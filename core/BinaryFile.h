// Whole-file reads and replace-by-rename writes for the program's own binary files, and the
// little-endian field helpers their codecs share.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class ReadFileResult { Ok, Missing, TooLarge, Error };

// Reads the whole file into out (replaced). Files larger than maxSize are not read.
ReadFileResult ReadWholeFile(const std::string& path, uint64_t maxSize, std::vector<uint8_t>& out);
// The same through the open descriptor `fd`, from its start (the caller closes it).
ReadFileResult ReadWholeOpenFile(int fd, uint64_t maxSize, std::vector<uint8_t>& out);
// Writes to a new temporary "<path>.XXXXXX" of a unique name in the same folder (made
// exclusively, so never through a link or into an existing file), flushes it to disk and renames
// it over path, so a crash or a full disk never leaves a half-written file. False on any failure
// (the old file stays, the temporary goes). The new file gets `mode` (0600 for files only the user
// may read).
bool WriteFileReplacing(const std::string& path, const void* data, size_t size, unsigned mode = 0644);
// Creates the folder and its missing parents, each with 0755 less the creation mask (so never
// writable by the group or others, whatever the mask). True when it exists afterwards.
bool MakeDirectories(const std::string& folder);

inline uint16_t LoadLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t LoadLE32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
inline void AppendLE16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void AppendLE32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void AppendBytes(std::vector<uint8_t>& b, const void* p, size_t n) {
    const auto* c = static_cast<const uint8_t*>(p);
    b.insert(b.end(), c, c + n);
}
