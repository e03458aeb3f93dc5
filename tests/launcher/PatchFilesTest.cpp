// The updater's file operations: joining list paths whatever their case on disk, folder walks
// (order, depth limit, links), the in-use-safe replace, deleting, copying a server folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "launcher/PatchApply.h"
#include "launcher/PatchFiles.h"
#include "tests/launcher/PatchTestSupport.h"

namespace {

using patch_test::Exists;
using patch_test::Get;
using patch_test::Put;
using patch_test::TempFolder;

TEST(PatchFiles, JoinPathFindsExistingComponentsWhateverTheirCase) {
    TempFolder dir;
    Put(dir / "Game Files/Sub/A.dda", "x");
    EXPECT_EQ(patch::JoinPath(dir.Path(), "game files/sub/a.DDA"), dir / "Game Files/Sub/A.dda");
    EXPECT_EQ(patch::JoinPath(dir.Path() + "/", "GAME FILES/new/B.dat"), dir / "Game Files/new/B.dat")
        << "new components keep the list's spelling";
    EXPECT_EQ(patch::JoinPath(dir.Path(), "Game Files/Sub/A.dda"), dir / "Game Files/Sub/A.dda");
    EXPECT_EQ(patch::JoinPath("", "a/b"), "a/b");
}

// A run's lookup spells the list's paths as JoinPath does: the exact spelling when it is there,
// else the stored one, and from the first name that is nowhere the list's own spelling. A folder
// that is nowhere takes the spelling first asked for, which the run then makes, so the list's
// other spellings of it lead into that one folder. A name that none of its paths holds is taken as
// written.
TEST(PatchFiles, ARunsLookupSpellsTheListsPathsAsTheDiskDoes) {
    TempFolder dir;
    Put(dir / "Game Files/Sub/A.dda", "x");
    Put(dir / "Game Files/Sub/b.dda", "exact");
    Put(dir / "Game Files/Sub/B.dda", "other case");
    patch::PathLookup lookup(dir.Path() + "/", {"game files/sub/a.DDA", "Game Files/sub/b.dda", "game files/NEW/c.dat",
                                                "Game Files/new/d.dat"});
    const struct {
        std::string asked, onDisk;
    } cases[] = {
        {"game files/sub/a.DDA", "Game Files/Sub/A.dda"},
        {"Game Files/sub/b.dda", "Game Files/Sub/b.dda"},
        {"game files/NEW/c.dat", "Game Files/NEW/c.dat"},
        {"Game Files/new/d.dat", "Game Files/NEW/d.dat"},
        {"game files/sub/unlisted.DAT", "Game Files/Sub/unlisted.DAT"},
        {"GAME FILES/SUB/A.DDA", "Game Files/Sub/A.dda"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lookup.OnDisk(c.asked), c.onDisk) << c.asked;
        EXPECT_EQ(lookup.Join(c.asked), dir / c.onDisk) << c.asked;
    }
    patch::PathLookup unlisted(dir.Path(), {"Game Files/x.dat"});
    EXPECT_EQ(unlisted.OnDisk("game files/sub/a.dda"), "Game Files/sub/a.dda")
        << "a name none of the lookup's paths holds is not looked for";
}

TEST(PatchFiles, ParentFolder) {
    EXPECT_EQ(patch::ParentFolder("a\\b\\c"), "a\\b");
    EXPECT_EQ(patch::ParentFolder("a/b/c"), "a/b");
    EXPECT_EQ(patch::ParentFolder("/x"), "");
    EXPECT_EQ(patch::ParentFolder("name"), "");
}

TEST(PatchFiles, SizeAndTimeInHundredNanosecondsSince1601) {
    TempFolder dir;
    Put(dir / "f", "12345");
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "f").c_str(), times, 0), 0);
    uint64_t size = 0, mtime = 0;
    ASSERT_TRUE(patch::GetFileSizeAndTime(dir / "f", size, mtime));
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(mtime, (1700000000ull + 11644473600ull) * 10000000ull + 1234567ull);
    EXPECT_FALSE(patch::GetFileSizeAndTime(dir.Path(), size, mtime)) << "a folder";
    EXPECT_FALSE(patch::GetFileSizeAndTime(dir / "missing", size, mtime));
    ASSERT_EQ(::symlink((dir / "f").c_str(), (dir / "link").c_str()), 0);
    EXPECT_FALSE(patch::GetFileSizeAndTime(dir / "link", size, mtime)) << "a link is not followed";
}

TEST(PatchFiles, CreateAndDelete) {
    TempFolder dir;
    EXPECT_TRUE(patch::CreateFolders(dir / "a/b/c"));
    EXPECT_TRUE(patch::IsDirectory(dir / "a/b/c"));
    EXPECT_TRUE(patch::CreateFolders(dir / "a/b/c")) << "already there";
    EXPECT_TRUE(patch::CreateFolders(""));
    Put(dir / "file", "x");
    EXPECT_FALSE(patch::CreateFolders(dir / "file/sub")) << "a path under a file";
    EXPECT_FALSE(patch::CreateFolders(dir / "file"));

    const int folder = ::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    EXPECT_TRUE(patch::RemoveInFolder(folder, "file", false));
    EXPECT_FALSE(Exists(dir / "file"));
    EXPECT_TRUE(patch::RemoveInFolder(folder, "file", false)) << "already gone";
    EXPECT_FALSE(patch::RemoveInFolder(folder, "a", false)) << "a folder is not deleted as a file";
    EXPECT_FALSE(patch::RemoveInFolder(folder, "a/b", true)) << "only a name of the open folder";
    EXPECT_FALSE(patch::RemoveInFolder(folder, "..", true));
    EXPECT_FALSE(patch::RemoveInFolder(folder, "a", true)) << "a folder that is not empty stays";
    EXPECT_TRUE(Exists(dir / "a/b/c"));
    ::close(folder);
}

// Rename calls that fail as a system refusing to replace a file in use would, a given number of
// times (then behave normally).
int g_refusals = 0;
int g_refusalErrno = EBUSY;
std::string g_refusedTarget;
int RefusingRename(const char* from, const char* to) {
    if (g_refusals > 0 && (g_refusedTarget.empty() || g_refusedTarget == to)) {
        --g_refusals;
        errno = g_refusalErrno;
        return -1;
    }
    return ::rename(from, to);
}

class PatchReplace : public ::testing::Test {
protected:
    void SetUp() override {
        Put(dir / "new", "new");
        Put(dir / "target", "old");
        g_refusals = 0;
        g_refusalErrno = EBUSY;
        g_refusedTarget.clear();
        patch::SetFileSystemCallsForTesting({RefusingRename, nullptr});
    }
    void TearDown() override { patch::SetFileSystemCallsForTesting({}); }
    TempFolder dir;
};

TEST_F(PatchReplace, ReplacesInPlace) {
    bool aside = true;
    ASSERT_TRUE(patch::ReplaceFile(dir / "new", dir / "target", aside));
    EXPECT_FALSE(aside);
    EXPECT_EQ(Get(dir / "target"), "new");
    EXPECT_FALSE(Exists(dir / "new"));
    EXPECT_FALSE(Exists(dir / "target.qyxold"));
}

TEST_F(PatchReplace, SetsATargetInUseAside) {
    for (int code : {EBUSY, ETXTBSY, EACCES, EPERM}) {
        Put(dir / "new", "new");
        Put(dir / "target", "old");
        Put(dir / "target.qyxold", "stale");
        g_refusals = 1;
        g_refusalErrno = code;
        bool aside = false;
        ASSERT_TRUE(patch::ReplaceFile(dir / "new", dir / "target", aside)) << code;
        EXPECT_TRUE(aside);
        EXPECT_EQ(Get(dir / "target"), "new");
        EXPECT_EQ(Get(dir / "target.qyxold"), "old");
    }
}

TEST_F(PatchReplace, PutsTheOldTargetBackWhenTheSecondMoveFails) {
    g_refusals = 2;
    g_refusedTarget = dir / "target";
    bool aside = true;
    EXPECT_FALSE(patch::ReplaceFile(dir / "new", dir / "target", aside));
    EXPECT_FALSE(aside);
    EXPECT_EQ(Get(dir / "target"), "old");
    EXPECT_EQ(Get(dir / "new"), "new");
    EXPECT_FALSE(Exists(dir / "target.qyxold"));
}

TEST_F(PatchReplace, OtherFailuresDoNotSetAside) {
    g_refusals = 1;
    g_refusalErrno = ENOSPC;
    bool aside = true;
    EXPECT_FALSE(patch::ReplaceFile(dir / "new", dir / "target", aside));
    EXPECT_FALSE(aside);
    EXPECT_EQ(Get(dir / "target"), "old");
    EXPECT_FALSE(Exists(dir / "target.qyxold"));
    // A folder in the way cannot be replaced by a file.
    patch::SetFileSystemCallsForTesting({});
    ASSERT_TRUE(patch::CreateFolders(dir / "folder/x"));
    EXPECT_FALSE(patch::ReplaceFile(dir / "new", dir / "folder", aside));
}

TEST(PatchWalk, ListsFilesInByteOrderDepthFirstWithoutLinks) {
    TempFolder dir;
    for (const char* f : {"b", "a/z", "a/B/c", "A", "\xC3\xA9", "_", "a/B/sub/deep"}) Put(dir / f, f);
    ASSERT_EQ(::symlink((dir / "b").c_str(), (dir / "link-to-file").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "a").c_str(), (dir / "link-to-folder").c_str()), 0);
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::vector<std::string> files;
    ASSERT_TRUE(patch::ListFiles(dir.Path(), files));
    EXPECT_EQ(files, (std::vector<std::string>{"A", "_", "a/B/c", "a/B/sub/deep", "a/z", "b", "\xC3\xA9"}));

    std::vector<std::string> folders;
    ASSERT_TRUE(patch::WalkOpenFolders(dir.Path(), "pre",
                                       [&](int, const std::string&, const std::string& relative, bool isFolder) {
                                           if (isFolder) folders.push_back(relative);
                                       }));
    EXPECT_EQ(folders, (std::vector<std::string>{"pre/a/B/sub", "pre/a/B", "pre/a"}))
        << "each folder after its contents";
    EXPECT_FALSE(patch::ListFiles(dir / "b", files));
    EXPECT_TRUE(files.empty());
}

TEST(PatchWalk, StopsBelowLevel24) {
    TempFolder dir;
    std::string path;
    for (int level = 1; level <= 26; ++level) {
        path += "d" + std::to_string(level) + "/";
        Put(dir / (path + "f"), "x");
    }
    std::vector<std::string> files;
    ASSERT_TRUE(patch::ListFiles(dir.Path(), files));
    ASSERT_EQ(files.size(), 24u) << "files in the folders of levels 1 to 24";
    size_t deepest = 0;
    for (const std::string& f : files) deepest = std::max<size_t>(deepest, std::count(f.begin(), f.end(), '/'));
    EXPECT_EQ(deepest, 24u);
}

TEST(PatchWalk, ALinkLoopIsNotFollowed) {
    TempFolder dir;
    Put(dir / "a/f", "x");
    ASSERT_EQ(::symlink("..", (dir / "a/up").c_str()), 0);
    ASSERT_EQ(::symlink("loop", (dir / "loop").c_str()), 0);
    std::vector<std::string> files;
    ASSERT_TRUE(patch::ListFiles(dir.Path(), files));
    EXPECT_EQ(files, (std::vector<std::string>{"a/f"}));
}

// The cleanup of old set-aside copies against a local user who swaps a subfolder of
// the game folder for a link to a folder elsewhere while it runs: the swap is made from the removal
// call itself, after the walk has seen the real folder. Nothing outside is touched; what the walk
// found is removed from the real folder.
struct PatchCleanupSwap {
    static inline std::string folder, link, target;
    static inline bool swapped = false;
    static int SwapThenUnlink(int dir, const char* name, int flags) {
        if (!swapped) {
            swapped = true;
            if (::rename(folder.c_str(), (folder + ".real").c_str()) != 0 ||
                ::symlink(target.c_str(), link.c_str()) != 0)
                std::abort();
        }
        return ::unlinkat(dir, name, flags);
    }
};

TEST(PatchCleanup, AFolderSwappedForALinkMeanwhileLeadsNoRemovalOutOfTheGameFolder) {
    struct Case {
        const char* what;
        std::function<void(const std::string& game)> run;
    };
    const std::vector<Case> cases = {
        {"set-aside copies", [](const std::string& game) { patch::RemoveOldCopies(game); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder game, outside;
        for (const char* name : {"a.qyxold", "x.qyxold", "keep.txt"}) {
            Put(outside / name, "theirs");
            Put(game / (std::string("sub/") + name), "ours");
        }
        ASSERT_TRUE(patch::CreateFolders(outside / "empty"));
        ASSERT_TRUE(patch::CreateFolders(game / "sub/empty"));
        const auto outsideBefore = patch_test::FolderState(outside.Path());
        PatchCleanupSwap::folder = PatchCleanupSwap::link = game / "sub";
        PatchCleanupSwap::target = outside.Path();
        PatchCleanupSwap::swapped = false;
        patch::SetFileSystemCallsForTesting({nullptr, &PatchCleanupSwap::SwapThenUnlink});
        c.run(game.Path());
        patch::SetFileSystemCallsForTesting({});
        EXPECT_TRUE(PatchCleanupSwap::swapped);
        EXPECT_EQ(patch_test::FolderState(outside.Path()), outsideBefore);
        EXPECT_TRUE(Exists(game / "sub.real/keep.txt"));
    }
}

TEST(PatchCleanup, RemovesEveryOldCopyAtAnyDepthAndNothingElse) {
    TempFolder game;
    for (const char* name :
         {"a.qyxold", "Sub/B.QYXOLD", "Sub/deep/c.qyxold", "Sub/.qyxold", "keep.txt", "Sub/keep.qyxnew"})
        Put(game / name, "x");
    ASSERT_EQ(::symlink((game / "keep.txt").c_str(), (game / "link.qyxold").c_str()), 0);
    patch::RemoveOldCopies(game.Path());
    const auto state = patch_test::FolderState(game.Path());
    std::vector<std::string> left;
    for (const auto& [path, what] : state) left.push_back(path);
    EXPECT_EQ(left, (std::vector<std::string>{"Sub", "Sub/deep", "Sub/keep.qyxnew", "keep.txt", "link.qyxold"}))
        << "a link is no copy of ours";
}

// The clean-ups of set-aside copies and leftover temporaries read each folder as they remove from
// it, holding no listing of it: files that someone else removes while the clean-up is in their
// folder are never handed to a removal (only those the system had already read out in one piece,
// far fewer than the folder held). And they stop at the run's deadline.
struct PatchCleanupRace {
    static inline int removals = 0;
    static inline std::vector<std::string> others;
    static int RemoveOthersFirst(int dir, const char* name, int flags) {
        if (removals++ == 0)
            for (const std::string& other : others)
                if (other != name) ::unlinkat(dir, other.c_str(), 0);
        return ::unlinkat(dir, name, flags);
    }
};

TEST(PatchCleanup, ReadsEachFolderAsItRemovesAndStopsAtTheDeadline) {
    constexpr int kFiles = 2000;
    struct Case {
        const char* what;
        const char* suffix;
        std::function<void(const std::string& game, std::chrono::steady_clock::time_point deadline)> run;
    };
    const std::vector<Case> cases = {
        {"set-aside copies", ".qyxold",
         [](const std::string& game, std::chrono::steady_clock::time_point deadline) {
             patch::RemoveOldCopies(game, deadline);
         }},
        {"leftover temporaries", ".qyxnew",
         [](const std::string& game, std::chrono::steady_clock::time_point deadline) {
             patch::RemoveLeftoverTemporaries(game, std::chrono::milliseconds(0), deadline);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder game;
        ASSERT_TRUE(patch::CreateFolders(game / "Game Files"));
        PatchCleanupRace::others.clear();
        for (int i = 0; i < kFiles; ++i) {
            std::string name = std::to_string(i);
            name.resize(200, 'x');
            PatchCleanupRace::others.push_back(name + c.suffix);
            Put(game / ("Game Files/" + PatchCleanupRace::others.back()), "");
        }
        c.run(game.Path(), std::chrono::steady_clock::now());
        EXPECT_EQ(patch_test::FolderState(game / "Game Files").size(), size_t{kFiles}) << "removed past the deadline";

        PatchCleanupRace::removals = 0;
        patch::SetFileSystemCallsForTesting({nullptr, &PatchCleanupRace::RemoveOthersFirst});
        c.run(game.Path(), std::chrono::steady_clock::time_point::max());
        patch::SetFileSystemCallsForTesting({});
        EXPECT_TRUE(patch_test::FolderState(game / "Game Files").empty());
        EXPECT_LT(PatchCleanupRace::removals, kFiles / 2) << "the clean-up listed the folder whole first";
    }
}

TEST(PatchFiles, InstallFolder) {
    TempFolder dir;
    EXPECT_FALSE(patch::IsInstallFolder("/"));
    EXPECT_FALSE(patch::IsInstallFolder("//"));
    EXPECT_FALSE(patch::IsInstallFolder(dir.Path())) << "no Game Files folder";
    ASSERT_TRUE(patch::CreateFolders(dir / "game files"));
    EXPECT_TRUE(patch::IsInstallFolder(dir.Path() + "/")) << "found whatever its case";
    Put(dir / "other/Game Files", "a file");
    EXPECT_FALSE(patch::IsInstallFolder(dir / "other"));
}

}  // namespace
