#include "launcher/PatchApply.h"

#include <cryptopp/sha.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <sys/random.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <limits>
#include <set>
#include <string>
#include <utility>

#include "launcher/PatchClock.h"
#include "launcher/PatchCrypto.h"
#include "launcher/PatchFiles.h"
#include "launcher/PatchFolder.h"
#include "launcher/PatchPaths.h"

namespace patch {
namespace {

constexpr size_t kInflateBuffer = 65536;
constexpr size_t kDeflateBuffer = 65536;
constexpr size_t kApplyFileBlock = 1 << 20;

int64_t ToInt64(uint64_t v) {
    return v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                          : static_cast<int64_t>(v);
}

bool WriteAllToFile(int fd, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Permission bits for the file that will stand at `name` in `folder`: those of the regular file
// there now, so a replaced program stays executable; for a new file 0755 when it is a program (the
// running one, or a program or library file by its name), otherwise 0644. Set-user and set-group
// bits are never carried over.
mode_t ModeForTarget(int folder, const std::string& name, bool program) {
    struct stat st;
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 0777;
    return program ? 0755 : 0644;
}

// Eight letters and digits that no other run picks: from the system's random source, or else from
// the process, the time and a counter.
std::string UniqueTag() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[8];
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        static std::atomic<uint64_t> counter{0};
        uint64_t mix = (static_cast<uint64_t>(::getpid()) << 32) ^ static_cast<uint64_t>(::time(nullptr)) ^
                       (counter.fetch_add(1) * 0x9E3779B97F4A7C15ULL);
        for (unsigned char& b : bytes) {
            mix = mix * 6364136223846793005ULL + 1442695040888963407ULL;
            b = static_cast<unsigned char>(mix >> 56);
        }
    }
    std::string tag;
    for (unsigned char b : bytes) tag.push_back(kLetters[b % (sizeof kLetters - 1)]);
    return tag;
}

// Creates this run's own temporary file for `name` in `folder`: name + "." + a unique tag +
// ".qyxnew", made exclusively (never an existing file, never through a link), with exactly `mode`
// whatever the creation mask. Two runs in one folder thus never write into one file. The file's name
// goes to `temporaryName`.
int CreateTemporary(int folder, const std::string& name, mode_t mode, std::string& temporaryName) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporaryName = name + "." + UniqueTag() + kTemporarySuffix;
        const int fd =
            ::openat(folder, temporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        if (::fchmod(fd, mode) != 0) {
            ::close(fd);
            ::unlinkat(folder, temporaryName.c_str(), 0);
            return -1;
        }
        return fd;
    }
    return -1;
}

// What a name in a folder holds, compared with an open file.
enum class NameHolds { kThisFile, kNothing, kOtherFile };

// The file one download is written into until it is installed: an unnamed file in the target's
// folder (O_TMPFILE), named only once its bytes are verified, or where the system has no unnamed
// files a temporary named from the start. Its descriptor stays open to the end, so that every
// name can be checked to hold the very file written through it.
class DownloadFile {
public:
    DownloadFile() = default;
    ~DownloadFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    DownloadFile(const DownloadFile&) = delete;
    DownloadFile& operator=(const DownloadFile&) = delete;

    // Opens the file for `name` in the open folder `folder`, with exactly `mode`.
    bool Open(int folder, const std::string& name, mode_t mode) {
        folder_ = folder;
        target_ = name;
        fd_ = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd_ >= 0) {
            if (::fchmod(fd_, mode) == 0) return true;
            ::close(fd_);
            fd_ = -1;
            return false;
        }
        // No unnamed files on this file system (or this system): a temporary of this run's own.
        fd_ = CreateTemporary(folder, name, mode, name_);
        return fd_ >= 0;
    }

    int Fd() const { return fd_; }
    // The temporary name ("" while the file is unnamed).
    const std::string& Name() const { return name_; }

    // Gives an unnamed file its temporary name, made exclusively (never over an existing entry);
    // a named one keeps its own. False when no name could be made.
    bool GiveName() {
        if (!name_.empty()) return true;
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        for (int attempt = 0; attempt < 16; ++attempt) {
            const std::string name = target_ + "." + UniqueTag() + kTemporarySuffix;
            if (::linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                name_ = name;
                return true;
            }
            if (errno != EEXIST) return false;
        }
        return false;
    }

    // What the entry `name` of the folder holds (a link is not followed). Another file only when
    // one is seen there: nothing is ever removed on a guess.
    NameHolds Holds(const std::string& name) const {
        struct stat there, mine;
        if (::fstatat(folder_, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 || ::fstat(fd_, &mine) != 0)
            return NameHolds::kNothing;
        return there.st_dev == mine.st_dev && there.st_ino == mine.st_ino ? NameHolds::kThisFile
                                                                          : NameHolds::kOtherFile;
    }

    // Removes the temporary name, whatever it holds now: this file, or one renamed over it.
    void RemoveName() {
        if (!name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
        name_.clear();
    }

private:
    int folder_ = -1;
    std::string target_;
    int fd_ = -1;
    std::string name_;
};

std::string Vanished(const std::string& path) {
    return "the temporary file of " + path + " vanished during the update (another program removed it)";
}

std::string Swapped(const std::string& path) {
    return "the temporary file of " + path + " was replaced by another program during the update";
}

// True for a path under "Server Files": what a local user who may write there can refuse must not
// hold back the rest of the update.
bool InServerFiles(const std::string& path) { return LowerPath(path).rfind("server files/", 0) == 0; }

// Receives one file's inflated bytes: counts them against the listed size, hashes and writes them,
// and reports progress.
struct LimitedFileSink {
    const FileEntry& entry;
    uint64_t& written;
    CryptoPP::SHA256& hash;
    int fd;
    bool& writeError;
    Progress& progress;
    uint64_t bytesBefore;
    const ProgressCallback& callback;

    bool operator()(const char* data, size_t size) {
        written += size;
        if (written > entry.size) return false;
        hash.Update(reinterpret_cast<const CryptoPP::byte*>(data), size);
        if (!WriteAllToFile(fd, data, size)) {
            writeError = true;
            return false;
        }
        progress.bytesDone = ToInt64(bytesBefore + written);
        if (callback) callback(progress);
        return true;
    }
};

std::string DownloadAddress(const std::string& base, const FileEntry& entry) {
    return base + "files/" + entry.sha256 + ".gz";
}

// A folder on the way to `path` was a symbolic link: the text that says which one was refused.
std::string LinkRefused(const FolderEntry& place, const std::string& path) {
    return "a symbolic link was refused: " + place.Blocked() + " (on the way to " + path + ")";
}

// True when `relative` exists below `gameFolder` spelled as written, reached one open folder at a
// time (so however long the whole path is).
bool ExistsAsWritten(const std::string& gameFolder, const std::string& relative) {
    FolderEntry place;
    struct stat st;
    return place.Open(gameFolder, relative, false) &&
           ::fstatat(place.Folder(), place.Name().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// A path as a refusal names it: one the sweep found may be several kilobytes long, and a line of
// the trace holds about one: its beginning and end stand for it, so the reason after it is kept.
constexpr size_t kShownPathHead = 120;
constexpr size_t kShownPathTail = 240;
std::string ShownPath(const std::string& path) {
    if (path.size() <= kShownPathHead + kShownPathTail + 3) return path;
    return path.substr(0, kShownPathHead) + "..." + path.substr(path.size() - kShownPathTail);
}

bool IsOwnProgram(const Plan& plan, const std::string& path) {
    return !plan.ownProgramPath.empty() && LowerPath(plan.ownProgramPath) == LowerPath(path);
}

// Removes each of the folders `relative` (below the game folder) that is empty now, and then each
// of its parents that this leaves empty, innermost first; the game folder itself stays. A folder
// this run did not empty (another run's new one, waiting for its first file) is never looked at.
void RemoveEmptiedFolders(const std::string& gameFolder, std::vector<std::string> relative) {
    std::sort(relative.begin(), relative.end());
    relative.erase(std::unique(relative.begin(), relative.end()), relative.end());
    // Deepest first, so a parent is tried after its emptied children.
    std::stable_sort(relative.begin(), relative.end(), [](const std::string& a, const std::string& b) {
        return std::count(a.begin(), a.end(), '/') > std::count(b.begin(), b.end(), '/');
    });
    std::set<std::string> tried;
    for (std::string folder : relative) {
        while (!folder.empty() && tried.insert(folder).second) {
            FolderEntry place;
            if (!place.Open(gameFolder, folder, false) || !RemoveInFolder(place.Folder(), place.Name(), true)) break;
            const size_t slash = folder.rfind('/');
            folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
        }
    }
}

// Gzip deflation at level 9; the caller owns `stream` and ends it.
bool StartDeflate(z_stream& stream) {
    stream = z_stream{};
    return deflateInit2(&stream, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) == Z_OK;
}

}  // namespace

GzipInflateSink::GzipInflateSink(ByteSink downstream)
    : stream_(std::make_unique<z_stream>()), downstream_(std::move(downstream)), buffer_(kInflateBuffer) {
    *stream_ = z_stream{};
    if (inflateInit2(stream_.get(), 31) != Z_OK) {
        failed_ = true;
        stream_.reset();
    }
}

GzipInflateSink::~GzipInflateSink() {
    if (stream_) inflateEnd(stream_.get());
}

bool GzipInflateSink::Write(const char* data, size_t size) {
    if (failed_) return false;
    if (finished_) {
        if (size == 0) return true;
        failed_ = true;  // bytes after the end of the gzip member
        return false;
    }
    z_stream& s = *stream_;
    // zlib counts input in 32-bit units: feed large blocks in slices.
    while (size > 0 && !finished_) {
        const size_t slice = std::min<size_t>(size, std::numeric_limits<uInt>::max());
        s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        s.avail_in = static_cast<uInt>(slice);
        for (;;) {
            s.next_out = buffer_.data();
            s.avail_out = static_cast<uInt>(buffer_.size());
            const int result = inflate(&s, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
                failed_ = true;
                return false;
            }
            const size_t produced = buffer_.size() - s.avail_out;
            if (produced > 0 &&
                !(downstream_ && downstream_(reinterpret_cast<const char*>(buffer_.data()), produced))) {
                failed_ = true;
                return false;
            }
            if (result == Z_STREAM_END) {
                finished_ = true;
                break;
            }
            if (result == Z_BUF_ERROR && produced == 0) break;
            // Stop once the input is used up and inflate had room to spare: a full buffer may mean
            // more output is waiting even without more input.
            if (s.avail_in == 0 && s.avail_out != 0) break;
        }
        const size_t used = slice - s.avail_in;
        data += used;
        size -= used;
        if (finished_ && size > 0) {
            failed_ = true;  // bytes after the end of the gzip member
            return false;
        }
        if (used < slice && !finished_) {
            failed_ = true;  // inflate stopped taking input without reaching the end
            return false;
        }
    }
    return true;
}

uint64_t MaxCompressedBytes(uint64_t listedSize) {
    constexpr uint64_t kMargin = 65536;
    const uint64_t room = std::numeric_limits<uint64_t>::max() - kMargin - listedSize / 16;
    return listedSize > room ? std::numeric_limits<uint64_t>::max() : listedSize + listedSize / 16 + kMargin;
}

namespace {

// How one entry ended: done, refused by the local folder (its way, its place, its temporary), or
// failed otherwise (the download, the disk).
enum class Outcome { kDone, kRefused, kFailed };

// Downloads, verifies and installs one entry. `message` says why when it was not done.
Outcome InstallEntry(const FileEntry& entry, const Plan& plan, const std::string& gameFolder, PathLookup& lookup,
                     const std::string& baseAddress, const Fetcher& fetcher, State& state, Progress& progress,
                     uint64_t bytesBefore, const ProgressCallback& callback, bool& replacedInUse, std::string& message,
                     const ResumeOptions* resume) {
    // Every folder on the way is opened below the game folder without following a link.
    FolderEntry place;
    if (!place.Open(gameFolder, lookup.OnDisk(entry.path), true)) {
        place.RemoveCreated(gameFolder);
        message = place.BlockedByLink() ? LinkRefused(place, entry.path) : "cannot create the folder for " + entry.path;
        return Outcome::kRefused;
    }
    DownloadFile file;
    if (!file.Open(
            place.Folder(), place.Name(),
            ModeForTarget(place.Folder(), place.Name(), IsOwnProgram(plan, entry.path) || IsProgramFile(entry.path)))) {
        place.RemoveCreated(gameFolder);
        message = "cannot write " + entry.path;
        return Outcome::kRefused;
    }
    const int fd = file.Fd();

    // The compressed bytes count too: empty deflate blocks inflate to nothing, and a body of
    // them would otherwise never reach the listed size.
    const uint64_t compressedLimit = MaxCompressedBytes(entry.size);
    // The body's bytes as they arrive are kept for the next run (when resuming is on), within the
    // most a body of this entry may hold.
    PartialDownload partial;
    const bool keeping = resume && partial.Open(PartialDownloadPath(*resume, entry), compressedLimit);
    const RangeFetcher ranged = resume && resume->fetcher ? resume->fetcher : WholeBodies(fetcher);

    bool good = false;
    bool writeError = false, synced = false, fetched = false, tooLong = false;
    // At most twice: once more from the start when kept bytes turn out not to lead to the file.
    for (int attempt = 0; attempt < 2 && !good; ++attempt) {
        CryptoPP::SHA256 hash;
        uint64_t written = 0;
        uint64_t compressed = 0;
        writeError = false;
        tooLong = false;
        // Each attempt writes the file from its start.
        if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) {
            writeError = true;
            break;
        }
        const uint64_t from = keeping ? partial.Size() : 0;
        bool wrongPart = false;
        bool inflateFailed = false;
        bool finished = false;
        {
            LimitedFileSink fileSink{entry, written, hash, fd, writeError, progress, bytesBefore, callback};
            GzipInflateSink inflater(fileSink);
            const ByteSink countingSink = [&](const char* data, size_t size) {
                compressed += size;
                if (compressed > compressedLimit) {
                    tooLong = true;
                    return false;
                }
                return inflater.Write(data, size);
            };
            const BodyStart start = [&](uint64_t at) {
                if (at == 0) {
                    partial.Clear();  // the whole body comes: what was kept goes
                    return true;
                }
                // The rest of the body comes: the kept bytes go first.
                if (at == from && partial.Replay(countingSink)) return true;
                wrongPart = !writeError;
                return false;
            };
            const ByteSink keepingSink = [&](const char* data, size_t size) {
                if (keeping) partial.Append(data, size);
                return countingSink(data, size);
            };
            fetched = ranged(DownloadAddress(baseAddress, entry), from, start, keepingSink);
            finished = inflater.Finished();
            inflateFailed = inflater.Failed();
        }
        synced = !writeError && ::fsync(fd) == 0;

        // The hash is that of the bytes written through this descriptor, and only the file behind
        // it is ever installed.
        std::string digest(CryptoPP::SHA256::DIGESTSIZE, '\0');
        hash.Final(reinterpret_cast<CryptoPP::byte*>(digest.data()));
        good =
            fetched && finished && !writeError && synced && written == entry.size && HexEncode(digest) == entry.sha256;
        if (good || writeError || !synced) break;
        if (wrongPart) {
            // Another part than the rest of the kept bytes, or kept bytes that do not inflate.
            partial.Clear();
            continue;
        }
        // Cut off while the bytes so far were sound: they stay kept for the next run.
        if (!fetched && !tooLong && !inflateFailed) break;
        // The bytes are wrong: nothing of them is kept. When kept bytes were part of them, they may
        // be what was wrong: the body once more from its start.
        partial.Remove();
        if (from == 0) break;
    }
    if (good) partial.Remove();
    if (!good) {
        file.RemoveName();
        place.RemoveCreated(gameFolder);
        if (writeError || !synced)
            message = "cannot write " + entry.path;
        else if (tooLong)
            message = "download refused, more compressed bytes than the listed size allows: " + entry.path;
        else if (fetched)
            message = "downloaded file does not match the signed list: " + entry.path;
        else
            message = "download failed: " + entry.path;
        return Outcome::kFailed;
    }

    if (!file.GiveName()) {
        place.RemoveCreated(gameFolder);
        message = "cannot write " + entry.path;
        return Outcome::kRefused;
    }
    // While named, the temporary may be removed, or have another file renamed over it, by anyone
    // who may write in its folder.
    if (const NameHolds before = file.Holds(file.Name()); before != NameHolds::kThisFile) {
        if (before == NameHolds::kOtherFile) file.RemoveName();
        place.RemoveCreated(gameFolder);
        message = before == NameHolds::kNothing ? Vanished(entry.path) : Swapped(entry.path);
        return Outcome::kRefused;
    }

    // Renamed within the open folder: its path is never looked up again by name.
    bool setAside = false;
    if (!ReplaceFile(place.PathOf(file.Name()), place.PathOf(), setAside)) {
        const NameHolds now = file.Holds(file.Name());
        if (now != NameHolds::kNothing) file.RemoveName();
        place.RemoveCreated(gameFolder);
        message = now == NameHolds::kThisFile  ? "cannot replace " + entry.path + " (in use or no permission)"
                  : now == NameHolds::kNothing ? Vanished(entry.path)
                                               : Swapped(entry.path);
        return Outcome::kRefused;
    }
    if (setAside || IsOwnProgram(plan, entry.path)) replacedInUse = true;
    // Another file renamed over the temporary at the last moment is now at the target. It is not
    // this run's to remove (it may be another run's verified copy): no hash is cached for it, and
    // the next run checks it like any other file.
    if (file.Holds(place.Name()) != NameHolds::kThisFile) {
        message = Swapped(entry.path);
        return Outcome::kRefused;
    }

    if (FileStamp stamp; GetOpenFileStamp(fd, stamp)) UpdateCachedHash(state, entry.path, stamp, entry.sha256);
    return Outcome::kDone;
}

}  // namespace

bool ApplyUpdate(const Plan& plan, const std::string& gameFolder, const std::string& baseAddress,
                 const Fetcher& fetcher, State& state, const ProgressCallback& callback, std::string& error,
                 bool& replacedInUse, std::vector<std::string>* refused, size_t* refusedCount,
                 std::chrono::steady_clock::time_point deadline, const ResumeOptions* resume, uint64_t* steeredCount) {
    replacedInUse = false;
    uint64_t ownSteered = 0;
    uint64_t& steered = steeredCount ? *steeredCount : ownSteered;
    steered = 0;
    std::vector<std::string> ownRefusals;
    std::vector<std::string>& refusals = refused ? *refused : ownRefusals;
    refusals.clear();
    size_t ownCount = 0;
    size_t& refusedTotal = refusedCount ? *refusedCount : ownCount;
    refusedTotal = 0;
    // The plan comes from a verified list, but it is checked again before the first change.
    for (const FileEntry& entry : plan.downloads) {
        if (!IsSafeFilePath(entry.path) || !FitsNameLimit(entry.path) || !IsSha256Hex(entry.sha256)) {
            error = "unsafe entry in the update plan: " + entry.path;
            return false;
        }
    }
    // Deletions also hold the sweep's finds, whose names a list could not hold: each is reached one
    // folder at a time below the game folder.
    for (const std::vector<std::string>* paths : {&plan.deletes, &plan.sweepRefused}) {
        for (const std::string& path : *paths) {
            if (!IsReachablePath(path)) {
                error = "unsafe entry in the update plan: " + path;
                return false;
            }
        }
    }
    // A refusal under "Server Files" is noted and the run goes on; anywhere else it ends the run.
    const auto goOn = [&](const std::string& path, std::string message) {
        if (!InServerFiles(path)) {
            error = std::move(message);
            return false;
        }
        // The first ones by name, the rest counted: a folder of a hundred thousand refused files
        // must not fill the memory or the trace.
        if (refusals.size() < kMaxKeptRefusals) refusals.push_back(std::move(message));
        ++refusedTotal;
        return true;
    };

    // The plan's own look-ups of the list's paths, or (for a plan made otherwise, or of another
    // folder) one lookup of its paths for the whole of carrying it out.
    std::unique_ptr<PathLookup> ownLookup;
    const bool planLookup = plan.lookup && plan.lookup->Serves(gameFolder);
    if (!planLookup) {
        std::vector<std::string> paths;
        paths.reserve(plan.downloads.size() + plan.deletes.size());
        for (const FileEntry& entry : plan.downloads) paths.push_back(entry.path);
        paths.insert(paths.end(), plan.deletes.begin(), plan.deletes.end());
        ownLookup = std::make_unique<PathLookup>(gameFolder, paths);
    }
    PathLookup& lookup = planLookup ? *plan.lookup : *ownLookup;

    Progress progress;
    progress.fileCount = static_cast<int64_t>(plan.downloads.size());
    progress.bytesTotal = ToInt64(plan.totalBytes);
    uint64_t bytesBefore = 0;

    for (const FileEntry& entry : plan.downloads) {
        ++progress.fileIndex;
        progress.path = entry.path;
        progress.bytesDone = ToInt64(bytesBefore);
        if (callback) callback(progress);
        std::string message;
        const Outcome outcome = InstallEntry(entry, plan, gameFolder, lookup, baseAddress, fetcher, state, progress,
                                             bytesBefore, callback, replacedInUse, message, resume);
        if (outcome == Outcome::kFailed) {
            error = message;
            return false;
        }
        if (outcome == Outcome::kRefused && !goOn(entry.path, message)) return false;
        bytesBefore += entry.size;
    }

    // The folders that held a deleted file: only these may have been emptied by this run.
    std::vector<std::string> emptied;
    const auto deleted = [&](const std::string& onDisk) {
        const size_t slash = onDisk.rfind('/');
        if (slash == std::string::npos) return;
        // Deletions come folder by folder: each folder once, however many files it held.
        if (!emptied.empty() && emptied.back().size() == slash && onDisk.compare(0, slash, emptied.back()) == 0) return;
        emptied.push_back(onDisk.substr(0, slash));
    };
    // The swept files this user may not remove come last: refused, they hold back none of the rest.
    const size_t deletionCount = plan.deletes.size() + plan.sweepRefused.size();
    size_t deletionsDone = 0;
    // The folder the plan judged the i-th swept file in (nullptr for the list's own deletions), for
    // i rising through the deletions.
    size_t run = 0;
    const auto judgedFolder = [&plan, &run](size_t i) -> const Plan::JudgedFolder* {
        const std::vector<Plan::JudgedFolder>& runs = plan.sweptFolders;
        while (run + 1 < runs.size() && runs[run + 1].first <= i) ++run;
        return run < runs.size() && runs[run].first <= i ? &runs[run] : nullptr;
    };
    for (size_t i = 0; i < deletionCount; ++i) {
        const bool mayNotRemove = i >= plan.deletes.size();
        const std::string& path = mayNotRemove ? plan.sweepRefused[i - plan.deletes.size()] : plan.deletes[i];
        if (RunNow() >= deadline) {
            RemoveEmptiedFolders(gameFolder, std::move(emptied));
            error = "deletions stopped with " + std::to_string(deletionCount - deletionsDone) + " of " +
                    std::to_string(deletionCount) + " left";
            return false;
        }
        ++deletionsDone;
        // Through the folders as the path names them, one open folder at a time, whatever its length:
        // the sweep's paths are spelled as on disk. Only a path missing as written (a list's deletion
        // in another letter case) is looked up by its letters.
        const std::string onDisk = ExistsAsWritten(gameFolder, path) ? path : lookup.OnDisk(path);
        const std::string shown = ShownPath(path);
        FolderEntry place;
        if (!place.Open(gameFolder, onDisk, false)) {
            if (errno == ENOENT) continue;  // its folder is gone: nothing to delete
            if (!goOn(path, place.BlockedByLink() ? LinkRefused(place, shown)
                                                  : "cannot delete " + shown + " (a file on the way)"))
                return false;
            continue;
        }
        // A swept file goes only from the folder the plan judged it in: where its path leads
        // elsewhere now (someone renamed a folder on the way since), what lies there was never
        // judged, and stays as the files someone could have moved do.
        if (const Plan::JudgedFolder* judged = judgedFolder(i)) {
            struct stat now {};
            if (::fstat(place.Folder(), &now) != 0 || static_cast<uint64_t>(now.st_dev) != judged->device ||
                static_cast<uint64_t>(now.st_ino) != judged->inode) {
                ++steered;
                continue;
            }
        }
        // Removed and set aside within the open folder, never through its path.
        if (RemoveInFolder(place.Folder(), place.Name(), false)) {
            if (IsOwnProgram(plan, path)) replacedInUse = true;
            deleted(onDisk);
            continue;
        }
        // A folder where a file is to go (it was a file when the run looked): refused by name, never
        // set aside, which would rename the folder and ask for a restart.
        if (struct stat st;
            ::fstatat(place.Folder(), place.Name().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
            if (!goOn(path, "cannot delete " + shown + " (a folder stands there)")) return false;
            continue;
        }
        if (mayNotRemove) {
            if (!goOn(path, "cannot delete " + shown + " (this user may not remove files from its folder)"))
                return false;
            continue;
        }
        const std::string asideName = place.Name() + kSetAsideSuffix;
        RemoveInFolder(place.Folder(), asideName, false);
        bool ignored = false;
        if (!ReplaceFile(place.PathOf(), place.PathOf(asideName), ignored)) {
            if (!goOn(path, "cannot delete " + shown)) return false;
            continue;
        }
        replacedInUse = true;
    }
    RemoveEmptiedFolders(gameFolder, std::move(emptied));
    // The sweep's finds this user may not remove beyond those the plan names: counted.
    if (plan.sweepRefusedLeft > 0) {
        if (refusals.empty())
            refusals.push_back("cannot delete " + std::to_string(plan.sweepRefusedLeft) +
                               " files (this user may not remove files from their folders)");
        refusedTotal += plan.sweepRefusedLeft;
    }

    if (refusedTotal > 0) {
        error = refusals.front();
        if (refusedTotal > 1) error += " (and " + std::to_string(refusedTotal - 1) + " more entries refused)";
        return false;
    }
    progress.bytesDone = progress.bytesTotal;
    if (callback) callback(progress);
    return true;
}

namespace {

// Removes through the open folder that holds it every file whose lower-cased relative path is
// longer than `suffix` and ends with it, and that `mayGo` (when given) lets go, as the walk reads
// each folder (no listing kept), until `deadline`. A folder swapped for a link meanwhile never
// leads the removal out of the game folder.
void RemoveFilesEndingWith(const std::string& gameFolder, const std::string& suffix,
                           std::chrono::steady_clock::time_point deadline,
                           const std::function<bool(int folder, const std::string& name)>& mayGo = {}) {
    WalkFiles(
        gameFolder,
        [&](int folder, const std::string& name, const std::string& relative) {
            if (relative.size() <= suffix.size() ||
                LowerPath(relative.substr(relative.size() - suffix.size())) != suffix ||
                (mayGo && !mayGo(folder, name)))
                return;
            RemoveInFolder(folder, name, false);
        },
        [deadline] { return RunNow() >= deadline; });
}

}  // namespace

void RemoveOldCopies(const std::string& gameFolder, std::chrono::steady_clock::time_point deadline) {
    RemoveFilesEndingWith(gameFolder, kSetAsideSuffix, deadline);
}

void RemoveLeftoverTemporaries(const std::string& gameFolder, std::chrono::milliseconds olderThan,
                               std::chrono::steady_clock::time_point deadline) {
    const auto now = CurrentRunClocks().WallNow();
    RemoveFilesEndingWith(gameFolder, kTemporarySuffix, deadline, [&](int folder, const std::string& name) {
        // The status time changes with every write, rename and mode change, and no one can set it.
        struct stat st;
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
        const auto changed =
            std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::seconds(st.st_ctim.tv_sec) + std::chrono::nanoseconds(st.st_ctim.tv_nsec)));
        return now - changed >= olderThan;
    });
}

bool GzipText(const std::string& text, std::string& out) {
    out.clear();
    z_stream stream;
    if (!StartDeflate(stream)) return false;
    std::vector<unsigned char> buffer(kDeflateBuffer);
    size_t offset = 0;
    bool ok = true;
    for (;;) {
        // zlib counts input in 32-bit units: hand it over in slices, finishing with the last.
        if (stream.avail_in == 0 && offset < text.size()) {
            const size_t slice = std::min<size_t>(text.size() - offset, std::numeric_limits<uInt>::max());
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data() + offset));
            stream.avail_in = static_cast<uInt>(slice);
            offset += slice;
        }
        stream.next_out = buffer.data();
        stream.avail_out = static_cast<uInt>(buffer.size());
        const int result = deflate(&stream, offset == text.size() ? Z_FINISH : Z_NO_FLUSH);
        if (result == Z_STREAM_ERROR) {
            ok = false;
            break;
        }
        out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - stream.avail_out);
        if (result == Z_STREAM_END) break;
    }
    deflateEnd(&stream);
    if (!ok) out.clear();
    return ok;
}

bool GzipFile(const std::string& source, const std::string& destination) {
    FILE* in = std::fopen(source.c_str(), "rb");
    if (!in) return false;
    FILE* out = std::fopen(destination.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    z_stream stream;
    bool failed = !StartDeflate(stream);
    const bool started = !failed;
    std::vector<unsigned char> block(kApplyFileBlock), buffer(kDeflateBuffer);
    bool last = false;
    while (!failed && !last) {
        const size_t got = std::fread(block.data(), 1, block.size(), in);
        last = got < block.size();
        if (std::ferror(in)) {
            failed = true;
            break;
        }
        stream.next_in = block.data();
        stream.avail_in = static_cast<uInt>(got);
        const int flush = last ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            if (deflate(&stream, flush) == Z_STREAM_ERROR) {
                failed = true;
                break;
            }
            const size_t produced = buffer.size() - stream.avail_out;
            if (std::fwrite(buffer.data(), 1, produced, out) != produced) {
                failed = true;
                break;
            }
        } while (stream.avail_out == 0);
    }
    if (started) deflateEnd(&stream);
    std::fclose(in);
    if (std::fclose(out) != 0) failed = true;
    if (failed) std::remove(destination.c_str());
    return !failed;
}

}  // namespace patch
