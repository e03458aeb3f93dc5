// Opening a file the program reads but does not own (the game folder's data and settings, files a
// neighbour on the machine may be able to replace) so that the open can neither wait nor be led
// elsewhere: a FIFO, a device or a socket put at the name would stop a plain open (or the first
// read) until someone writes to it, and a symbolic link put there would lead the read to a file of
// the neighbour's choice.
#pragma once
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

// Opens `path` for reading without following a symbolic link at its last component and without
// waiting for anything: the file is opened non-blocking, its type is checked on the open
// descriptor, and only a regular file is handed back (with O_NONBLOCK cleared again). The caller
// closes the descriptor. Any thread; writes no log (the callers say which file was refused).
RegularFile OpenRegularFile(const std::string& path);

}  // namespace qyx::platform
