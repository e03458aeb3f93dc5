// Update runs in game folders that other users may write: what a neighbour's renames may not lead a
// sweep to, and what a folder someone filled with names costs a run's letter-case look-ups.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "launcher/PatchFiles.h"
#include "launcher/PatchState.h"
#include "launcher/Updater.h"
#include "tests/OtherUser.h"
#include "tests/launcher/PatchTestSupport.h"
#include "tests/launcher/UpdaterTestSupport.h"

namespace {

using patch_test::Exists;
using patch_test::Get;
using patch_test::Put;

constexpr uid_t kSavingPlayer = 4242;

// Everything in `folder` removed, the folder itself kept.
void EmptyFolder(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
}

// The crowded folder of the look-up test, the case-blind reads of it counted, and the names the
// first install plants in another spelling.
std::string g_crowdedFolder;
int g_crowdedReads = 0;
std::vector<std::string> g_plantAfterFirstInstall;

DIR* CountCrowdedReads(const char* folder) {
    if (folder == g_crowdedFolder) ++g_crowdedReads;
    return ::opendir(folder);
}

int PlantAfterFirstInstall(const char* from, const char* to) {
    const int result = ::rename(from, to);
    if (result == 0 && !g_plantAfterFirstInstall.empty()) {
        for (const std::string& name : g_plantAfterFirstInstall) Put(g_crowdedFolder + "/" + name, "planted");
        g_plantAfterFirstInstall.clear();
    }
    return result;
}

// Arguments: a folder, then pairs of names in it, each renamed to the next in order; "" when
// every rename went, else the first that did not.
std::string RenameInAFolder(const std::vector<std::string>& arguments) {
    for (size_t i = 1; i + 1 < arguments.size(); i += 2)
        if (::rename((arguments[0] + "/" + arguments[i]).c_str(), (arguments[0] + "/" + arguments[i + 1]).c_str()) != 0)
            return "cannot rename " + arguments[i];
    return "";
}
const bool kRenameInAFolderRegistered = test_users::RegisterWork("rename in a folder", RenameInAFolder);

// Arguments: pairs of a path and its text, each written as a file of the user's own (its folders
// made as the user makes them); "" when every file was written.
std::string PutFiles(const std::vector<std::string>& arguments) {
    for (size_t i = 0; i + 1 < arguments.size(); i += 2) {
        Put(arguments[i], arguments[i + 1]);
        if (Get(arguments[i]) != arguments[i + 1]) return "cannot write " + arguments[i];
    }
    return "";
}
const bool kPutFilesRegistered = test_users::RegisterWork("put files", PutFiles);

// The run's pause: once the file of this name is removed, the run tells the test and waits until
// the test lets it go on.
std::string g_pauseAfterRemoving;

int PauseAfterRemoving(int folder, const char* name, int flags) {
    const int result = ::unlinkat(folder, name, flags);
    if (result == 0 && name == g_pauseAfterRemoving) {
        g_pauseAfterRemoving.clear();
        test_users::Tell("removed");
        test_users::WaitForTheTest();
    }
    return result;
}

// An update run (the arguments of "update run") that pauses once the file named by one more
// argument is removed.
std::string UpdateRunPausingAfterARemoval(const std::vector<std::string>& arguments) {
    if (arguments.size() != 6) return "";
    g_pauseAfterRemoving = arguments.back();
    patch::FileSystemCalls calls;
    calls.unlinkat = &PauseAfterRemoving;
    patch::SetFileSystemCallsForTesting(calls);
    const std::string report = updater_test::OtherUsersUpdateRun({arguments.begin(), arguments.end() - 1});
    patch::SetFileSystemCallsForTesting({});
    return report;
}
const bool kUpdateRunPausingRegistered =
    test_users::RegisterWork("update run pausing after a removal", UpdateRunPausingAfterARemoval);

bool HasLineWith(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// The version the state files in `folder` hold ("" when there is none, "several" when more).
std::string StateVersionIn(const std::string& folder) {
    std::string version;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind("state-", 0) != 0) continue;
        if (!version.empty()) return "several";
        patch::State state;
        patch::ReadStateText(state, Get(entry.path().string()));  // the runner's own file, whoever reads it
        version = std::to_string(state.version);
    }
    return version;
}

}  // namespace

// A game folder every local user may write, where a player without a home folder kept saved games
// with an older client (the game folder was that player's user folder then). A neighbour who may
// write the game folder cannot remove the saves, but may rename the folder that holds them (in the
// game folder: moving it into another folder would change its "..", which only its writers may):
// to another spelling of a folder the list installs into, in the place of that folder, or beside
// it. Neither root's sweeping update nor the player's own removes a saved game, wherever a
// rename put it, ".bin" files among them; the unnamed file and program of the game's own folder
// still go.
TEST_F(UpdaterFixture, NoRenameLeadsASweepToAPlayersSavedGames) {
    if (!test_users::CanSwitchUser()) GTEST_SKIP() << "two OS users need a test running as root";
    Publish({}, 1, true);
    struct Case {
        std::vector<std::pair<std::string, std::string>> renames;  // the neighbour's, in order
        std::string savesAt;                                       // where the player's folder is then
        std::string gameFilesAt;                                   // and the game's own "Game Files"
    };
    const std::vector<Case> cases = {
        {{{"SaveGame", "game files"}}, "game files", "Game Files"},
        {{{"Game Files", "Game Files.old"}, {"SaveGame", "Game Files"}}, "Game Files", "Game Files.old"},
        {{{"SaveGame", "SaveGame.bak"}}, "SaveGame.bak", "Game Files"},
        {{{"SaveGame", "Saves.old"}}, "Saves.old", "Game Files"},
    };
    const std::vector<std::string> saves = {"main/Hero/Grids.bin", "main/Hero/Macros.bin", "main/Hero/CCI.bin",
                                            "main/Hero/RTMap.bin", "main/Hero/options.ini"};
    patch_test::TempFolder playersState;
    ASSERT_EQ(::chown(playersState.Path().c_str(), kSavingPlayer, kSavingPlayer), 0);
    ASSERT_EQ(::chmod(playersState.Path().c_str(), 0700), 0);

    for (const bool playersRun : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(playersRun ? "the player's run" : "root's run") + ", saves at " + c.savesAt);
            EmptyFolder(game.Path());
            for (const auto& [path, content] : files) Put(game / path, content);
            Put(game / "Game Files/stray.txt", "x");
            Put(game / "Game Files/hook.dll", "x");
            for (const std::string& save : saves) Put(game / ("SaveGame/" + save), save);
            for (const auto& entry : std::filesystem::recursive_directory_iterator(game / "SaveGame"))
                ASSERT_EQ(::chown(entry.path().c_str(), kSavingPlayer, kSavingPlayer), 0);
            ASSERT_EQ(::chown((game / "SaveGame").c_str(), kSavingPlayer, kSavingPlayer), 0);
            for (const char* folder : {"", "Game Files", "Game Files/Sub", "Server Files", "Server Files/Main"})
                ASSERT_EQ(::chmod((game / folder).c_str(), 0777), 0) << folder;

            std::vector<std::string> renameArguments = {game.Path()};
            for (const auto& [from, to] : c.renames) renameArguments.insert(renameArguments.end(), {from, to});
            test_users::OtherUser neighbour;
            const std::string renamed = neighbour.Run(test_users::kNeighbour, "rename in a folder", renameArguments);
            neighbour.Finish();
            ASSERT_EQ(renamed, "");

            ClearLines();
            std::string outcome;
            if (playersRun) {
                UpdaterOverrides o = Overrides();
                o.stateFolder = playersState.Path();
                const updater_test::OtherUsersRun run = updater_test::RunUpdateAs(kSavingPlayer, o);
                outcome = run.result < 0 ? run.answer : std::to_string(run.result) + "|" + run.message;
            } else {
                bool replaced = false;
                outcome = std::to_string(RunUpdate("Main", false, replaced)) + "|" + GetUpdateStatus().message;
            }
            EXPECT_EQ(outcome, std::to_string(kUpdateUpToDate) + "|");
            for (const std::string& save : saves)
                EXPECT_EQ(Get(game / (c.savesAt + "/" + save)), save) << "the sweep removed " << save;
            EXPECT_FALSE(Exists(game / (c.gameFilesAt + "/hook.dll"))) << "the unnamed program stayed";
            if (c.gameFilesAt == "Game Files") {
                EXPECT_FALSE(Exists(game / "Game Files/stray.txt")) << "the unnamed file stayed";
            }
            if (!playersRun) {
                const std::vector<updater_test::LoggedLine> lines = PatchLines();
                EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const updater_test::LoggedLine& line) {
                    return line.text.find("files that another user could have moved where they are") !=
                           std::string::npos;
                }));
            }
            EmptyFolder(playersState.Path());
        }
    }
}

// A release that adds files to a server folder someone filled with names: the run reads that
// folder in another letter case once, however many files it adds there, and never again in the
// run. So a name planted in another spelling of a listed file once the first file is in (after the
// run's one read) is not taken for it: the file goes in under its listed name, and the planted one
// stays as it is.
TEST_F(UpdaterFixture, ARunReadsACrowdedFolderInAnotherLetterCaseOnce) {
    constexpr int kAdded = 20;
    std::vector<std::string> added;
    for (int i = 0; i < kAdded; ++i) {
        added.push_back("new" + std::to_string(i) + ".dat");
        files["Server Files/Main/" + added.back()] = "new file " + std::to_string(i);
    }
    Publish();
    for (const auto& [path, content] : files)
        if (path.find("/new") == std::string::npos) Put(game / path, content);
    g_crowdedFolder = game / "Server Files/Main";
    for (int i = 0; i < 2000; ++i) Put(g_crowdedFolder + "/planted-" + std::to_string(i) + std::string(200, 'n'), "");
    g_crowdedReads = 0;
    g_plantAfterFirstInstall.clear();
    for (const std::string& name : added) {
        std::string other = name;
        std::transform(other.begin(), other.end(), other.begin(), [](unsigned char c) { return std::toupper(c); });
        g_plantAfterFirstInstall.push_back(other);
    }
    patch::FileSystemCalls calls;
    calls.rename = &PlantAfterFirstInstall;
    calls.opendir = &CountCrowdedReads;
    patch::SetFileSystemCallsForTesting(calls);
    bool replaced = false;
    const int result = RunUpdate("Main", false, replaced);
    patch::SetFileSystemCallsForTesting({});
    EXPECT_EQ(result, kUpdateUpToDate) << GetUpdateStatus().message;
    EXPECT_EQ(g_crowdedReads, 1) << "case-blind reads of the crowded folder";
    for (int i = 0; i < kAdded; ++i) {
        const std::string& name = added[static_cast<size_t>(i)];
        EXPECT_EQ(Get(g_crowdedFolder + "/" + name), "new file " + std::to_string(i)) << name;
    }
    size_t plantedKept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(g_crowdedFolder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("NEW", 0) == 0) {
            EXPECT_EQ(Get(entry.path().string()), "planted") << name;
            ++plantedKept;
        }
    }
    EXPECT_EQ(plantedKept, added.size()) << "the names planted after the first install";
}

// A game folder every local user may write, where a player without a home folder kept pictures and
// logs with an older client, at its top. The neighbour plants files in the game's "Game Files",
// one named like the player's file, which the sweep plans to remove; once the removals have begun,
// the neighbour moves "Game Files" away and the player's folder in its place. The removals then
// reach only the folders the plan judged: the player's file stays, counted with the files another
// user could have moved, and the run (root's or the player's own) ends well.
TEST_F(UpdaterFixture, NoRenameBetweenThePlanAndTheRemovalsLeadsThemToAPlayersFiles) {
    if (!test_users::CanSwitchUser()) GTEST_SKIP() << "two OS users need a test running as root";
    Publish({}, 1, true);
    struct Case {
        std::string folder;  // the player's, at the game folder's top
        std::string name;    // the player's file in it
    };
    const std::vector<Case> cases = {{"Screenshot", "20250101_120000.png"}, {"Logs", "crash_log.txt"}};
    for (const uid_t runner : {uid_t{0}, kSavingPlayer}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(runner == 0 ? "root's run" : "the player's run") + ", " + c.folder);
            EmptyFolder(game.Path());
            for (const auto& [path, content] : files) Put(game / path, content);
            Put(game / (c.folder + "/" + c.name), "the player's");
            ASSERT_EQ(::chown((game / c.folder).c_str(), kSavingPlayer, kSavingPlayer), 0);
            ASSERT_EQ(::chown((game / (c.folder + "/" + c.name)).c_str(), kSavingPlayer, kSavingPlayer), 0);
            for (const char* folder : {"", "Game Files", "Game Files/Sub", "Server Files", "Server Files/Main"})
                ASSERT_EQ(::chmod((game / folder).c_str(), 0777), 0) << folder;
            patch_test::TempFolder runnersState;
            ASSERT_EQ(::chown(runnersState.Path().c_str(), runner, runner), 0);
            ASSERT_EQ(::chmod(runnersState.Path().c_str(), 0700), 0);
            {
                test_users::OtherUser neighbour;
                ASSERT_EQ(neighbour.Run(test_users::kNeighbour, "put files",
                                        {game / "Game Files/0000001", "planted", game / ("Game Files/" + c.name),
                                         "named like the player's"}),
                          "");
            }

            UpdaterOverrides o = Overrides();
            o.stateFolder = runnersState.Path();
            test_users::OtherUser run;
            ASSERT_TRUE(run.Start(runner, "update run pausing after a removal",
                                  {o.patchBase, o.publicKeyHex, o.gameFolder, o.stateFolder, "", "0000001"}));
            const std::string paused = run.Heard();
            EXPECT_EQ(paused, "removed") << "the run never removed the planted file";
            if (paused == "removed") {
                test_users::OtherUser neighbour;
                EXPECT_EQ(neighbour.Run(test_users::kNeighbour, "rename in a folder",
                                        {game.Path(), "Game Files", "x", c.folder, "Game Files"}),
                          "");
            }
            run.GoOn();
            const updater_test::OtherUsersRun outcome = updater_test::ReadOtherUsersRun(run.Answer());
            run.Finish();

            EXPECT_EQ(std::to_string(outcome.result) + "|" + outcome.message, std::to_string(kUpdateUpToDate) + "|")
                << outcome.answer;
            EXPECT_EQ(Get(game / ("Game Files/" + c.name)), "the player's") << "the removals reached the player's file";
            EXPECT_TRUE(HasLineWith(outcome.lines,
                                    "patch: the cleanup leaves 1 more files that another user could "
                                    "have moved where they are"))
                << ::testing::PrintToString(outcome.lines);
            EXPECT_EQ(StateVersionIn(runnersState.Path()), "1");
        }
    }
}

// A neighbour's own folder in the game's "Game Files" of a folder every local user may write (a
// folder of notes, a folder with a plug-in): the neighbour could have put it there, and no one but
// the neighbour may remove what it holds. Root's run and the player's run alike leave it as a
// neighbour's, count it, and end well, keeping their new state and the list they installed; only
// a deletion the list itself asks for, which the player may not make, fails the player's run.
TEST_F(UpdaterFixture, ANeighboursFolderFailsNoUpdate) {
    if (!test_users::CanSwitchUser()) GTEST_SKIP() << "two OS users need a test running as root";
    const std::vector<std::string> theirs = {"Game Files/notes/readme.txt", "Game Files/plug/hook.dll"};
    struct Case {
        uid_t runner;
        std::vector<std::string> listDeletes;
        int result;
        std::string message;
    };
    const std::vector<Case> cases = {
        {0, {}, kUpdateUpToDate, ""},
        {kSavingPlayer, {}, kUpdateUpToDate, ""},
        {kSavingPlayer, {"Game Files/notes/readme.txt"}, kUpdateFailed, "cannot delete Game Files/notes/readme.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.runner == 0 ? "root's run" : "the player's run") +
                     (c.listDeletes.empty() ? "" : ", the list deletes a file of the neighbour's"));
        Publish(c.listDeletes, 1, true);
        EmptyFolder(game.Path());
        for (const auto& [path, content] : files) Put(game / path, content);
        for (const char* folder : {"", "Game Files", "Game Files/Sub", "Server Files", "Server Files/Main"})
            ASSERT_EQ(::chmod((game / folder).c_str(), 0777), 0) << folder;
        {
            test_users::OtherUser neighbour;
            ASSERT_EQ(neighbour.Run(test_users::kNeighbour, "put files",
                                    {game / theirs[0], "the neighbour's", game / theirs[1], "the neighbour's"}),
                      "");
        }
        patch_test::TempFolder runnersState;
        ASSERT_EQ(::chown(runnersState.Path().c_str(), c.runner, c.runner), 0);
        ASSERT_EQ(::chmod(runnersState.Path().c_str(), 0700), 0);
        UpdaterOverrides o = Overrides();
        o.stateFolder = runnersState.Path();
        const updater_test::OtherUsersRun run = updater_test::RunUpdateAs(c.runner, o);

        EXPECT_EQ(std::to_string(run.result) + "|" + run.message, std::to_string(c.result) + "|" + c.message)
            << run.answer;
        for (const std::string& path : theirs) EXPECT_EQ(Get(game / path), "the neighbour's") << path;
        if (c.result != kUpdateUpToDate) continue;
        EXPECT_TRUE(HasLineWith(run.lines,
                                "patch: the cleanup leaves 2 files that another user could have moved "
                                "where they are"))
            << ::testing::PrintToString(run.lines);
        EXPECT_FALSE(HasLineWith(run.lines, "may not remove")) << ::testing::PrintToString(run.lines);
        EXPECT_EQ(StateVersionIn(runnersState.Path()), "1");
        const std::map<std::string, std::string> kept = patch_test::FolderState(game.Path());
        const auto installed = kept.find(patch::kInstalledListName);
        EXPECT_TRUE(installed != kept.end() && installed->second == "file 0644 " + ServedListAsKept())
            << "the installed list was not kept";
    }
}
