// The update plan on a generated game folder: what is downloaded for which server folder, what the
// list deletes, and what the sweep removes or keeps.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "launcher/PatchApply.h"
#include "launcher/PatchCrypto.h"
#include "launcher/PatchFiles.h"
#include "launcher/PatchPlan.h"
#include "tests/OtherUser.h"
#include "tests/launcher/PatchTestSupport.h"

namespace {

using patch_test::Put;
using patch_test::TempFolder;
using patch_test::TestKeys;

class PatchPlanTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The release, published with the tool.
        for (const auto& [path, content] : std::vector<std::pair<std::string, std::string>>{
                 {"Game Files/a.dda", "aaaa"},
                 {"Game Files/b.dda", "new b"},
                 {"Game Files/c.dda", "c"},
                 {"Server Files/Far/f.dat", "far"},
                 {"Server Files/Main/m.dat", "main"},
                 {"Server Files/Other/o.dat", "other"},
                 {"Server Files/Test_Main/t.dat", "test"},
             })
            Put(source / path, content);
        patch_publish::ReleaseOptions options;
        options.privateKeyHex = TestKeys().privateHex;
        options.version = 3;
        options.sweep = true;
        options.deletes = {"old.dll", "gone.txt", "Game Files", "Server Files/test_main/x.dat"};
        std::string error;
        ASSERT_TRUE(patch_publish::PublishRelease(source.Path(), release.Path(), options, list, error)) << error;

        // The player's folder.
        for (const auto& [path, content] : std::vector<std::pair<std::string, std::string>>{
                 {"Game Files/a.dda", "aaaa"},
                 {"Game Files/b.dda", "old b"},
                 {"Morvane.EXE", "me"},
                 {"Server Files/Main/m.dat", "main"},
                 {"Server Files/Main/extra.dat", "x"},
                 {"Server Files/Main/tool.exe", "x"},
                 {"Server Files/Other/keep.txt", "x"},
                 {"Server Files/test_Main/prog.exe", "x"},
                 {"Server Files/test_Main/x.dat", "x"},
                 {"Settings/user.ini", "x"},
                 {"Settings/tool.dll", "x"},
                 {"Uninstall QYX.exe", "x"},
                 {"game.exe.qyxold", "x"},
                 {"notes.txt", "x"},
                 {"old.dll", "x"},
                 {"sub/uninstall qyx.exe", "x"},
                 {"sub/x.qyxnew", "x"},
                 {"x.qyxnew", "x"},
             })
            Put(game / path, content);
        ASSERT_TRUE(patch::CreateFolders(game / "Game Files/c.dda")) << "a listed path that is a folder here";
    }

    patch::Plan PlanFor(const std::string& server, patch::PlanOptions options) {
        patch::State state;
        return patch::PlanUpdate(list, game.Path(), server, state, options);
    }

    static std::vector<std::string> Paths(const std::vector<patch::FileEntry>& entries) {
        std::vector<std::string> out;
        for (const patch::FileEntry& e : entries) out.push_back(e.path);
        return out;
    }

    TempFolder source, release, game;
    patch::List list;
    const patch::PlanOptions sweeping{true, false, "morvane.exe"};
};

TEST_F(PatchPlanTest, DownloadsWhatIsMissingOrDifferentForTheChosenServer) {
    patch::State state;
    const patch::Plan plan = patch::PlanUpdate(list, game.Path(), "Main", state, sweeping);
    EXPECT_EQ(Paths(plan.downloads),
              (std::vector<std::string>{"Game Files/b.dda", "Game Files/c.dda", "Server Files/Other/o.dat"}))
        << "Far does not exist here and is not chosen; test_ folders are never touched";
    EXPECT_EQ(plan.totalBytes, 5u + 1u + 5u);
    EXPECT_EQ(plan.ownProgramPath, "morvane.exe");
    EXPECT_EQ(state.entries.size(), 3u) << "a.dda, b.dda and m.dat were hashed into the cache";

    EXPECT_EQ(Paths(PlanFor("far", sweeping).downloads),
              (std::vector<std::string>{"Game Files/b.dda", "Game Files/c.dda", "Server Files/Far/f.dat",
                                        "Server Files/Other/o.dat"}));
    EXPECT_EQ(Paths(PlanFor("", sweeping).downloads),
              (std::vector<std::string>{"Game Files/b.dda", "Game Files/c.dda", "Server Files/Other/o.dat"}));
    EXPECT_EQ(Paths(PlanFor("test_Main", sweeping).downloads).size(), 3u) << "even when a test folder is chosen";

    // A warm plan takes every hash from the cache and comes to the same result.
    const patch::Plan again = patch::PlanUpdate(list, game.Path(), "Main", state, sweeping);
    EXPECT_EQ(again.downloads, plan.downloads);
    EXPECT_EQ(state.entries.size(), 3u);
}

TEST_F(PatchPlanTest, DeletesAndSweeps) {
    const patch::Plan plan = PlanFor("Main", sweeping);
    EXPECT_EQ(plan.deletes,
              (std::vector<std::string>{"old.dll", "Server Files/Main/tool.exe", "Server Files/test_Main/prog.exe",
                                        "Settings/tool.dll", "notes.txt", "sub/uninstall qyx.exe"}))
        << "kept: the own program in any case, the top-level uninstaller, .qyxold copies, .qyxnew temporaries "
           "(another run may be writing them; the leftover removal takes them once no run can), Settings/ and "
           "server folders' data, test_ folders' included; an unnamed program goes wherever it lies";
    EXPECT_EQ(plan.programDeletes, 5u);
}

// A test server's folder is swept by the same rules as any other: its data stays (the server
// folders' keep pattern), an unnamed program or library goes, also when extra files are kept. What
// the test copy brought from the regular folder is the test server's data, whatever its name: a
// file that the list names under "<name>/" stays in "test_<name>/", a program extension (".bin")
// included.
TEST_F(PatchPlanTest, TestServerFoldersAreSweptLikeAnyOther) {
    Put(game / "Server Files/test_Main/hook.dll", "x");
    Put(game / "Server Files/TEST_Other/deep/aux.asi", "x");
    for (const char* path : {"Server Files/test_Main/CliItmPD.bin", "Server Files/test_Main/Deep/SmoothTiles.BIN",
                             "Server Files/test_Main/other.bin", "Server Files/test_Other/CliItmPD.bin",
                             "Server Files/test_Main/sub/CliItmPD.bin"})
        Put(game / path, "copied");
    for (const char* listed : {"Server Files/Main/CliItmPD.bin", "server files/MAIN/deep/smoothtiles.bin"})
        list.files.push_back({patch::Sha256Text("x"), 1, listed});
    patch::PlanOptions keepExtra = sweeping;
    keepExtra.keepExtraFiles = true;
    for (const patch::PlanOptions& options : {sweeping, keepExtra}) {
        const patch::Plan plan = PlanFor("Main", options);
        for (const char* program : {"Server Files/TEST_Other/deep/aux.asi", "Server Files/test_Main/hook.dll",
                                    "Server Files/test_Main/prog.exe", "Server Files/test_Main/other.bin",
                                    "Server Files/test_Other/CliItmPD.bin", "Server Files/test_Main/sub/CliItmPD.bin"})
            EXPECT_TRUE(std::find(plan.deletes.begin(), plan.deletes.end(), program) != plan.deletes.end()) << program;
        for (const char* data : {"Server Files/test_Main/x.dat", "Server Files/test_Main/CliItmPD.bin",
                                 "Server Files/test_Main/Deep/SmoothTiles.BIN"})
            EXPECT_TRUE(std::find(plan.deletes.begin(), plan.deletes.end(), data) == plan.deletes.end())
                << data << ": the list's own deletion skips test_ folders, the sweep keeps server data and what the "
                << "list names in the regular folder";
    }
}

// A local file of another size than the listed one is planned without reading it: an enormous
// file (a sparse one takes no room on disk) costs nothing to plan.
TEST_F(PatchPlanTest, AFileOfAnotherSizeIsNotHashed) {
    Put(game / "Game Files/a.dda", "aaaaa");  // listed with 4 bytes
    patch::State state;
    const patch::Plan plan = patch::PlanUpdate(list, game.Path(), "Main", state, sweeping);
    EXPECT_EQ(Paths(plan.downloads), (std::vector<std::string>{"Game Files/a.dda", "Game Files/b.dda",
                                                               "Game Files/c.dda", "Server Files/Other/o.dat"}));
    EXPECT_FALSE(patch::FindCachedHash(state, "Game Files/a.dda").has_value()) << "its size alone decided";
    EXPECT_TRUE(patch::FindCachedHash(state, "Game Files/b.dda").has_value()) << "same size: the hash decides";
}

// Planning stops at the run's deadline, hashing included: what it planned so far is no plan.
TEST_F(PatchPlanTest, PlanningStopsAtTheDeadline) {
    patch::PlanOptions late = sweeping;
    late.deadline = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    patch::State state;
    const patch::Plan plan = patch::PlanUpdate(list, game.Path(), "Main", state, late);
    EXPECT_TRUE(plan.stopped);
    EXPECT_TRUE(state.entries.empty()) << "nothing hashed past the deadline";
    EXPECT_FALSE(PlanFor("Main", sweeping).stopped);
}

// The sweep's walk of the folder is inside the deadline too: a folder of very many files cannot
// hold planning past the run's budget. Past the deadline the walk lists nothing more, and what the
// sweep found so far is no plan.
TEST_F(PatchPlanTest, TheSweepsWalkStopsAtTheDeadline) {
    for (int i = 0; i < 3000; ++i)
        Put(game / ("junk/" + std::to_string(i / 100) + "/" + std::to_string(i) + ".txt"), "");
    list.files.clear();  // nothing to hash: the walk is all the time planning takes
    patch::PlanOptions late = sweeping;
    late.deadline = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    const patch::Plan plan = PlanFor("Main", late);
    EXPECT_TRUE(plan.stopped);
    EXPECT_EQ(plan.deletes, std::vector<std::string>{"old.dll"}) << "the list's own deletions only, no sweep";

    const patch::Plan inTime = PlanFor("Main", sweeping);
    EXPECT_FALSE(inTime.stopped);
    EXPECT_EQ(std::count_if(inTime.deletes.begin(), inTime.deletes.end(),
                            [](const std::string& path) { return path.rfind("junk/", 0) == 0; }),
              3000);
}

// What the sweep decides over a tree of nested folders, kept files, links and files to remove: the
// files it removes, in the order of a walk that takes each folder's names in byte order (a folder's
// files at its name's place), whatever order the disk hands them out in. Links are neither removed
// nor followed, whatever their name or target.
TEST_F(PatchPlanTest, TheSweepDecidesFileByFileOverNestedFolders) {
    for (const char* path :
         {"a/b/c/deep.dll", "a/b/c/deep.txt", "a/b.txt", "a.txt", "a b/x.exe", "ab/x.exe", "Game Files/a.dda.bak",
          "Game Files/sub/readme.txt", "Server Files/Main/maps/own.dat", "Server Files/Main/maps/z/aux.asi",
          "Server Files/Other/deep/1/2/3/4/5/6/7/8/keep.dat", "Server Files/Other/deep/1/2/3/4/5/6/7/8/hook.dll",
          "Settings/deep/keys.ini", "Settings/deep/tool.exe", "z/qyx-update.lock", "qyx-update.lock",
          "qyx-installed-list.txt", "z/y/old.qyxold", "z/y/new.abcdefgh.qyxnew"})
        Put(game / path, "x");
    const std::string outside = source / "outside";
    Put(outside + "/victim.dll", "not the game's");
    std::filesystem::create_directory_symlink(outside, game / "linked");
    std::filesystem::create_directory_symlink(outside, game / "Server Files/Main/linked");
    std::filesystem::create_symlink(outside + "/victim.dll", game / "a/b/link.dll");
    std::filesystem::create_symlink(outside + "/victim.dll", game / "notes.txt.dll");

    patch::PlanOptions keepExtra = sweeping;
    keepExtra.keepExtraFiles = true;
    struct Case {
        const char* name;
        patch::PlanOptions options;
        std::vector<std::string> deletes;
        uint64_t programDeletes;
    };
    const Case cases[] = {
        {"every unnamed file that no rule keeps",
         sweeping,
         {"old.dll", "Game Files/a.dda.bak", "Game Files/sub/readme.txt", "Server Files/Main/maps/z/aux.asi",
          "Server Files/Main/tool.exe", "Server Files/Other/deep/1/2/3/4/5/6/7/8/hook.dll",
          "Server Files/test_Main/prog.exe", "Settings/deep/tool.exe", "Settings/tool.dll", "a/b/c/deep.dll",
          "a/b/c/deep.txt", "a/b.txt", "a b/x.exe", "a.txt", "ab/x.exe", "notes.txt", "sub/uninstall qyx.exe",
          "z/qyx-update.lock"},
         11},
        {"extra files kept: programs and libraries only",
         keepExtra,
         {"old.dll", "Server Files/Main/maps/z/aux.asi", "Server Files/Main/tool.exe",
          "Server Files/Other/deep/1/2/3/4/5/6/7/8/hook.dll", "Server Files/test_Main/prog.exe",
          "Settings/deep/tool.exe", "Settings/tool.dll", "a/b/c/deep.dll", "a b/x.exe", "ab/x.exe",
          "sub/uninstall qyx.exe"},
         11},
    };
    for (const Case& c : cases) {
        const patch::Plan plan = PlanFor("Main", c.options);
        EXPECT_FALSE(plan.stopped) << c.name;
        EXPECT_EQ(plan.deletes, c.deletes) << c.name;
        EXPECT_EQ(plan.programDeletes, c.programDeletes) << c.name;
        EXPECT_TRUE(plan.leftAlone.empty()) << c.name;
    }
}

// A folder of more files for the sweep than one plan holds (thousands of long paths deep in a
// server folder, as anyone who may write it can plant) is swept over several runs: each plan holds
// part of them and counts the rest, and the run after it removes the rest; the server's data among
// them stays.
TEST_F(PatchPlanTest, AFolderTooLargeForOnePlanIsSweptOverSeveralRuns) {
    std::string deep = "Server Files/Main";
    for (int level = 0; level < 12; ++level) deep += "/" + std::string(250, static_cast<char>('a' + level));
    constexpr size_t kFiles = 3000;
    for (size_t i = 0; i < kFiles; ++i)
        Put(game / (deep + "/" + std::to_string(i % 50) + "/" + std::to_string(i) + std::string(240, 'x') + ".dll"),
            "");
    Put(game / (deep + "/kept.dat"), "data");
    list.files.clear();  // nothing to download: the runs only delete
    size_t removed = 0;
    int runs = 0;
    for (; runs < 10; ++runs) {
        const patch::Plan plan = PlanFor("Main", sweeping);
        ASSERT_FALSE(plan.stopped);
        const size_t planted =
            static_cast<size_t>(std::count_if(plan.deletes.begin(), plan.deletes.end(),
                                              [&](const std::string& path) { return path.rfind(deep + "/", 0) == 0; }));
        EXPECT_EQ(planted + plan.sweepLeft, kFiles - removed) << "run " << runs;
        if (planted == 0) break;
        patch::State state;
        std::string error;
        bool replaced = false;
        ASSERT_TRUE(patch::ApplyUpdate(plan, game.Path(), patch_test::kBase, {}, state, {}, error, replaced)) << error;
        removed += planted;
    }
    EXPECT_EQ(removed, kFiles);
    EXPECT_GE(runs, 2) << "one plan held every file";
    EXPECT_EQ(patch_test::Get(game / (deep + "/kept.dat")), "data");
}

// What a player without a home folder kept at the game folder's top level with an older client
// (which made the game folder such a player's user folder) stays whoever sweeps: the files by
// their names, the folders whole. In a folder others may write, a folder at the top that the list
// installs nothing into keeps its files whatever it was renamed to (a neighbour's "mv SaveGame
// SaveGame.bak"); only an unnamed program in it goes. A folder that only its owner may write is
// swept as before.
TEST_F(PatchPlanTest, NoSweepRemovesWhatAHomelessPlayerKeptAtTheTop) {
    const std::vector<std::string> own = {"qyx.ini",
                                          "GUI.ini",
                                          "accounts.bin",
                                          "seal.key",
                                          "bookmarks.ini",
                                          "client-03.lock",
                                          "SaveGame/main/slot1.sav",
                                          "Logs/crash_log.txt",
                                          "Screenshot/shot.png",
                                          "Screenshot/tool.exe",
                                          "patch/state-0123456789ab.txt",
                                          "patch/update-0123456789ab.lock"};
    const std::vector<std::string> renamed = {"SaveGame.bak/main/slot1.sav", "Logs.orig/crash_log.txt",
                                              "patch.moved/state-0123456789ab.txt", "patch.moved/update-x.lock"};
    for (const std::string& path : own) Put(game / path, "x");
    for (const std::string& path : renamed) Put(game / path, "x");
    Put(game / "SaveGame.bak/hook.dll", "x");
    Put(game / "Game Files/stray.txt", "x");
    patch::PlanOptions others = sweeping;  // another user's run: its own user folder lies elsewhere
    others.userSubfolders = {"Logs", "SaveGame", "Screenshot", "patch"};
    others.userFiles = {"qyx.ini", "gui.ini", "bookmarks.ini", "accounts.bin", "seal.key", "client-*.lock"};
    const auto removes = [](const patch::Plan& plan, const std::string& path) {
        return std::find(plan.deletes.begin(), plan.deletes.end(), path) != plan.deletes.end();
    };
    for (const mode_t mode : {mode_t{0777}, mode_t{0775}, mode_t{0755}}) {
        ASSERT_EQ(::chmod(game.Path().c_str(), mode), 0);
        const patch::Plan plan = PlanFor("Main", others);
        for (const std::string& path : own) EXPECT_FALSE(removes(plan, path)) << path << ", mode " << std::oct << mode;
        for (const std::string& path : renamed)
            EXPECT_EQ(removes(plan, path), mode == 0755) << path << ", mode " << std::oct << mode;
        EXPECT_TRUE(removes(plan, "SaveGame.bak/hook.dll")) << "an unnamed program goes wherever it lies";
        EXPECT_TRUE(removes(plan, "Game Files/stray.txt")) << "the list's own folders are swept as ever";
        EXPECT_TRUE(removes(plan, "notes.txt")) << "an unnamed file at the top goes";
    }
}

// The neighbour's run of FilesThisUserMayNotRemoveTakeNoPlaceFromThoseThatCanGo: arguments the
// list's text, the game folder, then the files of ours; answers how many of ours were planned, the
// plan's refusals named and counted, what it left for the next run, the refusals of the run, and
// its error on a line of its own.
std::string PlanAndSweep(const std::vector<std::string>& arguments) {
    patch::List list;
    std::string error;
    if (!patch::ParseList(arguments.at(0), list, error)) return "list: " + error;
    const std::string game = arguments.at(1);
    patch::State state;
    const patch::Plan plan =
        patch::PlanUpdate(list, game, "Main", state, patch::PlanOptions{true, false, "morvane.exe"});
    size_t planned = 0;
    for (size_t i = 2; i < arguments.size(); ++i)
        planned += std::count(plan.deletes.begin(), plan.deletes.end(), arguments[i]);
    bool replaced = false;
    std::vector<std::string> refused;
    size_t refusedCount = 0;
    patch::ApplyUpdate(plan, game, patch_test::kBase, {}, state, {}, error, replaced, &refused, &refusedCount);
    return std::to_string(planned) + " " + std::to_string(plan.sweepRefused.size()) + " " +
           std::to_string(plan.sweepRefusedLeft) + " " + std::to_string(plan.sweepLeft) + " " +
           std::to_string(refusedCount) + "\n" + error;
}
const bool kPlanAndSweepRegistered = test_users::RegisterWork("plan and sweep", PlanAndSweep);

// Files the sweep finds in a folder this user may not write (a 0755 folder of the game folder's
// owner deep in a server folder, filled with more long names than one plan holds) never take the
// place of files that can go: those are planned and removed in the same run, while the owner's are
// refused after them, the first by name and the rest counted. The run is the neighbour's (another
// OS user). (A folder of a third user's there is one the neighbour could not tell from a folder
// someone moved there: the sweep leaves it as such.)
TEST_F(PatchPlanTest, FilesThisUserMayNotRemoveTakeNoPlaceFromThoseThatCanGo) {
    if (!test_users::CanSwitchUser()) GTEST_SKIP() << "a second OS user needs a test running as root";
    std::string deep = "Server Files/Main/theirs";
    for (int level = 0; level < 13; ++level) deep += "/" + std::string(250, static_cast<char>('a' + level));
    ASSERT_TRUE(patch::CreateFolders(game / deep));
    constexpr size_t kTheirs = 2300;  // about 9 MB of paths, more than a plan holds
    const int at = ::open((game / deep).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(at, 0);
    for (size_t i = 0; i < kTheirs; ++i) {
        const std::string name = std::to_string(i) + std::string(240, 'x') + ".dll";
        const int fd = ::openat(at, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    ::close(at);
    std::vector<std::string> ours;
    for (int i = 0; i < 8; ++i) {
        ours.push_back("Server Files/Main/ours" + std::to_string(i) + "/hook.dll");
        Put(game / ours.back(), "x");
    }
    // The neighbour may write the game folder and everything in it but the owner's deep folders.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(game.Path()))
        if (entry.path().string().find("/theirs/") == std::string::npos) ::chmod(entry.path().c_str(), 0777);
    ASSERT_EQ(::chmod(game.Path().c_str(), 0777), 0);
    for (std::filesystem::path up = game.Path(); up.has_parent_path() && up != up.root_path();) {
        up = up.parent_path();
        struct stat st;
        if (::stat(up.c_str(), &st) == 0) ::chmod(up.c_str(), st.st_mode | 0005);
    }
    list.files.clear();
    std::vector<std::string> arguments = {patch::WriteList(list), game.Path()};
    arguments.insert(arguments.end(), ours.begin(), ours.end());
    test_users::OtherUser neighbour;
    const std::string answer = neighbour.Run(test_users::kNeighbour, "plan and sweep", arguments);
    const size_t line = answer.find('\n');
    ASSERT_NE(line, std::string::npos) << answer;
    EXPECT_EQ(answer.substr(0, line), "8 100 2200 0 2300");
    for (const std::string& path : ours) EXPECT_FALSE(patch_test::Exists(game / path)) << path;
    const std::string error = answer.substr(line + 1);
    EXPECT_EQ(error.rfind("cannot delete Server Files/Main/theirs/", 0), 0u) << error;
    EXPECT_NE(error.find(".dll (this user may not remove files from its folder) (and 2299 more entries refused)"),
              std::string::npos)
        << error;
}

TEST_F(PatchPlanTest, KeepChoicesNarrowTheSweep) {
    patch::PlanOptions keepExtra = sweeping;
    keepExtra.keepExtraFiles = true;
    const std::vector<std::string> programs = {"old.dll", "Server Files/Main/tool.exe",
                                               "Server Files/test_Main/prog.exe", "Settings/tool.dll",
                                               "sub/uninstall qyx.exe"};
    EXPECT_EQ(PlanFor("Main", keepExtra).deletes, programs) << "only programs go when extra files are kept";

    list.keep = {"NOTES.*", "sub/*"};
    EXPECT_EQ(PlanFor("Main", sweeping).deletes, programs) << "keep patterns never save a program";

    patch::PlanOptions noOwnProgram = sweeping;
    noOwnProgram.ownProgramPath.clear();
    const patch::Plan plan = PlanFor("Main", noOwnProgram);
    EXPECT_NE(std::find(plan.deletes.begin(), plan.deletes.end(), "Morvane.EXE"), plan.deletes.end());
}

TEST_F(PatchPlanTest, NoSweepWithoutGameFilesOrPermission) {
    const std::vector<std::string> listOnly = {"old.dll"};
    patch::PlanOptions notAllowed = sweeping;
    notAllowed.sweepAllowed = false;
    EXPECT_EQ(PlanFor("Main", notAllowed).deletes, listOnly);

    list.sweep = false;
    EXPECT_EQ(PlanFor("Main", sweeping).deletes, listOnly);
    list.sweep = true;

    std::filesystem::rename(game / "Game Files", game / "Data");
    const patch::Plan plan = PlanFor("Main", sweeping);
    EXPECT_EQ(plan.deletes, listOnly) << "without a Game Files folder this may not be a game folder";
    EXPECT_EQ(plan.programDeletes, 1u);
}

}  // namespace
