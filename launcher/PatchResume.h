// Downloads that go on where they stopped. A file body that is cut off (the request's deadline, the
// end of a run, a dropped line) is not fetched from its start again: its bytes, as the server sent
// them (gzip-compressed, before any inflating), are kept as they arrive in a file of the user's own,
// and the next download of the same entry asks only for the rest (an HTTP range request). The kept
// bytes and then the rest go through the same inflating, counting and hashing as a whole body, so
// the file is verified whole at the end as every download is; kept bytes that do not lead to the
// listed file are thrown away and the body is fetched from its start.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "launcher/PatchList.h"
#include "launcher/PatchState.h"

namespace patch {

// Where the body handed to the sink begins: 0 for the whole body, the first byte of the part the
// server sent, or kUnknownBodyStart when its answer does not say which part it is. Answering false
// stops the download.
inline constexpr uint64_t kUnknownBodyStart = UINT64_MAX;
using BodyStart = std::function<bool(uint64_t startsAt)>;
// Downloads `address` from byte `from` on (0: the whole body): `start` learns, before the first
// byte reaches the sink, where the body begins (a server may send the whole body all the same).
// True only when the whole answer reached the sink.
using RangeFetcher =
    std::function<bool(const std::string& address, uint64_t from, const BodyStart& start, const ByteSink& sink)>;
// A RangeFetcher over a fetcher of whole bodies: every body begins at 0.
RangeFetcher WholeBodies(Fetcher fetcher);

struct ResumeOptions {
    std::string folder;  // the user's own folder that keeps the bytes
    std::string key;     // names the game folder and the patch server the bytes belong to
    RangeFetcher fetcher;
};

// The file that keeps the body of `entry` for the game folder and server of `options.key`:
// "partial-<12 hex of the key>-<16 hex of the entry's path, size and SHA-256>.gz" in the folder.
// Two game folders, or two servers, never share one.
std::string PartialDownloadPath(const ResumeOptions& options, const FileEntry& entry);

// How long a kept body of another game folder or patch server stays unwritten before a run of
// this one removes it: a folder that was moved or removed, or a server address no longer used,
// never comes back for its bytes.
inline constexpr std::chrono::hours kStalePartialAge{7 * 24};

// Removes the kept bodies of `options.key` other than those of `needed` (entries no list needs any
// more would otherwise stay for ever), and those of any other key that were last written more than
// kStalePartialAge ago. Only this user's own regular files go.
void RemovePartialDownloads(const ResumeOptions& options, const std::vector<FileEntry>& needed);

// One kept body, open while the download runs.
class PartialDownload {
public:
    PartialDownload() = default;
    ~PartialDownload();
    PartialDownload(const PartialDownload&) = delete;
    PartialDownload& operator=(const PartialDownload&) = delete;

    // Opens (or makes, 0600) the file at `path`, never through a link and without waiting, and
    // only a regular file of this user's; one larger than `limit` (more than a body of its entry
    // may hold) is emptied. False when there is none to be had: the download then keeps nothing.
    bool Open(const std::string& path, uint64_t limit);
    uint64_t Size() const { return size_; }
    // Hands the kept bytes to `sink` from the first; false when a read fails or the sink refuses.
    bool Replay(const ByteSink& sink);
    // Keeps `size` more bytes; when the disk refuses them nothing more is kept (the bytes kept so
    // far are emptied, as they could no longer be followed by the rest).
    void Append(const char* data, size_t size);
    // Empties the file.
    void Clear();
    // Removes the file (the body was installed, or its bytes were wrong).
    void Remove();

private:
    int fd_ = -1;
    std::string path_;
    uint64_t size_ = 0;
};

}  // namespace patch
