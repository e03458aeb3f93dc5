// The lowest version a game folder may be updated to, kept with the folder: after a run installs a
// list (or finds the folder already at it), the list as its publisher signed it is stored in the
// game folder, and a user whose own installed state is missing or older takes the version of the
// stored list as the lowest it installs, once the signature verifies under the build's key. So a
// server that offers an old signed list cannot roll a shared folder back through a user who has not
// updated it before. A neighbour who may write the folder can remove the stored list, but cannot
// make one of a higher version.
//
// File "qyx-installed-list.txt" in the game folder: the signature text on the first line, then the
// list's bytes exactly as signed.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "launcher/PatchList.h"
#include "launcher/PatchState.h"

namespace patch {

inline constexpr const char* kInstalledListName = "qyx-installed-list.txt";
// The most bytes a stored list may hold: the list, its signature and the line between them.
inline constexpr size_t kMaxInstalledListBytes = kMaxListBytes + kMaxSignatureBytes + 1;

// The path of the stored list of the game folder `gameFolder`.
std::string InstalledListPath(const std::string& gameFolder);

// The stored text for a verified list.
std::string InstalledListText(const SignedList& signedList);

// Reads a stored text: true with the list in `list` when its signature verifies under
// `publicKeyHex` and the list reads; otherwise `error` says why.
bool ReadInstalledListText(std::string_view text, std::string_view publicKeyHex, List& list, std::string& error);

enum class StoredList {
    kNone,     // no stored list
    kIgnored,  // one that cannot be taken: not a regular file, too large, or not verified (`error`)
    kTaken,    // verified: its version is in `version`
};

// Reads the stored list of `gameFolder` (never through a link, never waiting on a FIFO, at most
// kMaxInstalledListBytes) and verifies it under `publicKeyHex`.
StoredList ReadInstalledList(const std::string& gameFolder, std::string_view publicKeyHex, uint64_t& version,
                             std::string& error);

// Stores `signedList` in `gameFolder` as a whole: written into a temporary of a unique name (made
// exclusively, never through a link), readable by everyone (0644), flushed, and renamed over the
// stored list (a link at its name is replaced, never followed). Call it only while holding the game
// folder's update lock. False with the reason in `error`; a failed write leaves no temporary.
bool WriteInstalledList(const std::string& gameFolder, const SignedList& signedList, std::string& error);

}  // namespace patch
