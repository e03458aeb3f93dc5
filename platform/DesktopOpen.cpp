#include "platform/DesktopOpen.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/ThreadName.h"

extern char** environ;

namespace qyx::platform {

std::vector<std::string> DesktopOpenArguments(const std::string& path) {
    std::string shown = path;
    if (!shown.empty() && shown[0] != '/') shown = "./" + shown;
    return {"xdg-open", shown};
}

namespace {

bool Spawn(std::vector<std::string> words, int* error);

}  // namespace

bool OpenWithDesktop(const std::string& path, int* error) {
    if (path.empty() || path.find('\0') != std::string::npos) {
        if (error) *error = EINVAL;
        return false;
    }
    return Spawn(DesktopOpenArguments(path), error);
}

bool IsOpenableAddress(const std::string& address) {
    constexpr std::string_view kScheme = "https://";
    if (address.size() <= kScheme.size() || address.compare(0, kScheme.size(), kScheme) != 0) return false;
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

bool OpenAddressWithDesktop(const std::string& address, int* error) {
    if (!IsOpenableAddress(address)) {
        if (error) *error = EINVAL;
        return false;
    }
    return Spawn({"xdg-open", address}, error);
}

namespace {

bool Spawn(std::vector<std::string> words, int* error) {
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
            NameThisThread("child-reaper");
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // Without a reaper the finished child stays a zombie until the program ends: harmless.
    }
    return true;
}

}  // namespace

}  // namespace qyx::platform
