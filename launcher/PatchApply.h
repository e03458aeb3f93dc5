// Carrying out an update plan: each planned file is downloaded gzip-compressed from
// base + "files/" + sha256 + ".gz", inflated into a file of this run's own beside the target while
// its size and SHA-256 are checked, and moved over the target; then the deletions are made. The
// file is an unnamed one (O_TMPFILE) that gets its name (target + "." + a unique tag + ".qyxnew")
// only once verified, or, where the system has no unnamed files, a temporary of that name from
// the start; either way only the file this run wrote is installed (checked by its inode before
// and after the rename). Also the gzip tools of the publishing side.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "launcher/PatchFiles.h"
#include "launcher/PatchPlan.h"
#include "launcher/PatchResume.h"
#include "launcher/PatchState.h"

struct z_stream_s;

namespace patch {

struct Progress {
    int64_t fileIndex = 0;   // 1-based number of the file being downloaded; 0 before the first
    int64_t fileCount = 0;   // downloads in the plan
    std::string path;        // the current file (the last one at the final report)
    int64_t bytesDone = 0;   // uncompressed bytes written so far, over all files
    int64_t bytesTotal = 0;  // the plan's total bytes
};
using ProgressCallback = std::function<void(const Progress&)>;

// A ByteSink over gzip-compressed bytes (one member, RFC 1952) that hands the inflated bytes to a
// downstream sink. Refuses anything after the end of the member, and fails for good on corrupt
// input or when the downstream sink refuses.
class GzipInflateSink {
public:
    explicit GzipInflateSink(ByteSink downstream);
    ~GzipInflateSink();
    GzipInflateSink(const GzipInflateSink&) = delete;
    GzipInflateSink& operator=(const GzipInflateSink&) = delete;

    bool Write(const char* data, size_t size);
    bool Finished() const { return finished_; }
    bool Failed() const { return failed_; }
    // A ByteSink that writes into this object (which must outlive it).
    ByteSink AsSink() {
        return [this](const char* data, size_t size) { return Write(data, size); };
    }

private:
    std::unique_ptr<z_stream_s> stream_;
    ByteSink downstream_;
    std::vector<unsigned char> buffer_;
    bool finished_ = false;
    bool failed_ = false;
};

// The most compressed bytes accepted for a file of `listedSize` uncompressed bytes: the size, a
// sixteenth of it and 64 KiB. Deflate never needs more than about 5 bytes per 16 KiB stored block
// beyond the data itself, and the gzip header and trailer are small, so any honest encoder stays
// well inside; a body padded with empty blocks, which inflate to nothing, is cut off there.
uint64_t MaxCompressedBytes(uint64_t listedSize);

// Carries out `plan` under `gameFolder`. `replacedInUse` tells whether a target had to be set aside
// (or deleted through its set-aside name), or the running program was replaced or deleted: the
// program must then restart. True when every download and deletion succeeded; otherwise `error`
// holds the failure and what was done before it stays done.
//
// An entry under "Server Files" that the folder refuses (a link or a file on the way, a folder or
// someone else's file where the file belongs, a temporary removed or swapped meanwhile) stops
// nothing else: every other entry is still carried out, each refused entry's message goes to
// `refused` (when given) in plan order, and the answer is false with `error` holding the first
// one (and how many more). Anywhere else such a refusal ends the run at once, like every
// download that fails.
//
// Only the first kMaxKeptRefusals messages are kept in `refused`; `refusedCount` (when given) gets
// how many entries were refused in all. No deletion starts once `deadline` (the run's budget, on
// the run's clock: PatchClock.h) has come: the answer is then false, the deletions left undone.
//
// With `resume`, each body is fetched through its fetcher (not `fetcher`) and kept as it arrives
// (PatchResume.h): a download cut off leaves its bytes for the next run, which asks for the rest
// only; a body installed, or one whose bytes turn out wrong, leaves nothing kept. Kept bytes that
// the server's rest does not follow (it sends another part, or the whole file does not verify) are
// thrown away and the body is fetched once more from its start.
//
// A swept file is removed only from the folder the plan judged it in (Plan::sweptFolders): where
// its path leads to another folder now, nothing is removed there, the run goes on (no refusal),
// and `steeredCount` (when given) counts it.
inline constexpr size_t kMaxKeptRefusals = 100;
bool ApplyUpdate(const Plan& plan, const std::string& gameFolder, const std::string& baseAddress,
                 const Fetcher& fetcher, State& state, const ProgressCallback& progress, std::string& error,
                 bool& replacedInUse, std::vector<std::string>* refused = nullptr, size_t* refusedCount = nullptr,
                 std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max(),
                 const ResumeOptions* resume = nullptr, uint64_t* steeredCount = nullptr);

// Deletes every ".qyxold" copy under the game folder (copies still in use stay), as the walk reads
// each folder (no folder is listed whole), until `deadline`.
void RemoveOldCopies(const std::string& gameFolder,
                     std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max());
// Deletes every ".qyxnew" temporary under the game folder that has not changed for `olderThan` (a
// run's budget) or longer: a run that was cut off leaves its own behind, which no later run reuses,
// while a younger one may be a live run's of another user of the same folder, whose update lock
// is not this user's. The age is that of the file's last change (its status time), which no one
// can set back or ahead, on the run's wall clock (PatchClock.h). Walked as RemoveOldCopies walks,
// until `deadline`.
void RemoveLeftoverTemporaries(
    const std::string& gameFolder, std::chrono::milliseconds olderThan,
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max());

// Gzip (level 9) of `text` into `out`.
bool GzipText(const std::string& text, std::string& out);
// Gzip (level 9) of the file `source` into `destination` (removed again on failure).
bool GzipFile(const std::string& source, const std::string& destination);

}  // namespace patch
