#include "launcher/PatchState.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/GameFileOpen.h"
#include "launcher/PatchClock.h"
#include "launcher/PatchCrypto.h"
#include "launcher/PatchFiles.h"
#include "launcher/PatchPaths.h"
#include "platform/RegularFileOpen.h"

namespace patch {
namespace {

// A sink appending to `text` that refuses a block taking it past `limit` bytes.
ByteSink LimitedTextSink(std::string& text, size_t limit) {
    return [&text, limit](const char* data, size_t size) {
        if (size > limit - text.size()) return false;
        text.append(data, size);
        return true;
    };
}

// Position of the first entry with `key`, or entries.size(). Rebuilds the index when entries were
// added or removed outside UpdateCachedHash, or when the indexed position holds another key.
size_t FindEntry(const State& state, const std::string& key) {
    const auto valid = [&] {
        if (state.indexedCount != state.entries.size()) return false;
        const auto it = state.index.find(key);
        return it == state.index.end() || (it->second < state.entries.size() && state.entries[it->second].first == key);
    };
    if (!valid()) {
        state.index.clear();
        for (size_t i = 0; i < state.entries.size(); ++i) state.index.emplace(state.entries[i].first, i);
        state.indexedCount = state.entries.size();
    }
    const auto it = state.index.find(key);
    if (it == state.index.end()) return state.entries.size();
    return it->second;
}

}  // namespace

bool FetchVerifiedList(const std::string& baseAddress, const Fetcher& fetcher, const std::string& publicKeyHex,
                       uint64_t installedVersion, List& list, std::string& error, SignedList* signedList) {
    if (publicKeyHex.empty()) {
        error = "patcher not configured (no public key in this build)";
        return false;
    }
    std::string text;
    if (!fetcher || !fetcher(baseAddress + "manifest.txt", LimitedTextSink(text, kMaxListBytes))) {
        error = "cannot download the file list";
        return false;
    }
    std::string signature;
    if (!fetcher(baseAddress + "manifest.sig", LimitedTextSink(signature, kMaxSignatureBytes))) {
        error = "cannot download the file list signature";
        return false;
    }
    std::string_view sig = TrimLineEnd(signature);
    while (!sig.empty() && (sig.back() == '\n' || sig.back() == '\r')) sig.remove_suffix(1);
    if (!VerifySignature(publicKeyHex, text, sig)) {
        error = "the file list is not signed by QYX: nothing was changed";
        return false;
    }
    if (!ParseList(text, list, error)) return false;
    if (list.version < installedVersion) {
        error = "the file list is older than the one already installed: nothing was changed";
        return false;
    }
    if (signedList) {
        signedList->signature = std::string(sig);
        signedList->text = std::move(text);
    }
    return true;
}

void ReadStateText(State& state, std::string_view text) {
    state.entries.clear();
    state.index.clear();
    state.indexedCount = 0;
    state.version = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = TrimLineEnd(text.substr(pos, end - pos));
        pos = end + 1;
        const std::vector<std::string_view> f = SplitTabs(line);
        if (f.size() == 2 && f[0] == "version") {
            ParseUInt64(f[1], state.version);
        } else if (f.size() == 5 && f[0] == "f") {
            // An older client's entry: kept, never trusted (no inode).
            CachedHash hash;
            if (ParseUInt64(f[1], hash.size) && ParseUInt64(f[2], hash.mtime) && IsSha256Hex(f[3]) &&
                IsSafeFilePath(f[4])) {
                hash.sha256 = std::string(f[3]);
                state.entries.emplace_back(LowerPath(f[4]), std::move(hash));
            }
        } else if (f.size() == 8 && f[0] == "f") {
            CachedHash hash;
            if (ParseUInt64(f[1], hash.size) && ParseUInt64(f[2], hash.mtime) && ParseUInt64(f[3], hash.ctime) &&
                ParseUInt64(f[4], hash.inode) && hash.inode != 0 && ParseUInt64(f[5], hash.device) &&
                IsSha256Hex(f[6]) && IsSafeFilePath(f[7])) {
                hash.sha256 = std::string(f[6]);
                state.entries.emplace_back(LowerPath(f[7]), std::move(hash));
            }
        }
    }
}

void ReadState(State& state, const std::string& path, std::string* ignored) {
    ReadStateText(state, {});
    if (ignored) ignored->clear();
    // The file is opened through its folder, which is checked too: in a folder that someone else
    // may write (or that is someone else's), anyone could have put a file of the player's there, a
    // copy of any text the player's program once made (or the whole folder moved aside and
    // another put in its place).
    const size_t slash = path.rfind('/');
    const std::string folderPath = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        // No folder, no state; a link or a file at the folder's name is said.
        if ((errno == ELOOP || errno == ENOTDIR) && ignored)
            *ignored = "its folder " + folderPath + " is not a folder (or is a symbolic link)";
        return;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } folderCloser{folder};
    const qyx::platform::RegularFile file =
        qyx::platform::OpenRegularFileAt(folder, slash == std::string::npos ? path : path.substr(slash + 1));
    if (file.status == RegularFileStatus::kMissing) return;
    std::string why;
    struct stat st {};
    struct stat folderStat {};
    if (file.status != RegularFileStatus::kOpened) {
        why = file.status == RegularFileStatus::kRefused ? "it is " + file.reason : file.reason;
    } else if (::fstat(file.fd, &st) != 0) {
        why = std::strerror(errno);
    } else if (st.st_uid != ::geteuid()) {
        // Only a file this user wrote vouches for the files' hashes: another user's file at its
        // name (in a folder that user may write) could say anything.
        why = "it belongs to uid " + std::to_string(st.st_uid) + ", not to this user";
    } else if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        char mode[16];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        why = std::string("other users may write it (mode ") + mode + ")";
    } else if (::fstat(folder, &folderStat) != 0) {
        why = std::strerror(errno);
    } else if (folderStat.st_uid != ::geteuid()) {
        why =
            "its folder " + folderPath + " belongs to uid " + std::to_string(folderStat.st_uid) + ", not to this user";
    } else if ((folderStat.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        char mode[16];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(folderStat.st_mode & 07777));
        why = "other users may write its folder " + folderPath + " (mode " + mode + ")";
    }
    if (!why.empty()) {
        if (file.fd >= 0) ::close(file.fd);
        if (ignored) *ignored = why;
        return;
    }
    std::string text;
    const bool read = qyx::platform::ReadOpenFile(file.fd, kMaxStateBytes, text);
    ::close(file.fd);
    if (read) ReadStateText(state, text);
}

std::string WriteStateText(const State& state) {
    std::string text = "version\t" + std::to_string(state.version) + "\n";
    for (const auto& [key, hash] : state.entries) {
        text += "f\t" + std::to_string(hash.size) + "\t" + std::to_string(hash.mtime) + "\t";
        if (hash.inode != 0)
            text += std::to_string(hash.ctime) + "\t" + std::to_string(hash.inode) + "\t" +
                    std::to_string(hash.device) + "\t";
        text += hash.sha256 + "\t" + key + "\n";
    }
    return text;
}

bool WriteState(const State& state, const std::string& path) {
    CreateFolders(ParentFolder(path));
    std::string error;
    return WriteWholeFile(path, WriteStateText(state), error);
}

std::optional<CachedHash> FindCachedHash(const State& state, const std::string& relative) {
    const size_t i = FindEntry(state, LowerPath(relative));
    if (i == state.entries.size()) return std::nullopt;
    return state.entries[i].second;
}

void UpdateCachedHash(State& state, const std::string& relative, const FileStamp& stamp, const std::string& sha256) {
    const std::string key = LowerPath(relative);
    const CachedHash hash{stamp.size, stamp.mtime, sha256, stamp.ctime, stamp.inode, stamp.device};
    const size_t i = FindEntry(state, key);
    if (i < state.entries.size()) {
        state.entries[i].second = hash;
        return;
    }
    state.entries.emplace_back(key, hash);
    state.index.emplace(key, state.entries.size() - 1);
    state.indexedCount = state.entries.size();
}

bool MatchesListedFile(State& state, PathLookup& lookup, const FileEntry& entry,
                       std::chrono::steady_clock::time_point deadline, bool& stopped) {
    const std::string full = lookup.Join(entry.path);
    // Size, time and bytes all come through one open descriptor: a file swapped or grown after it
    // was looked at is never read past the listed size and a byte.
    const int fd = OpenGameFile(full);
    if (fd < 0) return false;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    FileStamp stamp;
    if (!GetOpenFileStamp(fd, stamp) || stamp.size != entry.size) return false;
    // The size and the last-write time alone would not do: the file's owner sets the time at will.
    if (const std::optional<CachedHash> cached = FindCachedHash(state, entry.path);
        cached && cached->inode != 0 && cached->size == stamp.size && cached->mtime == stamp.mtime &&
        cached->ctime == stamp.ctime && cached->inode == stamp.inode && cached->device == stamp.device)
        return cached->sha256 == entry.sha256;
    std::string digest;
    uint64_t hashed = 0;
    const auto late = [deadline, &stopped] {
        stopped = stopped || RunNow() >= deadline;
        return stopped;
    };
    const uint64_t limit = entry.size == UINT64_MAX ? entry.size : entry.size + 1;
    if (late() || !Sha256Open(fd, limit, digest, hashed, late)) return false;
    if (hashed != entry.size) return false;  // it changed while it was read: nothing to cache
    UpdateCachedHash(state, entry.path, stamp, digest);
    return hashed == entry.size && digest == entry.sha256;
}

}  // namespace patch
