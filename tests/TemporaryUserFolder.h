// A test program's user folder in a fresh temporary folder, never in the real home: made before
// the first test reads the settings (from a file-scope initialiser), and removed with what the
// tests left in it when the program ends.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace morvane_test {

// `pattern` ends in "XXXXXX" (mkdtemp). Sets XDG_DATA_HOME to the folder; false when none could
// be made.
inline bool UseTemporaryUserFolder(const char* pattern) {
    static std::string folder;
    static pid_t owner = 0;  // a child forked by a test leaves the folder to its parent
    std::string made = pattern;
    if (!::mkdtemp(made.data())) return false;
    folder = made;
    owner = ::getpid();
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    std::atexit([] {
        if (::getpid() != owner) return;
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    return true;
}

}  // namespace morvane_test
