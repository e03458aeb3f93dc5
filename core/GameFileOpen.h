// The one way the program opens a file of the game folder ("Game Files", "Server Files", the
// install folder's settings, scripts and texts) and every other file it reads but does not write
// itself: a symbolic link at the file's name, a FIFO, a device, a socket or a folder is refused at
// once, never waited on, and the refusal is written to the debug log with the file's path and what
// stood there ("File refused: <path> is a FIFO"). A missing file is quietly missing, as before.
#pragma once
#include <cstdio>
#include <string>

#include "platform/RegularFileOpen.h"

using qyx::platform::RegularFileStatus;

// A read-only descriptor of the regular file at `path` (close-on-exec, blocking reads), or -1.
// `status` (when given) says which of missing, refused or failed it was.
int OpenGameFile(const std::string& path, RegularFileStatus* status = nullptr);

// The same as a stdio stream opened "rb"; nullptr when OpenGameFile gives no descriptor.
std::FILE* OpenGameFileStream(const std::string& path, RegularFileStatus* status = nullptr);

// Reads at most `maxBytes` of the file into `out` (replaced). `cut` (when given) is set when the
// file held more. False when the file does not open or a read fails.
bool ReadGameFile(const std::string& path, size_t maxBytes, std::string& out, bool* cut = nullptr,
                  RegularFileStatus* status = nullptr);
