#include "platform/RegularFileOpen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qyx::platform {
namespace {

const char* TypeName(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

RegularFile OpenRegularFile(const std::string& path) {
    RegularFile out;
    if (path.empty()) return out;
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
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
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        out.status = RegularFileStatus::kFailed;
        out.reason = std::strerror(error);
        errno = error;
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        out.status = RegularFileStatus::kRefused;
        out.reason = TypeName(st.st_mode);
        errno = EINVAL;
        return out;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(fd);
        out.status = RegularFileStatus::kFailed;
        out.reason = std::strerror(error);
        errno = error;
        return out;
    }
    out.fd = fd;
    out.status = RegularFileStatus::kOpened;
    return out;
}

}  // namespace qyx::platform
