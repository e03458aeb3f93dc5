#include "launcher/PatchResume.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <set>
#include <vector>

#include "launcher/PatchCrypto.h"
#include "launcher/PatchFiles.h"

namespace patch {
namespace {

constexpr size_t kReplayBlock = 65536;
constexpr const char* kPartialPrefix = "partial-";
constexpr const char* kPartialSuffix = ".gz";

std::string KeyPart(const ResumeOptions& options) { return Sha256Text(options.key).substr(0, 12); }

std::string EntryPart(const FileEntry& entry) {
    return Sha256Text(entry.path + "\n" + std::to_string(entry.size) + "\n" + entry.sha256).substr(0, 16);
}

std::string FolderWithSlash(const std::string& folder) {
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

}  // namespace

RangeFetcher WholeBodies(Fetcher fetcher) {
    return [fetcher = std::move(fetcher)](const std::string& address, uint64_t, const BodyStart& start,
                                          const ByteSink& sink) {
        if (!fetcher) return false;
        bool begun = false;
        const bool fetched = fetcher(address, [&](const char* data, size_t size) {
            if (!begun) {
                begun = true;
                if (start && !start(0)) return false;
            }
            return sink(data, size);
        });
        if (fetched && !begun && start) return start(0);
        return fetched;
    };
}

std::string PartialDownloadPath(const ResumeOptions& options, const FileEntry& entry) {
    return FolderWithSlash(options.folder) + kPartialPrefix + KeyPart(options) + "-" + EntryPart(entry) +
           kPartialSuffix;
}

void RemovePartialDownloads(const ResumeOptions& options, const std::vector<FileEntry>& needed) {
    std::set<std::string> keep;
    for (const FileEntry& entry : needed) keep.insert(EntryPart(entry));
    const std::string prefix = kPartialPrefix + KeyPart(options) + "-";
    const std::string suffix = kPartialSuffix;
    const int folder = ::open(options.folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return;
    DIR* listing = ::fdopendir(folder);
    if (!listing) {
        ::close(folder);
        return;
    }
    // "partial-<12 hex>-<16 hex>.gz" of any key: as long as this key's names.
    const size_t entryLength = 16;
    const size_t nameLength = prefix.size() + entryLength + suffix.size();
    const auto staleBefore = std::chrono::system_clock::now() - kStalePartialAge;
    std::vector<std::string> gone;
    while (const dirent* found = ::readdir(listing)) {
        const std::string name = found->d_name;
        if (name.size() != nameLength || name.rfind(kPartialPrefix, 0) != 0 ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        if (name.rfind(prefix, 0) == 0) {
            if (keep.count(name.substr(prefix.size(), entryLength)) == 0) gone.push_back(name);
            continue;
        }
        // Another folder's or server's body: kept for its next run, unless none came for long.
        struct stat st;
        if (::fstatat(::dirfd(listing), found->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        const auto written = std::chrono::system_clock::from_time_t(st.st_mtim.tv_sec);
        if (written < staleBefore) gone.push_back(name);
    }
    for (const std::string& name : gone) ::unlinkat(::dirfd(listing), name.c_str(), 0);
    ::closedir(listing);
}

PartialDownload::~PartialDownload() {
    if (fd_ >= 0) ::close(fd_);
}

bool PartialDownload::Open(const std::string& path, uint64_t limit) {
    CreateFolders(ParentFolder(path));
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    path_ = path;
    size_ = static_cast<uint64_t>(st.st_size);
    if (size_ > limit) Clear();
    return fd_ >= 0;
}

bool PartialDownload::Replay(const ByteSink& sink) {
    if (fd_ < 0) return size_ == 0;
    std::vector<char> block(kReplayBlock);
    uint64_t at = 0;
    while (at < size_) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(block.size(), size_ - at));
        const ssize_t got = ::pread(fd_, block.data(), want, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        if (!sink(block.data(), static_cast<size_t>(got))) return false;
        at += static_cast<uint64_t>(got);
    }
    return true;
}

void PartialDownload::Append(const char* data, size_t size) {
    if (fd_ < 0) return;
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd_, data + done, size - done, static_cast<off_t>(size_ + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Remove();
            return;
        }
        done += static_cast<size_t>(n);
    }
    size_ += size;
}

void PartialDownload::Clear() {
    if (fd_ < 0) return;
    if (::ftruncate(fd_, 0) != 0) {
        Remove();
        return;
    }
    size_ = 0;
}

void PartialDownload::Remove() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(path_.c_str());
    size_ = 0;
}

}  // namespace patch
