// Fetching and verifying the signed patch list, and the installed state of a game folder: the
// version of the last list applied and a cache of each local file's SHA-256 under its stamp (size,
// last-write time, status change time, inode and device), so that a routine check reads no
// unchanged file.
//
// State file (LF line ends):
//   version\t<decimal>
//   f\t<size>\t<mtime>\t<ctime>\t<inode>\t<device>\t<sha256>\t<lower-cased relative path>
//                                                          one per cached file
// An older client's line "f\t<size>\t<mtime>\t<sha256>\t<path>" is still read (and written back
// as it was), but its hash is never trusted: the file is read again.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "launcher/PatchFiles.h"
#include "launcher/PatchList.h"

namespace patch {

// Receives a download's body block by block; answering false aborts the download.
using ByteSink = std::function<bool(const char* data, size_t size)>;
// Downloads `address` into the sink: answers true only when the whole body reached the sink, and
// stops with false as soon as the sink refuses a block.
using Fetcher = std::function<bool(const std::string& address, const ByteSink& sink)>;

// Limits of the two downloads of the list.
inline constexpr size_t kMaxListBytes = 16u << 20;
inline constexpr size_t kMaxSignatureBytes = 4096;

struct CachedHash {
    uint64_t size = 0;
    uint64_t mtime = 0;  // last-write time, 100-nanosecond units since 1601-01-01 UTC
    std::string sha256;
    // What the file's owner cannot set (see FileStamp); inode 0 for an older client's entry.
    uint64_t ctime = 0;
    uint64_t inode = 0;
    uint64_t device = 0;

    bool operator==(const CachedHash&) const = default;
};

struct State {
    uint64_t version = 0;  // last list applied completely; 0 when none
    // One per file hashed so far, in the order added; the key is the lower-cased relative path.
    // A key may appear more than once: lookups find the first.
    std::vector<std::pair<std::string, CachedHash>> entries;

    // Lookup index beside `entries` (key -> first position), kept by UpdateCachedHash and rebuilt
    // when the number of entries changed behind its back. Change entries through the functions
    // below, or by appending or removing.
    mutable std::unordered_map<std::string, size_t> index;
    mutable size_t indexedCount = 0;
};

// A list as its publisher signed it: the exact bytes and the signature text (without its line end).
struct SignedList {
    std::string text;
    std::string signature;
};

// Downloads base + "manifest.txt" (at most 16 MiB) and base + "manifest.sig" (at most 4,096
// bytes), verifies the signature under `publicKeyHex`, reads the list and refuses one older than
// `installedVersion`. Changes nothing on disk. `signedList` (when given) receives the verified
// bytes and signature.
bool FetchVerifiedList(const std::string& baseAddress, const Fetcher& fetcher, const std::string& publicKeyHex,
                       uint64_t installedVersion, List& list, std::string& error, SignedList* signedList = nullptr);

// The most of a state file that is read (a cached hash takes about 150 bytes).
inline constexpr size_t kMaxStateBytes = 256u << 20;
// Fills `state` from the file at `path`; a missing or damaged file gives an empty or partial state.
// The file is opened without following a link at its name and without waiting, and read only when
// it is a regular file of this user's own that no other user may write; anything else gives the
// empty state and, in `ignored` (when given), why it was not read.
void ReadState(State& state, const std::string& path, std::string* ignored = nullptr);
// Fills `state` from the state file's text (what ReadState does once the file is read).
void ReadStateText(State& state, std::string_view text);
// The text of the state file for `state`.
std::string WriteStateText(const State& state);
// Writes the state into a temporary of its own beside `path` (path + ".<6 random characters>",
// made exclusively, so that writers at once never share one), flushes it and renames it over
// `path`; true when replaced. A failed write leaves no temporary behind.
bool WriteState(const State& state, const std::string& path);

// True when the file `entry.path` under the game folder (found through the run's `lookup`) has the
// listed size and SHA-256. A file of another size is never read (its size decides); otherwise the
// hash comes from the cache when the file's whole stamp (FileStamp) is unchanged, else it is read
// (and cached): a file replaced by other bytes of the same size, its last-write time copied from
// the old one, is read again. Reading ends once `deadline` has passed: `stopped` is then set and
// the answer is false.
bool MatchesListedFile(State& state, PathLookup& lookup, const FileEntry& entry,
                       std::chrono::steady_clock::time_point deadline, bool& stopped);
// The first cache entry of `relative` (letter case ignored), if any.
std::optional<CachedHash> FindCachedHash(const State& state, const std::string& relative);
// Overwrites the entry of `relative` or appends one.
void UpdateCachedHash(State& state, const std::string& relative, const FileStamp& stamp, const std::string& sha256);

}  // namespace patch
