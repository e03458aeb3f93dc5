// The update plan and its sweep against arbitrary lists and arbitrary local file names. Input: a
// patch list, a NUL byte, then the names of the player's files, one a line. The files are made in
// a fresh game folder (names the system refuses are skipped), the plan is made with the sweep,
// and then carried out with a server that has nothing. Checks: a plan deletes only paths that can
// be reached one folder at a time (others are left alone, and only those), never the running
// program or a file it downloads, and carrying it out never refuses it as unsafe or touches
// anything outside.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "launcher/PatchApply.h"
#include "launcher/PatchFiles.h"
#include "launcher/PatchList.h"
#include "launcher/PatchPaths.h"
#include "launcher/PatchPlan.h"

namespace {

// The run's own folder under the temporary directory, removed when the run ends.
struct RunFolder {
    std::string path;
    RunFolder() {
        path = (std::filesystem::temp_directory_path() / "fuzz-patch-plan.XXXXXX").string();
        if (::mkdtemp(path.data()) == nullptr) std::abort();
    }
    ~RunFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 8192) return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t nul = input.find('\0');
    patch::List list;
    std::string error;
    if (!patch::ParseList(input.substr(0, nul), list, error)) list = patch::List{};
    list.sweep = true;

    static const RunFolder run;
    const std::string& root = run.path;
    const std::string game = root + "/game", outside = root + "/outside";
    std::error_code ec;
    std::filesystem::remove_all(game, ec);
    std::filesystem::create_directories(game + "/Game Files", ec);
    std::filesystem::create_directories(outside, ec);
    ::close(::open((outside + "/keep").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    ::symlink(outside.c_str(), (game + "/linked").c_str());

    size_t files = 0;
    for (size_t at = nul == std::string::npos ? input.size() : nul + 1; at < input.size() && files < 64;) {
        size_t end = input.find('\n', at);
        if (end == std::string::npos) end = input.size();
        const std::string name = input.substr(at, end - at);
        at = end + 1;
        if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) continue;
        const std::filesystem::path path = std::filesystem::path(game) / name;
        std::filesystem::create_directories(path.parent_path(), ec);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            ++files;
        }
    }

    patch::State state;
    patch::PlanOptions options;
    options.sweepAllowed = true;
    options.ownProgramPath = "morvane";
    const patch::Plan plan = patch::PlanUpdate(list, game, "", state, options);
    for (const std::string& path : plan.deletes) {
        if (!patch::IsReachablePath(path) || patch::LowerPath(path) == "morvane") std::abort();
        for (const patch::FileEntry& entry : plan.downloads)
            if (patch::LowerPath(entry.path) == patch::LowerPath(path)) std::abort();
    }
    for (const std::string& path : plan.leftAlone)
        if (patch::IsReachablePath(path)) std::abort();

    // Carried out against a server without any file: the deletions run, nothing is downloaded.
    patch::Plan deletionsOnly = plan;
    deletionsOnly.downloads.clear();
    bool inUse = false;
    const bool applied = patch::ApplyUpdate(
        deletionsOnly, game, "https://patch.invalid/", [](const std::string&, const patch::ByteSink&) { return false; },
        state, {}, error, inUse);
    if (!applied && error.rfind("unsafe entry", 0) == 0) std::abort();
    for (const std::string& path : plan.leftAlone) {
        struct stat st;
        if (::lstat((game + "/" + path).c_str(), &st) != 0) std::abort();  // left alone means still there
    }
    struct stat st;
    if (::lstat((outside + "/keep").c_str(), &st) != 0) std::abort();
    return 0;
}
