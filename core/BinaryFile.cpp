#include "core/BinaryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "core/GameFileOpen.h"

ReadFileResult ReadWholeFile(const std::string& path, uint64_t maxSize, std::vector<uint8_t>& out) {
    out.clear();
    RegularFileStatus status;
    const int fd = OpenGameFile(path, &status);
    if (fd < 0) return status == RegularFileStatus::kMissing ? ReadFileResult::Missing : ReadFileResult::Error;
    const ReadFileResult result = ReadWholeOpenFile(fd, maxSize, out);
    ::close(fd);
    return result;
}

ReadFileResult ReadWholeOpenFile(int fd, uint64_t maxSize, std::vector<uint8_t>& out) {
    out.clear();
    struct stat st {};
    if (fstat(fd, &st) != 0) return ReadFileResult::Error;
    if (static_cast<uint64_t>(st.st_size) > maxSize) return ReadFileResult::TooLarge;
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = ::pread(fd, out.data() + got, out.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    out.resize(got);  // a file that shrank while being read gives what was there
    return ReadFileResult::Ok;
}

bool WriteFileReplacing(const std::string& path, const void* data, size_t size, unsigned mode) {
    // A new file of a name of its own (mkostemp: O_CREAT | O_EXCL, mode 0600), never an existing
    // file or whatever a link or a FIFO put at a fixed name leads to, nor another client's
    // temporary; it takes `mode` only once it is ours.
    std::string tmp = path + ".XXXXXX";
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    const auto* p = static_cast<const uint8_t*>(data);
    size_t done = 0;
    bool ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
    while (ok && done < size) {
        const ssize_t n = ::write(fd, p + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

bool MakeDirectories(const std::string& folder) {
    // Each missing folder is made with 0755 less the creation mask: never writable by the group or
    // others, even under a mask that would allow it (002), and no wider than a stricter mask.
    for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        if (!part.empty() && part.back() != '/' && ::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) break;
        if (end == std::string::npos) break;
    }
    std::error_code ec;
    return !folder.empty() && std::filesystem::is_directory(folder, ec);
}
