#include "launcher/PatchApply.h"

#include <cryptopp/sha.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <sys/random.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <limits>
#include <string>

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

// The part of `full` (a JoinPath result under `gameFolder`) below the game folder, as spelled on disk.
std::string RelativeOnDisk(const std::string& gameFolder, const std::string& full) {
    std::string root = gameFolder;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    if (root.empty()) return full;
    return full.size() > root.size() + 1 ? full.substr(root.size() + 1) : std::string();
}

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

bool IsOwnProgram(const Plan& plan, const std::string& path) {
    return !plan.ownProgramPath.empty() && LowerPath(plan.ownProgramPath) == LowerPath(path);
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

bool ApplyUpdate(const Plan& plan, const std::string& gameFolder, const std::string& baseAddress,
                 const Fetcher& fetcher, State& state, const ProgressCallback& callback, std::string& error,
                 bool& replacedInUse) {
    replacedInUse = false;
    // The plan comes from a verified list, but it is checked again before the first change.
    for (const FileEntry& entry : plan.downloads) {
        if (!IsSafeFilePath(entry.path) || !IsSha256Hex(entry.sha256)) {
            error = "unsafe entry in the update plan: " + entry.path;
            return false;
        }
    }
    // Deletions also hold the sweep's finds, whose names a list could not hold: each is reached one
    // folder at a time below the game folder.
    for (const std::string& path : plan.deletes) {
        if (!IsReachablePath(path)) {
            error = "unsafe entry in the update plan: " + path;
            return false;
        }
    }

    Progress progress;
    progress.fileCount = static_cast<int64_t>(plan.downloads.size());
    progress.bytesTotal = ToInt64(plan.totalBytes);
    uint64_t bytesBefore = 0;

    for (const FileEntry& entry : plan.downloads) {
        ++progress.fileIndex;
        progress.path = entry.path;
        progress.bytesDone = ToInt64(bytesBefore);
        if (callback) callback(progress);

        // Every folder on the way is opened below the game folder without following a link.
        FolderEntry place;
        if (!place.Open(gameFolder, RelativeOnDisk(gameFolder, JoinPath(gameFolder, entry.path)), true)) {
            place.RemoveCreated(gameFolder);
            error =
                place.BlockedByLink() ? LinkRefused(place, entry.path) : "cannot create the folder for " + entry.path;
            return false;
        }
        std::string temporaryName;
        const int fd = CreateTemporary(
            place.Folder(), place.Name(),
            ModeForTarget(place.Folder(), place.Name(), IsOwnProgram(plan, entry.path) || IsProgramFile(entry.path)),
            temporaryName);
        if (fd < 0) {
            place.RemoveCreated(gameFolder);
            error = "cannot write " + entry.path;
            return false;
        }

        CryptoPP::SHA256 hash;
        uint64_t written = 0;
        bool writeError = false;
        bool fetched = false;
        bool finished = false;
        // The compressed bytes count too: empty deflate blocks inflate to nothing, and a body of
        // them would otherwise never reach the listed size.
        const uint64_t compressedLimit = MaxCompressedBytes(entry.size);
        uint64_t compressed = 0;
        bool tooLong = false;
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
            fetched = fetcher && fetcher(DownloadAddress(baseAddress, entry), countingSink);
            finished = inflater.Finished();
        }
        bool closed = true;
        if (!writeError && ::fsync(fd) != 0) closed = false;
        if (::close(fd) != 0) closed = false;

        std::string digest(CryptoPP::SHA256::DIGESTSIZE, '\0');
        hash.Final(reinterpret_cast<CryptoPP::byte*>(digest.data()));
        const bool good =
            fetched && finished && !writeError && closed && written == entry.size && HexEncode(digest) == entry.sha256;
        if (!good) {
            ::unlinkat(place.Folder(), temporaryName.c_str(), 0);
            place.RemoveCreated(gameFolder);
            if (writeError || !closed)
                error = "cannot write " + entry.path;
            else if (tooLong)
                error = "download refused, more compressed bytes than the listed size allows: " + entry.path;
            else if (fetched)
                error = "downloaded file does not match the signed list: " + entry.path;
            else
                error = "download failed: " + entry.path;
            return false;
        }

        // Renamed within the open folder: its path is never looked up again by name.
        const std::string target = place.PathOf();
        bool setAside = false;
        if (!ReplaceFile(place.PathOf(temporaryName), target, setAside)) {
            ::unlinkat(place.Folder(), temporaryName.c_str(), 0);
            place.RemoveCreated(gameFolder);
            error = "cannot replace " + entry.path + " (in use or no permission)";
            return false;
        }
        if (setAside || IsOwnProgram(plan, entry.path)) replacedInUse = true;

        uint64_t size = 0, mtime = 0;
        if (GetFileSizeAndTime(target, size, mtime)) UpdateCachedHash(state, entry.path, size, mtime, entry.sha256);
        bytesBefore += entry.size;
    }

    for (const std::string& path : plan.deletes) {
        FolderEntry place;
        if (!place.Open(gameFolder, RelativeOnDisk(gameFolder, JoinPath(gameFolder, path)), false)) {
            if (errno == ENOENT) continue;  // its folder is gone: nothing to delete
            error = place.BlockedByLink() ? LinkRefused(place, path) : "cannot delete " + path + " (a file on the way)";
            return false;
        }
        // Removed and set aside within the open folder, never through its path.
        if (RemoveInFolder(place.Folder(), place.Name(), false)) {
            if (IsOwnProgram(plan, path)) replacedInUse = true;
            continue;
        }
        const std::string asideName = place.Name() + kSetAsideSuffix;
        RemoveInFolder(place.Folder(), asideName, false);
        bool ignored = false;
        if (!ReplaceFile(place.PathOf(), place.PathOf(asideName), ignored)) {
            error = "cannot delete " + path;
            return false;
        }
        replacedInUse = true;
    }
    if (!plan.deletes.empty()) RemoveEmptyFolders(gameFolder);

    progress.bytesDone = progress.bytesTotal;
    if (callback) callback(progress);
    return true;
}

namespace {

// Removes through the open folder that holds it every file whose lower-cased relative path is
// longer than `suffix` and ends with it. A folder swapped for a link meanwhile never leads the
// removal out of the game folder.
void RemoveFilesEndingWith(const std::string& gameFolder, const std::string& suffix) {
    WalkOpenFolders(
        gameFolder, "", [&suffix](int folder, const std::string& name, const std::string& relative, bool isFolder) {
            if (isFolder) return;
            const std::string lower = LowerPath(relative);
            if (lower.size() > suffix.size() && lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0)
                RemoveInFolder(folder, name, false);
        });
}

}  // namespace

void RemoveOldCopies(const std::string& gameFolder) { RemoveFilesEndingWith(gameFolder, kSetAsideSuffix); }

void RemoveLeftoverTemporaries(const std::string& gameFolder) { RemoveFilesEndingWith(gameFolder, kTemporarySuffix); }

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
