#include "core/GameFileOpen.h"

#include <unistd.h>

#include <cerrno>

#include "core/DebugLog.h"

int OpenGameFile(const std::string& path, RegularFileStatus* status) {
    const qyx::platform::RegularFile file = qyx::platform::OpenRegularFile(path);
    if (status) *status = file.status;
    if (file.status == RegularFileStatus::kRefused) {
        DEBUG_LOG("File refused: %s is %s", path.c_str(), file.reason.c_str());
        errno = EINVAL;
    }
    return file.fd;
}

std::FILE* OpenGameFileStream(const std::string& path, RegularFileStatus* status) {
    const int fd = OpenGameFile(path, status);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        const int error = errno;
        ::close(fd);
        errno = error;
        if (status) *status = RegularFileStatus::kFailed;
    }
    return f;
}

bool ReadGameFile(const std::string& path, size_t maxBytes, std::string& out, bool* cut, RegularFileStatus* status) {
    out.clear();
    if (cut) *cut = false;
    const int fd = OpenGameFile(path, status);
    if (fd < 0) return false;
    const bool ok = qyx::platform::ReadOpenFile(fd, maxBytes, out, cut);
    ::close(fd);
    return ok;
}
