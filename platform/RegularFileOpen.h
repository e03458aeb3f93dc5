// Opening a file the program reads but does not own (the game folder's data and settings, files a
// neighbour on the machine may be able to replace) so that the open can neither wait nor be led
// elsewhere: a FIFO, a device or a socket put at the name would stop a plain open (or the first
// read) until someone writes to it, and a symbolic link put there would lead the read to a file of
// the neighbour's choice.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace qyx::platform {

enum class RegularFileStatus {
    kOpened,   // a regular file, opened
    kMissing,  // nothing at the name (or a folder on the way is missing)
    kRefused,  // a symbolic link at the name, or anything but a regular file
    kFailed,   // the system refused the open (no permission, too many open files, ...)
};

struct RegularFile {
    int fd = -1;  // close-on-exec, reads block as usual; -1 unless kOpened
    RegularFileStatus status = RegularFileStatus::kMissing;
    std::string reason;  // in words, for kRefused and kFailed: "a FIFO", "a symbolic link", ...
};

namespace regular_file_detail {

inline const char* TypeName(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace regular_file_detail

// Opens `path` for reading without following a symbolic link at its last component and without
// waiting for anything: the file is opened non-blocking, its type is checked on the open
// descriptor, and only a regular file is handed back (with O_NONBLOCK cleared again). The caller
// closes the descriptor. Any thread; writes no log (the callers say which file was refused).
// Inline, so that every area reaches it without a link to the platform library.
// `OpenRegularFileAt` takes `path` relative to the open folder `folder` (AT_FDCWD: as `open`).
inline RegularFile OpenRegularFileAt(int folder, const std::string& path) {
    RegularFile out;
    if (path.empty()) return out;
    int fd;
    do {
        fd = ::openat(folder, path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            out.status = RegularFileStatus::kMissing;
        } else if (error == ELOOP) {
            // O_NOFOLLOW answers ELOOP for a symbolic link at the last component.
            out.status = RegularFileStatus::kRefused;
            out.reason = "a symbolic link";
        } else {
            out.status = RegularFileStatus::kFailed;
            out.reason = std::strerror(error);
        }
        errno = error;
        return out;
    }
    // Closes the descriptor and answers `status` with its reason (the error's own words unless
    // given), leaving `error` in errno for the caller.
    const auto give_up = [&](RegularFileStatus status, int error, const char* reason = nullptr) {
        ::close(fd);
        if (!reason) reason = std::strerror(error);
        out.status = status;
        out.reason = reason;
        errno = error;
        return out;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) return give_up(RegularFileStatus::kFailed, errno);
    if (!S_ISREG(st.st_mode))
        return give_up(RegularFileStatus::kRefused, EINVAL, regular_file_detail::TypeName(st.st_mode));
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return give_up(RegularFileStatus::kFailed, errno);
    out.fd = fd;
    out.status = RegularFileStatus::kOpened;
    return out;
}

inline RegularFile OpenRegularFile(const std::string& path) { return OpenRegularFileAt(AT_FDCWD, path); }

// Opens `path` for appending, as the logs are written: never through a symbolic link at its name,
// never waiting (a FIFO there would stop the writer), and only a regular file; a new file gets
// `mode` (less the creation mask). The descriptor (close-on-exec, O_NONBLOCK left set, which a
// regular file ignores), or -1 when refused, missing or failed. Async-signal-safe: open, fstat and
// close only.
inline int OpenRegularFileForAppend(const char* path, mode_t mode) {
    int fd;
    do {
        fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads the open descriptor `fd` to its end, at most `maxBytes` of it into `out` (replaced); `cut`
// (when given) is set when the file held more. False when a read fails. The caller closes `fd`.
inline bool ReadOpenFile(int fd, size_t maxBytes, std::string& out, bool* cut = nullptr) {
    out.clear();
    if (cut) *cut = false;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        const size_t room = maxBytes - out.size();
        if (static_cast<size_t>(got) > room) {
            out.append(buffer, room);
            if (cut) *cut = true;
            return true;
        }
        out.append(buffer, static_cast<size_t>(got));
    }
}

}  // namespace qyx::platform
