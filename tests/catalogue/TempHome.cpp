// The user folder of this test program lies in a fresh temporary folder, never in the real home:
// set before the first test reads the settings, and removed with what the tests left in it when
// the program ends.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {
std::string g_folder;
pid_t g_owner = 0;  // a child forked by a test leaves the folder to its parent

const bool g_tempHome = [] {
    char folder[] = "/tmp/morvane-catalogue-tests-XXXXXX";
    if (!::mkdtemp(folder)) return false;
    g_folder = folder;
    g_owner = ::getpid();
    ::setenv("XDG_DATA_HOME", folder, 1);
    std::atexit([] {
        if (::getpid() != g_owner) return;
        std::error_code ignored;
        std::filesystem::remove_all(g_folder, ignored);
    });
    return true;
}();
}  // namespace
