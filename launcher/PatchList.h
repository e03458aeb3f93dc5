// The patch list: the signed text that describes one complete release of the game folder, its
// reader and its canonical writer.
//
// Text format (LF line ends; trailing CR and spaces dropped; empty lines and lines starting with
// '#' ignored; fields split at every TAB):
//   QYXPATCH\t1                    header, first line that is not ignored
//   version\t<1-19 digits>
//   created\t<free text>
//   file\t<sha256 hex>\t<size>\t<path>
//   delete\t<path>
//   sweep\t0|1
//   keep\t<wildcard pattern>
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace patch {

struct FileEntry {
    std::string sha256;  // SHA-256 of the uncompressed content, 64 characters 0-9 a-f
    uint64_t size = 0;   // uncompressed size in bytes
    std::string path;    // relative to the game folder, '/' between components, as listed

    bool operator==(const FileEntry&) const = default;
};

struct List {
    uint64_t version = 0;
    std::string created;               // free text, stored, never interpreted
    std::vector<FileEntry> files;      // in list order
    std::vector<std::string> deletes;  // paths to remove, as written
    bool sweep = false;                // unnamed files may be removed
    std::vector<std::string> keep;     // wildcard patterns of unnamed files the sweep keeps

    bool operator==(const List&) const = default;
};

// Reads `text` into `list` (replaced first). On failure stores the message in `error`, returns
// false and leaves in `list` what was read before the failing line.
bool ParseList(std::string_view text, List& list, std::string& error);

// The canonical text of `list`.
std::string WriteList(const List& list);

// `line` without its trailing CR and space characters.
std::string_view TrimLineEnd(std::string_view line);

// The fields of `line` between TABs; always at least one (empty fields count).
std::vector<std::string_view> SplitTabs(std::string_view line);

// True for exactly 64 characters, each 0-9 or a-f.
bool IsSha256Hex(std::string_view text);

// True for 1 to 19 ASCII digits. `number` is set to 0 first (unless the length is wrong) and
// accumulates the digits read before the first non-digit.
bool ParseUInt64(std::string_view text, uint64_t& number);

}  // namespace patch
