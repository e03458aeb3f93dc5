// Every test program links this (library test_paths): a test program started by hand never
// writes into a player's folders. scripts/test, ctest and scripts/replay-whole give it a user
// folder under the build folder (XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME); started without
// them, or with one of them anywhere else (the home, or a player's folder outside it), the
// settings, logs, saves and screenshots of its tests would land over a player's own. Before
// anything else of the program runs, each such variable is pointed into one fresh temporary
// folder, which goes, with what the tests left in it, when the program ends.
//
// A process started from the program inherits the folder: a death test's child that runs the
// program again, or a program a test starts. Such a child neither makes a folder of its own nor
// removes its parent's; a death test's child is left the environment its test gave it, whatever
// that is (a test of the program's own choice of folder unsets the variables on purpose).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tests/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// Where the folder made here is, for the processes started from this one.
constexpr const char* kUserFolderGuardVariable = "MORVANE_TEST_USER_FOLDER";

struct UserFolderGuardMade {
    std::string folder;
    pid_t owner = 0;
};
UserFolderGuardMade* g_userFolderGuardMade = nullptr;  // never destroyed: read by the exit handler

fs::path UserFolderGuardPath(const char* value) {
    std::error_code ignored;
    fs::path path = fs::weakly_canonical(fs::path(value), ignored);
    return path.empty() ? fs::path(value).lexically_normal() : path;
}

bool UserFolderGuardInside(const fs::path& path, const fs::path& folder) {
    if (folder.empty()) return false;
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty()) continue;  // the empty last part of a folder written with a trailing '/'
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

// Whether a variable's folder is the tests' own: an absolute path under the build folder or the
// folder a parent made. Any other may be a player's, in the home or not.
bool UserFolderGuardTestsOwn(const char* value) {
    if (!value || !*value || value[0] != '/') return false;
    const fs::path path = UserFolderGuardPath(value);
    if (UserFolderGuardInside(path, UserFolderGuardPath(morvane_test::BinaryDir()))) return true;
    const char* made = std::getenv(kUserFolderGuardVariable);
    return made && *made == '/' && UserFolderGuardInside(path, UserFolderGuardPath(made));
}

bool UserFolderGuardIsDeathTestChild(int argc, char** argv) {
    for (int i = 1; i < argc && argv && argv[i]; ++i)
        if (std::strncmp(argv[i], "--gtest_internal_run_death_test", 31) == 0) return true;
    return false;
}

// glibc passes the program's arguments to the functions it runs at start-up. Priority 101: ahead
// of every ordinary initialiser, some of which read the user folder (the world's and catalogue's
// programs move XDG_DATA_HOME on into folders of their own).
__attribute__((constructor(101))) void KeepTheTestsOutOfTheHome(int argc, char** argv, char**) {
    if (UserFolderGuardIsDeathTestChild(argc, argv)) return;
    struct Variable {
        const char* name;
        const char* folder;
    };
    std::vector<const Variable*> moved;
    static const Variable kVariables[] = {
        {"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_CACHE_HOME", "cache"}};
    for (const Variable& v : kVariables)
        if (!UserFolderGuardTestsOwn(std::getenv(v.name))) moved.push_back(&v);
    if (moved.empty()) return;

    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    if (error) base = "/tmp";
    std::string folder = (base / "morvane-test-user-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        std::fprintf(stderr, "no temporary user folder could be made in %s: the tests would write into the home\n",
                     base.c_str());
        std::_Exit(2);
    }
    g_userFolderGuardMade = new UserFolderGuardMade{folder, ::getpid()};
    std::atexit([] {
        if (g_userFolderGuardMade->owner != ::getpid()) return;  // a forked child ending
        std::error_code ignored;
        fs::remove_all(g_userFolderGuardMade->folder, ignored);
    });
    ::setenv(kUserFolderGuardVariable, folder.c_str(), 1);
    std::string names;
    for (const Variable* v : moved) {
        const std::string path = folder + "/" + v->folder;
        fs::create_directories(path, error);
        ::setenv(v->name, path.c_str(), 1);
        names += names.empty() ? v->name : std::string(", ") + v->name;
    }
    std::fprintf(stderr, "note: %s unset or not the tests' own: the tests' user folder is %s (removed at the end)\n",
                 names.c_str(), folder.c_str());
}

}  // namespace
