#include "platform/DesktopOpen.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <system_error>
#include <thread>

extern char** environ;

namespace qyx::platform {

std::vector<std::string> DesktopOpenArguments(const std::string& path) {
    std::string shown = path;
    if (!shown.empty() && shown[0] != '/') shown = "./" + shown;
    return {"xdg-open", shown};
}

bool OpenWithDesktop(const std::string& path, int* error) {
    if (path.empty() || path.find('\0') != std::string::npos) {
        if (error) *error = EINVAL;
        return false;
    }
    std::vector<std::string> words = DesktopOpenArguments(path);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        if (error) *error = rc;
        return false;
    }
    try {
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // Without a reaper the finished child stays a zombie until the program ends: harmless.
    }
    return true;
}

}  // namespace qyx::platform
