// Makes a signed release of a game folder in the layout the updater downloads:
//   <release>/manifest.txt          the patch list
//   <release>/manifest.sig          hex of its signature
//   <release>/files/<sha256>.gz     each file content once, gzip-compressed
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "launcher/PatchList.h"

namespace patch_publish {

struct ReleaseOptions {
    std::string privateKeyHex;
    uint64_t version = 1;
    std::string created;
    bool sweep = false;
    std::vector<std::string> keep;     // keep patterns
    std::vector<std::string> deletes;  // paths to remove on the players' side
};

// Lists every file under `folder` (links are not followed; files nested deeper than the updater
// walks are left out), hashes and compresses each content into `release`/files, and writes the
// signed list. `list` receives what was published. False with a message when a file name cannot be
// listed safely or anything cannot be read or written.
bool PublishRelease(const std::string& folder, const std::string& release, const ReleaseOptions& options,
                    patch::List& list, std::string& error);

// Writes `text` as release/manifest.txt and its signature as release/manifest.sig.
bool WriteSignedList(const std::string& release, const std::string& text, const std::string& privateKeyHex,
                     std::string& error);

// Writes `bytes` to `path` (replacing it); false on any error. A private file is readable by its
// owner only.
bool WriteWholeFile(const std::string& path, const std::string& bytes, bool isPrivate = false);

}  // namespace patch_publish
