// A test program's user folder in a fresh temporary folder, never in the real home: made before
// the first test reads the settings (from a file-scope initialiser), and removed with what the
// tests left in it when the program ends.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace morvane_test {

// `pattern` ends in "XXXXXX" (mkdtemp). Sets XDG_DATA_HOME to the folder; false when none could
// be made. Every folder made this way goes at the exit of the process that made it (a child forked
// by a test leaves it to its parent).
inline bool UseTemporaryUserFolder(const char* pattern) {
    struct Made {
        std::string folder;
        pid_t owner;
    };
    static std::mutex lock;
    static std::vector<Made>* made = nullptr;  // never destroyed: read by the exit handler
    std::string folder = pattern;
    if (!::mkdtemp(folder.data())) return false;
    std::lock_guard<std::mutex> hold(lock);
    if (!made) {
        made = new std::vector<Made>;
        std::atexit([] {
            std::error_code ignored;
            for (const Made& m : *made)
                if (m.owner == ::getpid()) std::filesystem::remove_all(m.folder, ignored);
        });
    }
    made->push_back({folder, ::getpid()});
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    return true;
}

}  // namespace morvane_test
