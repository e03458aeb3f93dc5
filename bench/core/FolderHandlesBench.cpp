// Removing a leftover scratch folder of a test-server copy: the copy waits for it while it holds
// the game folder's lock, so its time must grow with the number of folders, not with their square.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <chrono>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/FolderHandles.h"

namespace {

// The folder `name` of the open folder `parent` removed whole, as the copy removes a leftover: while
// it is the folder found there now.
bool RemoveTreeFound(int parent, const std::string& name,
                     std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max()) {
    struct stat st;
    return ::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           RemoveFolderTreeAt(parent, name, st, deadline);
}

// Makes below the open folder `at` a folder "leftover" holding `width` empty folders and, `depth`
// times over, one folder "d" that holds the same again. False when it could not.
bool MakeTree(int at, int depth, int width) {
    std::string next = "leftover";
    int folder = -1;
    for (int level = 0; level <= depth; ++level) {
        if (::mkdirat(at, next.c_str(), 0755) != 0) return false;
        folder = OpenFolderAt(at, next);
        if (level > 0) ::close(at);
        if (folder < 0) return false;
        for (int i = 0; i < width; ++i)
            if (::mkdirat(folder, ("w" + std::to_string(i)).c_str(), 0755) != 0) return false;
        at = folder;
        next = "d";
    }
    ::close(folder);
    return true;
}

// range(0) levels deep, range(1) folders wide at each level.
void BM_RemoveLeftoverTree(benchmark::State& state) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "morvane-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const int root = ::open(tmpl.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (auto _ : state) {
        state.PauseTiming();
        const bool made = MakeTree(root, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        state.ResumeTiming();
        if (!made || !RemoveTreeFound(root, "leftover")) {
            state.SkipWithError("the tree could not be made or removed");
            break;
        }
    }
    ::close(root);
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
    state.SetItemsProcessed(state.iterations() * (state.range(0) + 1) * (state.range(1) + 1));
}
BENCHMARK(BM_RemoveLeftoverTree)
    ->Args({3000, 0})
    ->Args({0, 16000})
    ->Args({100, 100})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
