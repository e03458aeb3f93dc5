// Update runs against our HTTP server on 127.0.0.1 serving a release made with the publishing
// tool: the states a run goes through with its exact log lines, the runs that stop early, the
// status guard of StartUpdateCheck, and the patch server address and state file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/GameFolderLock.h"
#include "core/UserSettings.h"
#include "launcher/PatchApply.h"
#include "launcher/PatchClock.h"
#include "launcher/PatchCrypto.h"
#include "launcher/PatchFiles.h"
#include "launcher/PatchState.h"
#include "launcher/Updater.h"
#include "launcher/WebClient.h"
#include "platform/CodePage.h"
#include "platform/TraceLog.h"
#include "tests/OtherUser.h"
#include "tests/launcher/PatchTestSupport.h"
#include "tests/launcher/UpdaterTestSupport.h"
#include "tools/loopbackhttp/LoopbackHttpServer.h"

namespace {

using patch_test::Exists;
using patch_test::Get;
using patch_test::Put;
using updater_test::LoggedLine;

TEST_F(UpdaterFixture, PublishedReleaseGoesThroughCheckingAndUpdatingToUpToDate) {
    Publish();
    Start("Main");
    const UpdateStatus status = WaitForRun();
    EXPECT_EQ(status.state, kUpdateUpToDate);
    EXPECT_EQ(status.folder, "Main");
    EXPECT_EQ(status.listVersion, 1);
    EXPECT_EQ(status.fileCount, 3);
    EXPECT_EQ(status.fileIndex, 3);
    EXPECT_EQ(status.bytesTotal, static_cast<int64_t>(TotalBytes()));
    EXPECT_EQ(status.bytesDone, status.bytesTotal);
    EXPECT_EQ(PatchLines(),
              (std::vector<LoggedLine>{
                  {kUpdateChecking, "patch: version 1, server folder 'Main': 3 file(s) to update (" +
                                        std::to_string(TotalBytes()) + " bytes), 0 to delete (0 programs/libraries)"},
                  {kUpdateApplying, "patch: update done"},
              }));
    const std::vector<LoggedLine> lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().text, "http: " + server.Base() + "live/manifest.txt ok, " +
                                      std::to_string(Get(release.Path() + "/manifest.txt").size()) + " bytes");
    for (const auto& [path, content] : files) EXPECT_EQ(Get(game / path), content) << path;
    EXPECT_NE(Get(GetStateFilePath()).find("version\t1\n"), std::string::npos);
}

TEST_F(UpdaterFixture, NothingToDoEndsUpToDateWithoutUpdatingOrTheWriteTest) {
    Publish();
    bool replaced = false;
    ASSERT_EQ(RunUpdate("Main", false, replaced), kUpdateUpToDate);
    SetUpdateStatus(kUpdateUpToDate, "");
    ClearLines();
    int writeTests = 0;
    UpdaterOverrides o = Overrides();
    o.canWrite = [&](const std::string&) {
        ++writeTests;
        return true;
    };
    SetUpdaterOverridesForTesting(o);
    Start("Main");
    EXPECT_EQ(WaitForRun().state, kUpdateUpToDate);
    EXPECT_EQ(PatchLines(), (std::vector<LoggedLine>{
                                {kUpdateChecking,
                                 "patch: version 1, server folder 'Main': 0 file(s) to update (0 "
                                 "bytes), 0 to delete (0 programs/libraries)"},
                            }));
    EXPECT_EQ(writeTests, 0);
}

TEST_F(UpdaterFixture, OlderListFailsAndChangesNothingOnDisk) {
    Publish();
    patch::State installed;
    installed.version = 5;
    ASSERT_TRUE(patch::WriteState(installed, GetStateFilePath()));
    const std::map<std::string, std::string> before = Snapshot(game.Path());
    Start("Main");
    const UpdateStatus status = WaitForRun();
    EXPECT_EQ(status.state, kUpdateFailed);
    EXPECT_EQ(status.message, "the file list is older than the one already installed: nothing was changed");
    EXPECT_EQ(PatchLines().back().text, "patch: list refused or unreachable: " + status.message);
    EXPECT_EQ(Snapshot(game.Path()), before);
    EXPECT_NE(Get(GetStateFilePath()).find("version\t5\n"), std::string::npos);
}

// A folder this user cannot write: the status says who can, and gives the command that runs the
// update alone as that user (a copy of this program would run with the same rights).
TEST_F(UpdaterFixture, UnwritableFolderSaysWhoCanWriteItAndHow) {
    Publish();
    UpdaterOverrides o = Overrides();
    o.canWrite = [](const std::string&) { return false; };
    SetUpdaterOverridesForTesting(o);
    const std::map<std::string, std::string> before = Snapshot(game.Path());
    Start("Main");
    const UpdateStatus status = WaitForRun();
    EXPECT_EQ(status.state, kUpdateNeedsAdmin);
    EXPECT_EQ(status.fileCount, 3);
    EXPECT_EQ(status.bytesTotal, static_cast<int64_t>(TotalBytes()));
    EXPECT_EQ(status.bytesDone, 0);
    EXPECT_EQ(status.message.rfind(game.Path() + " can be written by ", 0), 0u) << status.message;
    if (::geteuid() == 0) {
        EXPECT_EQ(
            status.message.rfind(game.Path() + " can be written by root, not by root; to update it, run as root: cd '" +
                                     game.Path() + "' && '",
                                 0),
            0u)
            << status.message;
    }
    EXPECT_NE(status.message.find("' --qyx-apply-patch 'Main'"), std::string::npos) << status.message;
    EXPECT_EQ(PatchLines().back().text, "patch: the game folder cannot be written by this user: " + status.message);
    EXPECT_EQ(Snapshot(game.Path()), before);

    // The same run elevated fails for good, without that line.
    ClearLines();
    bool replaced = false;
    EXPECT_EQ(RunUpdate("Main", true, replaced), kUpdateFailed);
    EXPECT_EQ(GetUpdateStatus().state, kUpdateFailed);
    EXPECT_EQ(GetUpdateStatus().message, "cannot write in the game folder, even as administrator");
    for (const LoggedLine& line : PatchLines()) EXPECT_EQ(line.text.find("cannot be written by"), std::string::npos);
}

// The owner is asked to paste that command, and the server folder's name comes from a file other
// local users may write: every part of the command is one shell word whatever it holds, so run
// through the shell (with a harmless program in the client's place) it passes the name intact and
// runs nothing else. A name with a line break or another control character gets no command, and
// the status stays one line.
TEST_F(UpdaterFixture, TheOwnersCommandPassesAnyNameIntactAndRunsNothingElse) {
    Publish();
    const std::string hostile = "it's $(touch pwned) `touch pwned`; touch pwned";
    const std::string gameFolder = game / ("the 'game' " + hostile);
    std::filesystem::create_directories(gameFolder);
    patch_test::TempFolder bin;
    const std::string programFolder = bin / ("bin " + hostile);
    const std::string program = programFolder + "/morvane";
    const std::string out = bin / "arguments.txt";
    Put(program, "#!/bin/sh\n{ pwd -P; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" + out + "'\n");
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    UpdaterOverrides o = Overrides();
    o.gameFolder = gameFolder;
    o.ownExePath = program;
    o.canWrite = [](const std::string&) { return false; };
    SetUpdaterOverridesForTesting(o);

    struct Case {
        std::string name;
        const char* refusal;  // nullptr: a command is given
    };
    const std::vector<Case> cases = {
        {"Main", nullptr},
        {"$(touch pwned)", nullptr},
        {"`touch pwned`", nullptr},
        {"it's; touch pwned; echo '", nullptr},
        {"'", nullptr},
        {"$HOME ${IFS} * ? ~ & | < > ( ) ! #", nullptr},
        {"a\"b", "holds \\, /, : or \""},
        {"line\nbreak; touch pwned", "holds a control character"},
        {"cr\rpatch: update done", "holds a control character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(out);
        bool replaced = false;
        ASSERT_EQ(RunUpdate(c.name, false, replaced), kUpdateNeedsAdmin);
        const std::string message = GetUpdateStatus().message;
        EXPECT_EQ(message.find_first_of("\r\n"), std::string::npos) << message;
        EXPECT_EQ(message.rfind(gameFolder + " can be written by ", 0), 0u) << message;
        if (c.refusal) {
            EXPECT_EQ(message.find(kApplyPatchSwitch), std::string::npos) << message;
            EXPECT_NE(message.find("; no command can run the update as "), std::string::npos) << message;
            EXPECT_NE(message.find(c.refusal), std::string::npos) << message;
            EXPECT_NE(message.find(qyx::platform::EscapeControlCharacters(c.name)), std::string::npos) << message;
            continue;
        }
        const size_t at = message.find(": cd ");
        ASSERT_NE(at, std::string::npos) << message;
        const std::string command = message.substr(at + 2);
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        EXPECT_EQ(Get(out),
                  std::filesystem::canonical(gameFolder).string() + "\n" + kApplyPatchSwitch + "\n" + c.name + "\n")
            << command;
    }
    for (const std::string& folder :
         {gameFolder, programFolder, bin.Path(), game.Path(), std::filesystem::current_path().string()})
        EXPECT_FALSE(Exists(folder + "/pwned")) << folder;
}

// The status is a text the launcher draws and shows in its boxes, in the game's code page; the
// folder's name, which the system gives in UTF-8, is shown in its own letters there, and the
// owner's command, shown again in UTF-8 (as the boxes hand it to the system), still names the
// folder. A name the code page cannot show gets no command: it would name another folder.
TEST_F(UpdaterFixture, TheStatusShowsTheFolderInTheCodePageAndItsCommandStillNamesIt) {
    Publish();
    patch_test::TempFolder bin;
    const std::string program = bin / "morvane";
    const std::string out = bin / "folder.txt";
    Put(program, "#!/bin/sh\npwd -P > '" + out + "'\n");
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    struct Case {
        std::string folderName;  // UTF-8, as on disk
        std::string shownName;   // in the status: the code page
        bool command;
    };
    const Case cases[] = {
        {"jeu d\xE2\x80\x99\xC3\xA9t\xC3\xA9, fran\xC3\xA7"
         "ais, c\xC5\x93ur 5 \xE2\x82\xAC",
         "jeu d\x92\xE9t\xE9, fran\xE7"
         "ais, c\x9Cur 5 \x80",
         true},
        {"jeu \xE4\xB8\xAD \xC3\xA9", "jeu  \xE9", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownName);
        const std::string gameFolder = game / c.folderName;
        std::filesystem::create_directories(gameFolder);
        UpdaterOverrides o = Overrides();
        o.gameFolder = gameFolder;
        o.ownExePath = program;
        o.canWrite = [](const std::string&) { return false; };
        SetUpdaterOverridesForTesting(o);
        std::filesystem::remove(out);
        bool replaced = false;
        ASSERT_EQ(RunUpdate("Main", false, replaced), kUpdateNeedsAdmin);
        const std::string message = GetUpdateStatus().message;
        const std::string shownFolder = qyx::platform::Utf8ToCp1252(game.Path()) + "/" + c.shownName;
        EXPECT_EQ(message.rfind(shownFolder + " can be written by ", 0), 0u) << message;
        if (!c.command) {
            EXPECT_EQ(message.find(kApplyPatchSwitch), std::string::npos) << message;
            EXPECT_NE(message.find("the path of the game folder holds a character the game's texts cannot show"),
                      std::string::npos)
                << message;
            continue;
        }
        const size_t at = message.find(": cd ");
        ASSERT_NE(at, std::string::npos) << message;
        const std::string command = qyx::platform::Cp1252ToUtf8(message.substr(at + 2));
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        EXPECT_EQ(Get(out), std::filesystem::canonical(gameFolder).string() + "\n") << command;
    }
}

// A neighbour who may write into the game folder replaces an installed file by other bytes of the
// same size and copies its last-write time over (touch -r, then a rename): the hash cache does not
// vouch for it (its change time and inode differ), and the next run puts the listed file back.
// A run that cannot start says why in the game's letters as well: the refusal names the game
// folder, whose UTF-8 name the status holds in the code page.
TEST_F(UpdaterFixture, ARunThatCannotStartShowsTheFolderInTheCodePage) {
    Publish();
    const std::string gameFolder = game / "jeu \xC3\xA9t\xC3\xA9";
    std::filesystem::create_directories(gameFolder + "/qyx-update.lock");  // no regular file there
    UpdaterOverrides o = Overrides();
    o.gameFolder = gameFolder;
    SetUpdaterOverridesForTesting(o);
    bool replaced = false;
    ASSERT_EQ(RunUpdate("Main", false, replaced), kUpdateFailed);
    const std::string message = GetUpdateStatus().message;
    EXPECT_NE(message.find("jeu \xE9t\xE9"), std::string::npos) << message;
    EXPECT_EQ(message.find('\xC3'), std::string::npos) << message;
}

TEST_F(UpdaterFixture, AFileSwappedWithItsTimeCopiedIsRepairedByTheNextRun) {
    Publish();
    bool replaced = false;
    ASSERT_EQ(RunUpdate("Main", false, replaced), kUpdateUpToDate);
    const std::string target = game / "Server Files/Main/map.dat";
    const std::string evil = game / "Server Files/Main/.evil";
    Put(evil, std::string(files["Server Files/Main/map.dat"].size(), 'e'));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, evil.c_str(), times, 0), 0);
    ASSERT_EQ(::rename(evil.c_str(), target.c_str()), 0);

    ClearLines();
    ASSERT_EQ(RunUpdate("Main", false, replaced), kUpdateUpToDate);
    EXPECT_EQ(PatchLines().front().text,
              "patch: version 1, server folder 'Main': 1 file(s) to update (3000 bytes), 0 to delete (0 "
              "programs/libraries)");
    EXPECT_EQ(Get(target), files["Server Files/Main/map.dat"]);

    // The run after finds nothing to do.
    ClearLines();
    ASSERT_EQ(RunUpdate("Main", false, replaced), kUpdateUpToDate);
    EXPECT_EQ(PatchLines().front().text,
              "patch: version 1, server folder 'Main': 0 file(s) to update (0 bytes), 0 to delete (0 "
              "programs/libraries)");
}

TEST_F(UpdaterFixture, ReplacingTheRunningProgramAsksForARestart) {
    files["morvane"] = "new program";
    Publish();
    Put(game / "morvane", "old program");
    UpdaterOverrides o = Overrides();
    o.ownExePath = game / "morvane";
    SetUpdaterOverridesForTesting(o);
    Start("");
    EXPECT_EQ(WaitForRun().state, kUpdateRestartNeeded);
    EXPECT_EQ(PatchLines().back().text, "patch: update done, the running program was replaced");
    EXPECT_EQ(Get(game / "morvane"), "new program");
}

// The sweep removes an unnamed file whatever its name holds: a colon, a device name, a trailing
// dot, a leading blank or a backslash are no way to keep a program in the folder. An unnamed
// program goes even when the player keeps extra files; the player's other files follow the keep
// rules as any other name does.
TEST_F(UpdaterFixture, TheSweepRemovesUnnamedFilesWhateverTheirNames) {
    const std::vector<std::string> programs = {"Game Files/hook:1.dll", "aux.asi",
                                               "Game Files/con.exe",    "Game Files/back\\slash.exe",
                                               "Game Files/ lead.dll",  "Game Files/x\npatch: update done.dll"};
    const std::vector<std::string> others = {"Game Files/shot 12:30.png", "aux.txt", "notes."};
    Publish({}, 1, true);
    for (const bool keepExtraFiles : {false, true}) {
        SCOPED_TRACE(keepExtraFiles ? "keeping extra files" : "not keeping extra files");
        for (const std::string& path : programs) Put(game / path, "hook");
        for (const std::string& path : others) Put(game / path, "mine");
        UserSettings::Instance().SetKeepExtraFiles(keepExtraFiles);
        bool replaced = false;
        EXPECT_EQ(RunUpdate("Main", false, replaced), kUpdateUpToDate);
        UserSettings::Instance().SetKeepExtraFiles(false);
        for (const auto& [path, content] : files) EXPECT_EQ(Get(game / path), content) << path;
        const std::vector<LoggedLine> lines = PatchLines();
        const auto logged = [&](const std::string& text) {
            return std::find_if(lines.begin(), lines.end(), [&](const LoggedLine& l) { return l.text == text; }) !=
                   lines.end();
        };
        for (const std::string& path : programs) {
            EXPECT_FALSE(Exists(game / path)) << path;
            // Logged on one line whatever the name holds: a line break cannot forge a line.
            EXPECT_TRUE(logged("patch:   remove " + qyx::platform::EscapeControlCharacters(path))) << path;
        }
        for (const std::string& path : others) EXPECT_EQ(Exists(game / path), keepExtraFiles) << path;
        for (const LoggedLine& line : lines) EXPECT_EQ(line.text.find("left alone"), std::string::npos) << line.text;
        for (const std::string& path : others) std::filesystem::remove(game / path);
    }
}

// A game folder every local user may write, where a player without a home folder kept settings,
// saves, keys, logs and the update state with an older client (the game folder was that player's
// user folder), some of the player's folders renamed by a neighbour ("mv SaveGame SaveGame.bak"):
// root's sweeping update and then the neighbour's remove none of them, and the neighbour's run,
// which cannot remove them anyway, does not fail for them; an unnamed file and program go.
TEST_F(UpdaterFixture, NoUsersSweepRemovesWhatAHomelessPlayerKeptInASharedFolder) {
    if (!test_users::CanSwitchUser()) GTEST_SKIP() << "a second OS user needs a test running as root";
    constexpr uid_t kPlayer = 4242;
    Publish({}, 1, true);
    for (const auto& [path, content] : files) Put(game / path, content);
    const std::vector<std::string> own = {"qyx.ini",
                                          "gui.ini",
                                          "accounts.bin",
                                          "seal.key",
                                          "SaveGame/main/slot1.sav",
                                          "Logs/crash_log.txt",
                                          "patch/state-0123456789ab.txt",
                                          "patch/update-0123456789ab.lock",
                                          "SaveGame.bak/main/slot1.sav",
                                          "Logs.orig/crash_log.txt",
                                          "patch.moved/state-ba9876543210.txt"};
    for (const std::string& path : own) Put(game / path, "the player's");
    for (const char* folder : {"SaveGame", "SaveGame/main", "Logs", "patch", "SaveGame.bak", "SaveGame.bak/main",
                               "Logs.orig", "patch.moved"})
        ASSERT_EQ(::chmod((game / folder).c_str(), 0755), 0) << folder;
    for (const std::string& path : own) ASSERT_EQ(::chown((game / path).c_str(), kPlayer, kPlayer), 0) << path;
    for (const char* folder : {"SaveGame", "SaveGame/main", "Logs", "patch", "SaveGame.bak", "SaveGame.bak/main",
                               "Logs.orig", "patch.moved"})
        ASSERT_EQ(::chown((game / folder).c_str(), kPlayer, kPlayer), 0) << folder;
    patch_test::TempFolder neighboursState;
    for (const std::string& folder :
         {game.Path(), game / "Game Files", game / "Game Files/Sub", game / "Server Files", game / "Server Files/Main"})
        ASSERT_EQ(::chmod(folder.c_str(), 0777), 0) << folder;
    ASSERT_EQ(::chown(neighboursState.Path().c_str(), test_users::kNeighbour, test_users::kNeighbour), 0);

    Put(game / "Game Files/stray.txt", "x");
    Put(game / "Game Files/hook.dll", "x");
    bool replaced = false;
    EXPECT_EQ(RunUpdate("Main", false, replaced), kUpdateUpToDate) << GetUpdateStatus().message;
    for (const std::string& path : own) EXPECT_EQ(Get(game / path), "the player's") << "root's run removed " << path;
    EXPECT_FALSE(Exists(game / "Game Files/stray.txt"));
    EXPECT_FALSE(Exists(game / "Game Files/hook.dll"));

    Put(game / "Game Files/stray.txt", "x");
    ASSERT_EQ(::chmod((game / "Game Files/stray.txt").c_str(), 0666), 0);
    UpdaterOverrides neighbours = Overrides();
    neighbours.stateFolder = neighboursState.Path();
    const updater_test::OtherUsersRun run = updater_test::RunUpdateAs(test_users::kNeighbour, neighbours);
    EXPECT_EQ(run.result, kUpdateUpToDate) << run.answer;
    EXPECT_EQ(run.message, "");
    for (const std::string& path : own)
        EXPECT_EQ(Get(game / path), "the player's") << "the neighbour's run removed " << path;
    EXPECT_FALSE(Exists(game / "Game Files/stray.txt"));
}

// The installed state vouches for the files only from a folder that is this user's and that no one
// else may write: a state of the player's own (0644, as a copy the player's program once made of a
// neighbour's text would be) in a folder others may write says a swapped file is the listed one,
// and is ignored; the run fetches the file.
TEST_F(UpdaterFixture, AStateInAFolderOthersMayWriteVouchesForNothing) {
    Publish();
    for (const auto& [path, content] : files) Put(game / path, content);
    const std::string swapped = "Server Files/Main/map.dat";
    Put(game / swapped, std::string(3000, 'x'));
    patch::State forged;
    forged.version = 1;
    {
        const int fd = ::open((game / swapped).c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        patch::FileStamp stamp;
        ASSERT_TRUE(patch::GetOpenFileStamp(fd, stamp));
        ::close(fd);
        for (const auto& [path, content] : files) {
            if (path == swapped) {
                patch::UpdateCachedHash(forged, path, stamp, patch::Sha256Text(content));
                continue;
            }
            const int other = ::open((game / path).c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(other, 0);
            patch::FileStamp otherStamp;
            ASSERT_TRUE(patch::GetOpenFileStamp(other, otherStamp));
            ::close(other);
            patch::UpdateCachedHash(forged, path, otherStamp, patch::Sha256Text(content));
        }
    }
    ASSERT_TRUE(patch::WriteState(forged, GetStateFilePath()));
    ASSERT_EQ(::chmod(GetStateFilePath().c_str(), 0644), 0);
    ASSERT_EQ(::chmod(stateFolder.Path().c_str(), 0777), 0);
    bool replaced = false;
    EXPECT_EQ(RunUpdate("Main", false, replaced), kUpdateUpToDate);
    ASSERT_EQ(::chmod(stateFolder.Path().c_str(), 0700), 0);
    EXPECT_EQ(Get(game / swapped), files.at(swapped)) << "the forged state was trusted";
    const std::string ignored = "patch: the update state " + GetStateFilePath() +
                                " is ignored: other users may write its folder " + stateFolder.Path() + " (mode 0777)";
    const std::vector<LoggedLine> lines = PatchLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const LoggedLine& l) { return l.text == ignored; }))
        << ignored;
}

// Two ways a server could hold an update open: a file body padded with empty deflate blocks (they
// inflate to nothing, so the listed size is never reached) and a body trickled just under the
// stall time-out. The first is cut off past the bound on compressed bytes, the second at the
// request's deadline (set short here); each fails the run with its log line and leaves the folder
// exactly as it was.
TEST_F(UpdaterFixture, AServerCannotHoldAnUpdateOpen) {
    Publish();
    const std::string target = "Server Files/Main/map.dat";
    for (const auto& [path, content] : files)
        if (path != target) Put(game / path, content);  // up to date: the run fetches the one file
    std::string gzip;
    ASSERT_TRUE(patch::GzipText(files.at(target), gzip));
    std::string padded = gzip.substr(0, 10);  // the gzip header, then empty stored blocks
    while (padded.size() < (4u << 20)) padded += std::string("\x00\x00\x00\xff\xff", 5);
    padded += gzip.substr(10);
    ASSERT_GT(padded.size(), patch::MaxCompressedBytes(files.at(target).size()));
    loopback_http::Response paddedBody;
    paddedBody.body = padded;
    loopback_http::Response trickle;
    trickle.body = gzip;
    trickle.pieces = static_cast<int>(gzip.size());
    trickle.pauseBetweenPiecesMs = 100;

    struct Case {
        const char* what;
        loopback_http::Response body;
        int deadlineMs;
        std::string patchLine, httpTail;
    };
    const std::vector<Case> cases = {
        {"padded with empty blocks", paddedBody, 0,
         "patch: update failed: download refused, more compressed bytes than the listed size allows: " + target,
         " failed, curl error 0, http status 200, after "},
        {"trickled", trickle, 400, "patch: update failed: download failed: " + target,
         " bytes, past the request's deadline"},
    };
    const std::string body = "/live/files/" + patch::Sha256Text(files.at(target)) + ".gz";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.Route(body, c.body);
        const auto before = Snapshot(game.Path());
        SetRequestDeadline(c.deadlineMs);
        bool replaced = false;
        EXPECT_EQ(RunUpdate("Main", false, replaced), kUpdateFailed);
        SetRequestDeadline(0);
        EXPECT_EQ(PatchLines().back().text, c.patchLine);
        const std::vector<LoggedLine> lines = Lines();
        EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                               [&](const LoggedLine& l) {
                                   return l.text.rfind("http: " + server.Base() + body.substr(1), 0) == 0 &&
                                          l.text.find(c.httpTail) != std::string::npos;
                               }),
                  lines.end())
            << ::testing::PrintToString(lines);
        EXPECT_EQ(Snapshot(game.Path()), before);
        ClearLines();
    }
}

// Each file body trickled in pieces, so that runs started together overlap in their downloads.
void TrickleEveryBody(loopback_http::Server& server, const std::map<std::string, std::string>& files, int pieces,
                      int pauseMs) {
    for (const auto& [path, content] : files) {
        loopback_http::Response r;
        ASSERT_TRUE(patch::GzipText(content, r.body));
        r.pieces = pieces;
        r.pauseBetweenPiecesMs = pauseMs;
        server.Route("/live/files/" + patch::Sha256Text(content) + ".gz", r);
    }
}

bool AnyTemporaryUnder(const std::string& folder) {
    std::vector<std::string> all;
    patch::ListFiles(folder, all);
    return std::any_of(all.begin(), all.end(), [](const std::string& f) {
        return f.size() > 7 && f.compare(f.size() - 7, 7, patch::kTemporarySuffix) == 0;
    });
}

// Two clients of one player log in at once and both check the same game folder. The second run
// waits for the first one's update lock and then finds the folder current: neither installs the
// other's half-written file, and every hash the state caches is the file's own.
TEST_F(UpdaterFixture, TwoRunsAtOnceLeaveEveryFileWholeAndItsHashTrue) {
    files["Game Files/v2data01.dda"] = std::string(20000, 'e');
    Publish();
    TrickleEveryBody(server, files, 8, 40);
    int results[2] = {0, 0};
    {
        std::vector<std::thread> runs;
        for (int& result : results)
            runs.emplace_back([&result] {
                bool replaced = false;
                result = RunUpdate("Main", false, replaced);
            });
        for (std::thread& run : runs) run.join();
    }
    EXPECT_EQ(results[0], kUpdateUpToDate);
    EXPECT_EQ(results[1], kUpdateUpToDate);
    for (const auto& [path, content] : files) EXPECT_EQ(Get(game / path), content) << path;
    EXPECT_FALSE(AnyTemporaryUnder(game.Path()));
    const std::vector<LoggedLine> lines = PatchLines();
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const LoggedLine& l) {
                               return l.text == "patch: waiting for another update of this game folder to end";
                           }),
              lines.end())
        << ::testing::PrintToString(lines);

    // Every cached hash that a later check would trust (size and time as on disk) is the file's.
    patch::State state;
    patch::ReadState(state, GetStateFilePath());
    EXPECT_EQ(state.version, 1u);
    size_t trusted = 0;
    for (const auto& [path, content] : files) {
        uint64_t size = 0, mtime = 0;
        ASSERT_TRUE(patch::GetFileSizeAndTime(game / path, size, mtime)) << path;
        const auto cached = patch::FindCachedHash(state, path);
        if (!cached || cached->size != size || cached->mtime != mtime) continue;
        ++trusted;
        EXPECT_EQ(cached->sha256, patch::Sha256Text(Get(game / path))) << path;
    }
    EXPECT_EQ(trusted, files.size());
}

// A run that waits for another one's lock waits within its budget, then says why it stopped.
TEST_F(UpdaterFixture, ARunWaitsForTheLockOnlyWithinItsBudget) {
    Publish();
    const std::string lockPath = GetUpdateLockPath();
    EXPECT_EQ(lockPath.rfind(stateFolder.Path() + "/update-", 0), 0u) << lockPath;
    patch::CreateFolders(patch::ParentFolder(lockPath));
    const int held = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const auto before = Snapshot(game.Path());
    SetUpdateRunBudget(300);
    const auto start = std::chrono::steady_clock::now();
    bool replaced = false;
    const int result = RunUpdate("Main", false, replaced);
    const auto took = std::chrono::steady_clock::now() - start;
    SetUpdateRunBudget(0);
    ::close(held);
    EXPECT_EQ(UpdateRunBudget(), kUpdateRunBudgetMs);
    EXPECT_EQ(result, kUpdateFailed);
    EXPECT_LT(took, std::chrono::seconds(60));  // far from both: the lock's own wait is two minutes
    const UpdateStatus status = GetUpdateStatus();
    EXPECT_EQ(status.message, "another update of this game folder is still running");
    EXPECT_TRUE(status.timedOut);
    EXPECT_EQ(PatchLines(), (std::vector<LoggedLine>{
                                {kUpdateChecking, "patch: waiting for another update of this game folder to end"},
                                {kUpdateChecking,
                                 "patch: update not started: another update of this game folder "
                                 "is still running"},
                            }));
    EXPECT_EQ(Snapshot(game.Path()), before);

    // Once the lock is free, the next run goes ahead.
    ClearLines();
    EXPECT_EQ(RunUpdate("Main", false, replaced), kUpdateUpToDate);
    EXPECT_FALSE(GetUpdateStatus().timedOut);
}

// What a test does at each log line of a run, beside capturing it.
std::mutex g_atLineMutex;
std::function<void(const std::string&)> g_atLine;
void CaptureLineAndAct(const char* text) {
    updater_test::CaptureLine(text);
    std::function<void(const std::string&)> act;
    {
        std::lock_guard<std::mutex> lock(g_atLineMutex);
        act = g_atLine;
    }
    if (act) act(text);
}

// A writer holds the game folder, and other clients of this player queue behind it: each waits for
// the player's own lock, then for the folder's. Each run waits one bound in all, both locks
// together, and then goes on as after any failed check (not as a run out of its budget), nothing
// changed. Neither a client that holds the player's lock to the end, nor one that lets it go just
// as the folder's wait would begin anew, keeps a run past it.
TEST_F(UpdaterFixture, ARunWaitsForOtherRunsOneBoundInAll) {
    Publish();
    constexpr int kWaitMs = 1000;
    struct Case {
        const char* name;
        // What the test does at this run's "waiting" lines while it holds both locks.
        std::function<void(int line, std::chrono::steady_clock::time_point first, int& playerLock,
                           GameFolderLock& writer)>
            act;
    };
    const Case cases[] = {
        {"the player's other client holds its lock to the end", {}},
        {"the player's other client lets go halfway, the writer once the bound is over",
         [](int line, std::chrono::steady_clock::time_point first, int& playerLock, GameFolderLock& writer) {
             if (line == 1) {  // waiting for the player's lock
                 std::this_thread::sleep_for(std::chrono::milliseconds(kWaitMs / 2));
                 ::close(playerLock);
                 playerLock = -1;
             } else {  // waiting for the folder's lock
                 std::this_thread::sleep_until(first + std::chrono::milliseconds(kWaitMs + 200));
                 writer.Release();
             }
         }},
    };
    const std::string lockPath = GetUpdateLockPath();
    patch::CreateFolders(patch::ParentFolder(lockPath));
    const auto before = Snapshot(game.Path());
    SetUpdateLogSink(&CaptureLineAndAct);
    SetUpdateRunBudget(20000);
    SetUpdateLockWait(kWaitMs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLines();
        GameFolderLock writer;
        std::string error;
        ASSERT_EQ(writer.Take(game.Path(), std::chrono::steady_clock::now(), {}, error), GameFolderLock::Result::kTaken)
            << error;
        int playerLock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(playerLock, 0);
        ASSERT_EQ(::flock(playerLock, LOCK_EX), 0);
        int waits = 0;
        std::chrono::steady_clock::time_point first;
        {
            std::lock_guard<std::mutex> lock(g_atLineMutex);
            g_atLine = [&](const std::string& text) {
                if (text != "patch: waiting for another update of this game folder to end") return;
                if (++waits == 1) first = std::chrono::steady_clock::now();
                if (c.act) c.act(waits, first, playerLock, writer);
            };
        }
        bool replaced = false;
        const int result = RunUpdate("Main", false, replaced);
        {
            std::lock_guard<std::mutex> lock(g_atLineMutex);
            g_atLine = nullptr;
        }
        if (playerLock >= 0) ::close(playerLock);
        writer.Release();
        EXPECT_EQ(result, kUpdateFailed);
        const UpdateStatus status = GetUpdateStatus();
        EXPECT_EQ(status.message, "another update of this game folder is still running");
        EXPECT_FALSE(status.timedOut);
        EXPECT_EQ(Snapshot(game.Path()), before);
    }
    SetUpdateLockWait(0);
    SetUpdateRunBudget(0);
    EXPECT_EQ(UpdateLockWait(), kGameFolderLockWaitMs);
    bool replaced = false;
    EXPECT_EQ(RunUpdate("Main", false, replaced), kUpdateUpToDate) << GetUpdateStatus().message;
}

// The other user's run of AnotherOsUsersRunKeepsThisUsersRunOutOfTheGameFolder (arguments as
// OtherUsersUpdateRun's, without the mask): its first fetch tells the test, then holds the run,
// the game folder's lock taken, until the test lets it go.
std::string UpdateRunHeldWhileItFetches(const std::vector<std::string>& arguments) {
    UpdaterOverrides o = updater_test::OverridesFromArguments(arguments);
    o.fetcher = [](const std::string&, const patch::ByteSink&) {
        test_users::Tell("fetching");
        test_users::WaitForTheTest();
        return false;
    };
    SetUpdaterOverridesForTesting(o);
    bool replaced = false;
    return std::to_string(RunUpdate("Main", false, replaced));
}
const bool kUpdateRunHeldWhileItFetchesRegistered =
    test_users::RegisterWork("update run held while it fetches", UpdateRunHeldWhileItFetches);

// Two OS users update one game folder: each has a user folder (and an update lock there) of its
// own, so only the lock in the game folder keeps their runs apart. The other user's run (a child
// process as `nobody`) holds it while it fetches the list; this user's run waits a bounded time,
// changes nothing and says why, and goes ahead once the other run is over, through the lock file
// the other user made.
TEST_F(UpdaterFixture, AnotherOsUsersRunKeepsThisUsersRunOutOfTheGameFolder) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a second OS user needs a test running as root to switch to it (this one runs as uid "
                     << ::geteuid() << ")";
    constexpr uid_t kOther = 65534;
    Publish();
    patch_test::TempFolder otherUserFolder;
    for (const std::string& folder : {game.Path(), game / "Game Files", otherUserFolder.Path()})
        ASSERT_EQ(::chmod(folder.c_str(), 0777), 0) << folder;
    test_users::OtherUser other;
    ASSERT_TRUE(other.Start(kOther, "update run held while it fetches",
                            {Overrides().patchBase, Overrides().publicKeyHex, game.Path(), otherUserFolder.Path()}));
    const bool otherFetching = other.Heard() == "fetching";
    const auto before = Snapshot(game.Path());
    SetUpdateRunBudget(600);
    bool replaced = false;
    const int result = otherFetching ? RunUpdate("Main", false, replaced) : -1;
    SetUpdateRunBudget(0);
    other.Finish();
    ASSERT_TRUE(otherFetching) << "the other user's run did not fetch";
    EXPECT_EQ(result, kUpdateFailed);
    EXPECT_EQ(GetUpdateStatus().message, "another update of this game folder is still running");
    EXPECT_EQ(Snapshot(game.Path()), before);
    const std::vector<LoggedLine> lines = PatchLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().text, "patch: waiting for another update of this game folder to end");
    struct stat lock;
    ASSERT_EQ(::lstat(GameFolderLockPath(game.Path()).c_str(), &lock), 0);
    EXPECT_EQ(lock.st_uid, kOther);

    ClearLines();
    EXPECT_EQ(RunUpdate("Main", false, replaced), kUpdateUpToDate);
    for (const auto& [path, content] : files) EXPECT_EQ(Get(game / path), content) << path;
    // The sweep leaves the lock alone: a new file at its name would be a second lock.
    EXPECT_EQ(::lstat(GameFolderLockPath(game.Path()).c_str(), &lock), 0);
}

// What the reader holds of the lock file at arguments[0], opened every way it can (kept until the
// test lets it go): "opened", "flock" and "fcntl" for each way that worked.
std::string HoldTheUpdateLock(const std::vector<std::string>& arguments) {
    std::string got;
    for (const int access : {O_RDONLY, O_WRONLY, O_RDWR}) {
        const int fd = ::open(arguments.at(0).c_str(), access | O_NONBLOCK | O_CLOEXEC);  // kept until the end
        if (fd < 0) continue;
        got += "opened ";
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0) got += "flock ";
        struct flock range {};
        range.l_type = access == O_WRONLY ? F_WRLCK : F_RDLCK;
        range.l_whence = SEEK_SET;
        if (::fcntl(fd, F_OFD_SETLK, &range) == 0) got += "fcntl ";
    }
    return got;
}
const bool kHoldTheUpdateLockRegistered = test_users::RegisterWork("hold the update lock", HoldTheUpdateLock);

// What the neighbour can do to a root-owned game folder (0755) that it may only read: open the
// update lock, hold an flock or a read lock on it. None of it holds this user's update back, and
// the lock file a run makes stays closed to readers whatever the creation mask.
TEST_F(UpdaterFixture, AUserWhoOnlyReadsTheGameFolderCannotHoldItsUpdates) {
    if (!test_users::CanSwitchUser()) GTEST_SKIP() << "a second OS user needs a test running as root";
    files["morvane"] = "version 1";
    Publish();
    for (const std::string& folder : {game.Path(), game / "Game Files"})
        ASSERT_EQ(::chmod(folder.c_str(), 0755), 0) << folder;
    bool replaced = false;
    const mode_t mask = ::umask(0);
    const int first = RunUpdate("Main", false, replaced);
    ::umask(mask);
    ASSERT_EQ(first, kUpdateUpToDate);
    const std::string lockPath = GameFolderLockPath(game.Path());

    test_users::OtherUser reader;
    const std::string held = reader.Run(test_users::kNeighbour, "hold the update lock", {lockPath});
    EXPECT_EQ(held, "") << "the reader holds the update lock";

    files["morvane"] = "version 2";
    Publish({}, 2);
    ClearLines();
    SetUpdateRunBudget(3000);
    const int second = RunUpdate("Main", false, replaced);
    SetUpdateRunBudget(0);
    reader.Finish();
    EXPECT_EQ(second, kUpdateUpToDate) << GetUpdateStatus().message;
    EXPECT_EQ(Get(game / "morvane"), "version 2");
    struct stat lock;
    ASSERT_EQ(::lstat(lockPath.c_str(), &lock), 0);
    EXPECT_EQ(lock.st_mode & 07777, 0600u);
}

// A lock file that this user cannot open for writing (a third user's, mode 0600) in a folder this
// user may write: the run does not go on without the lock. It changes nothing and says why; the
// program file stays as it was. Root, who can open any file, still updates.
TEST_F(UpdaterFixture, ARunThatCannotOpenTheLockFileWritesNothing) {
    if (!test_users::CanSwitchUser()) GTEST_SKIP() << "a second OS user needs a test running as root";
    files["morvane"] = "version 1";
    Publish();
    bool replaced = false;
    ASSERT_EQ(RunUpdate("Main", false, replaced), kUpdateUpToDate);
    patch_test::TempFolder otherUserFolder;
    for (const std::string& folder : {game.Path(), game / "Game Files", game / "Game Files/Sub", game / "Server Files",
                                      game / "Server Files/Main", otherUserFolder.Path()})
        ASSERT_EQ(::chmod(folder.c_str(), 0777), 0) << folder;
    const std::string lockPath = GameFolderLockPath(game.Path());
    ASSERT_EQ(::chown(lockPath.c_str(), test_users::kThird, test_users::kThird), 0);
    ASSERT_EQ(::chmod(lockPath.c_str(), 0600), 0);
    files["morvane"] = "version 2";
    Publish({}, 2);
    const auto before = Snapshot(game.Path());

    UpdaterOverrides neighbours = Overrides();
    neighbours.stateFolder = otherUserFolder.Path();
    const updater_test::OtherUsersRun run = updater_test::RunUpdateAs(test_users::kNeighbour, neighbours);
    const std::string command =
        "chown 0:0 '" + lockPath + "' && chmod 0666 '" + lockPath + "'";  // the folder: root's, 0777
    const std::string why =
        "this user cannot open the update lock " + lockPath + " for writing (it belongs to uid " +
        std::to_string(test_users::kThird) +
        ", mode 0600); to let every user who may write the game folder take it, run as root: " + command;
    EXPECT_EQ(run.result, kUpdateFailed) << run.answer;
    EXPECT_EQ(run.message, why);
    ASSERT_FALSE(run.lines.empty()) << run.answer;
    EXPECT_EQ(run.lines.back(), "patch: update not started: " + why);
    EXPECT_EQ(Get(game / "morvane"), "version 1");
    EXPECT_EQ(Snapshot(game.Path()), before);

    // The command it names lets that user's run take the lock.
    ASSERT_EQ(std::system(command.c_str()), 0);
    const updater_test::OtherUsersRun after = updater_test::RunUpdateAs(test_users::kNeighbour, neighbours);
    EXPECT_EQ(after.result, kUpdateUpToDate) << after.answer;
    EXPECT_EQ(after.message, "");
    EXPECT_EQ(Get(game / "morvane"), "version 2");
}

// A game folder whose owner is not in the folder's group, writable by that group (0775, with and
// without the setgid bit): whichever of its writers makes the lock file, the owner and a member of
// the group both update through it, one after the other, while a user outside the group, who may
// only read the folder, can open the file neither for reading nor for writing.
TEST_F(UpdaterFixture, EveryWriterOfTheFolderCanTakeItsLock) {
    if (!test_users::CanSwitchUser()) GTEST_SKIP() << "a second OS user needs a test running as root";
    constexpr uid_t kOwner = test_users::kThird, kMember = test_users::kNeighbour;  // group kMember
    constexpr uid_t kOutsider = 65532;
    struct Case {
        mode_t folders;
        uid_t first, second;
    };
    const Case cases[] = {
        {0775, kOwner, kMember},
        {0775, kMember, kOwner},
        {02775, kMember, kOwner},
        {02775, kOwner, kMember},
    };
    files["morvane"] = "version 1";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << "folders " << c.folders << std::dec << ", first uid "
                                        << c.first);
        patch_test::TempFolder folder;
        const std::string gameFolder = folder.Path();
        patch_test::TempFolder userFolders[2];
        for (const auto& user : userFolders) ASSERT_EQ(::chmod(user.Path().c_str(), 0777), 0);
        ASSERT_EQ(::chown(gameFolder.c_str(), kOwner, kMember), 0);
        ASSERT_EQ(::chmod(gameFolder.c_str(), c.folders), 0);
        const auto runAs = [&](uid_t uid, const std::string& userFolder, uint64_t version) {
            files["morvane"] = "version " + std::to_string(version);
            Publish({}, version);
            UpdaterOverrides o = Overrides();
            o.gameFolder = gameFolder;
            o.stateFolder = userFolder;
            const updater_test::OtherUsersRun run = updater_test::RunUpdateAs(uid, o, "002");
            return run.result == -1 ? run.answer : std::to_string(run.result) + "|" + run.message;
        };
        EXPECT_EQ(runAs(c.first, userFolders[0].Path(), 1), std::to_string(kUpdateUpToDate) + "|");
        EXPECT_EQ(Get(folder / "morvane"), "version 1");
        EXPECT_EQ(runAs(c.second, userFolders[1].Path(), 2), std::to_string(kUpdateUpToDate) + "|");
        EXPECT_EQ(Get(folder / "morvane"), "version 2");
        EXPECT_EQ(runAs(c.first, userFolders[0].Path(), 3), std::to_string(kUpdateUpToDate) + "|");
        EXPECT_EQ(Get(folder / "morvane"), "version 3");

        const std::string lockPath = GameFolderLockPath(gameFolder);
        test_users::OtherUser outsider;
        EXPECT_EQ(outsider.Run(kOutsider, "hold the update lock", {lockPath}), "");
        outsider.Finish();
    }
}

// The folders a run makes take the creation mask, as every installer's do: under a group's mask
// (002) the group's other users can install into them too.
TEST_F(UpdaterFixture, NewFoldersTakeTheCreationMask) {
    Publish();
    for (const auto& [mask, mode] : {std::pair<mode_t, mode_t>{002, 0775}, {022, 0755}, {077, 0700}}) {
        SCOPED_TRACE(mask);
        std::filesystem::remove_all(game / "Game Files/Sub");
        std::filesystem::remove_all(game / "Server Files");
        const mode_t before = ::umask(mask);
        bool replaced = false;
        const int result = RunUpdate("Main", false, replaced);
        ::umask(before);
        EXPECT_EQ(result, kUpdateUpToDate);
        for (const std::string folder : {"Game Files/Sub", "Server Files", "Server Files/Main"}) {
            struct stat st;
            ASSERT_EQ(::stat((game / folder).c_str(), &st), 0) << folder;
            EXPECT_EQ(st.st_mode & 07777, mode) << folder;
        }
    }
}

// Files the run may not delete (here 300 programs under "Server Files", which a neighbour made
// undeletable): the first refusals are named, the rest counted, in the trace as in the status.
int RefuseDllRemoval(int folder, const char* name, int flags) {
    const std::string text = name;
    if (text.size() > 4 && text.substr(text.size() - 4) == ".dll") {
        errno = EACCES;
        return -1;
    }
    return ::unlinkat(folder, name, flags);
}
int RefuseSetAside(const char* from, const char* to) {
    const std::string text = to;
    if (text.size() > 7 && text.substr(text.size() - 7) == ".qyxold") {
        errno = EACCES;
        return -1;
    }
    return ::rename(from, to);
}

TEST_F(UpdaterFixture, TheFirstRefusalsAreNamedAndTheRestCounted) {
    Publish({}, 1, true);
    for (const auto& [path, content] : files) Put(game / path, content);
    for (int i = 0; i < 300; ++i) Put(game / ("Server Files/Main/hook" + std::to_string(1000 + i) + ".dll"), "x");
    patch::SetFileSystemCallsForTesting({RefuseSetAside, RefuseDllRemoval});
    bool replaced = false;
    const int result = RunUpdate("Main", false, replaced);
    patch::SetFileSystemCallsForTesting({});
    EXPECT_EQ(result, kUpdateFailed);
    EXPECT_FALSE(replaced);
    std::vector<std::string> refusals;
    for (const LoggedLine& line : PatchLines())
        if (line.text.rfind("patch: refused: ", 0) == 0) refusals.push_back(line.text);
    ASSERT_EQ(refusals.size(), patch::kMaxKeptRefusals + 1);
    EXPECT_EQ(refusals.front(), "patch: refused: cannot delete Server Files/Main/hook1000.dll");
    EXPECT_EQ(refusals.back(), "patch: refused: 200 more entries, not named here");
    EXPECT_EQ(GetUpdateStatus().message, "cannot delete Server Files/Main/hook1000.dll (and 299 more entries refused)");
}

// Deletions are part of the run too: none starts once the run's budget is spent, however slowly
// the disk removes them (each removal here takes 20 ms of the run's clock).
patch_test::HandMovedRunClocks* g_removalClocks = nullptr;
std::chrono::steady_clock::time_point g_removalDeadline;
int g_removals = 0, g_lateRemovals = 0;
int SlowRemoval(int folder, const char* name, int flags) {
    if (std::string(name).ends_with(".exe")) {
        ++g_removals;
        if (g_removalClocks->Now() >= g_removalDeadline) ++g_lateRemovals;
        g_removalClocks->Move(20);
    }
    return ::unlinkat(folder, name, flags);
}

TEST_F(UpdaterFixture, DeletionsStopAtTheRunsBudget) {
    Publish({}, 1, true);
    for (const auto& [path, content] : files) Put(game / path, content);
    for (int i = 0; i < 150; ++i) Put(game / ("Game Files/old" + std::to_string(i) + ".exe"), "x");
    SetUpdateRunBudget(1000);
    patch_test::HandMovedRunClocks clocks;
    g_removalClocks = &clocks;
    g_removalDeadline = clocks.Now() + std::chrono::milliseconds(1000);
    g_removals = g_lateRemovals = 0;
    patch::SetFileSystemCallsForTesting({nullptr, SlowRemoval});
    bool replaced = false;
    const int result = RunUpdate("Main", false, replaced);
    patch::SetFileSystemCallsForTesting({});
    SetUpdateRunBudget(0);
    EXPECT_EQ(result, kUpdateFailed);
    EXPECT_TRUE(GetUpdateStatus().timedOut);
    EXPECT_EQ(g_lateRemovals, 0);
    EXPECT_EQ(g_removals, 50) << "the deletions go on up to the budget";
    const std::vector<LoggedLine> lines = PatchLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().text,
              "patch: update stopped: the update took longer than 1.0 seconds and was stopped "
              "(deletions stopped with 100 of 150 left)");
}

// A run's deletions empty some folders, which go; a folder it did not empty (another run's new
// folder, still waiting for its first file) stays.
TEST_F(UpdaterFixture, ARunRemovesOnlyTheFoldersItsDeletionsEmptied) {
    Publish({"Game Files/Gone/deep/old.txt"});
    Put(game / "Game Files/Gone/deep/old.txt", "old");
    std::filesystem::create_directories(game / "Server Files/Other");
    bool replaced = false;
    EXPECT_EQ(RunUpdate("Main", false, replaced), kUpdateUpToDate);
    EXPECT_FALSE(std::filesystem::exists(game / "Game Files/Gone"));
    EXPECT_TRUE(std::filesystem::is_directory(game / "Server Files/Other"));
    EXPECT_TRUE(std::filesystem::is_directory(game / "Game Files"));
}

// A run cut off mid-download leaves its own temporary, which no later run reuses: a later run
// removes every temporary unchanged for longer than a run's budget (no run can still be writing
// it), wherever the sweep would keep it. A younger one may be a live run's of another user of the
// same game folder, whose update lock is not this user's: it stays, and the sweep leaves it too.
TEST_F(UpdaterFixture, TemporariesOfACutOffRunGoAtTheNextRun) {
    Publish({}, 1, true);
    for (const auto& [path, content] : files) Put(game / path, content);
    const std::vector<std::string> old = {"Game Files/v2data00.dda.Ab3dE6gH.qyxnew", "Server Files/Main/map.dat.qyxnew",
                                          "morvane.x1Y2z3W4.qyxnew"};
    const std::vector<std::string> young = {"Game Files/v2data00.dda.Qw3rT5yU.qyxnew",
                                            "Server Files/Main/map.dat.Zz9yY8xX.qyxnew"};
    for (const std::string& leftover : old) Put(game / leftover, "half");
    std::this_thread::sleep_for(std::chrono::milliseconds(700));  // the old ones' last change is older by that
    for (const std::string& live : young) Put(game / live, "being written");
    // The run's clocks stand at the young ones' last change, however long the run then takes.
    patch_test::HandMovedRunClocks clocks;
    clocks.SetWall(patch_test::LastChange(game / young.front()));
    SetUpdateRunBudget(500);
    bool replaced = false;
    EXPECT_EQ(RunUpdate("Main", false, replaced), kUpdateUpToDate);
    SetUpdateRunBudget(0);
    for (const std::string& leftover : old) EXPECT_FALSE(Exists(game / leftover)) << leftover;
    for (const std::string& live : young) EXPECT_EQ(Get(game / live), "being written") << live;
}

// However steadily a server keeps sending, one run lasts no longer than its budget: it stops with
// the reason in the trace and in the status, and keeps the files it replaced.
TEST_F(UpdaterFixture, ARunStopsAtItsBudget) {
    Publish();
    TrickleEveryBody(server, files, 400, 50);  // 20 s a file, never a stall
    SetRequestDeadline(3000);                  // the download under way ends at its own deadline
    SetUpdateRunBudget(1500);
    const auto start = std::chrono::steady_clock::now();
    bool replaced = false;
    const int result = RunUpdate("Main", false, replaced);
    const auto took = std::chrono::steady_clock::now() - start;
    SetUpdateRunBudget(0);
    SetRequestDeadline(0);
    EXPECT_EQ(result, kUpdateFailed);
    EXPECT_LT(took, std::chrono::seconds(8));
    const UpdateStatus status = GetUpdateStatus();
    EXPECT_EQ(status.message, "the update took longer than 1.5 seconds and was stopped");
    EXPECT_TRUE(status.timedOut);
    const std::vector<LoggedLine> lines = PatchLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().text.rfind("patch: update stopped: the update took longer than 1.5 seconds and was "
                                      "stopped (download failed: ",
                                      0),
              0u)
        << lines.back().text;
    EXPECT_FALSE(AnyTemporaryUnder(game.Path()));
}

// On a slow line one file takes longer than a run's budget (here a body served in 3 s under a 2 s
// budget): a download that keeps moving goes on past the budget and is installed, so the file
// arrives at last; no other download starts after the budget.
TEST_F(UpdaterFixture, ADownloadThatKeepsMovingGoesOnPastTheBudget) {
    files = {{"Game Files/big.dda", std::string(60000, 'b')}, {"Game Files/later.dda", std::string(100, 'l')}};
    Publish();
    TrickleEveryBody(server, files, 30, 100);  // about 3 s a file, never a stall
    SetUpdateRunBudget(2000);
    bool replaced = false;
    const int result = RunUpdate("Main", false, replaced);
    SetUpdateRunBudget(0);
    EXPECT_EQ(result, kUpdateFailed);
    EXPECT_TRUE(GetUpdateStatus().timedOut);
    EXPECT_EQ(Get(game / "Game Files/big.dda"), files.at("Game Files/big.dda"));
    EXPECT_FALSE(Exists(game / "Game Files/later.dda")) << "started after the budget";
    EXPECT_FALSE(AnyTemporaryUnder(game.Path()));

    // The next run goes on from there.
    EXPECT_EQ(RunUpdate("Main", false, replaced), kUpdateUpToDate);
    for (const auto& [path, content] : files) EXPECT_EQ(Get(game / path), content) << path;
}

// Planning is part of the run: a listed file that takes long to read (here an enormous sparse
// file of the listed size, so its hash must be read) stops the run at its budget, as a slow
// download would.
TEST_F(UpdaterFixture, PlanningIsInsideTheRunsBudget) {
    patch::List list;
    list.version = 1;
    const uint64_t huge = uint64_t{16} << 30;
    list.files = {{std::string(64, '0'), huge, "Game Files/huge.dda"}};
    const std::string text = patch::WriteList(list);
    std::string signature;
    ASSERT_TRUE(patch::SignList(patch_test::TestKeys().privateHex, text, signature));
    patch_test::Put(release / "manifest.txt", text);
    patch_test::Put(release / "manifest.sig", signature);
    {
        const int fd = ::open((game / "Game Files/huge.dda").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(huge)), 0);
        ::close(fd);
    }
    SetUpdateRunBudget(1000);
    const auto start = std::chrono::steady_clock::now();
    bool replaced = false;
    const int result = RunUpdate("Main", false, replaced);
    const auto took = std::chrono::steady_clock::now() - start;
    SetUpdateRunBudget(0);
    EXPECT_EQ(result, kUpdateFailed);
    // Reading the whole file takes about a minute: a bound far from both keeps a busy machine out.
    EXPECT_LT(took, std::chrono::seconds(20));
    EXPECT_TRUE(GetUpdateStatus().timedOut);
    EXPECT_EQ(PatchLines().back().text,
              "patch: update stopped: the update took longer than 1.0 seconds and was stopped (while planning)");
}

// A local user who can write into "Server Files" puts a link where a server folder belongs: its
// entries are refused, each by name in the trace, while the program and the game data are still
// brought up to date. The run fails for the refused entries, yet it replaced the running program:
// whichever way the program started it, it asks for the restart (the status, the copy's exit code
// 2), so that the old process never goes on over the new files.
TEST_F(UpdaterFixture, AServerFolderBlockedByANeighbourHoldsNoProgramBack) {
    patch_test::TempFolder outside;
    PublishProgramBehindABlockedServerFolder(outside);
    const std::string why = "a symbolic link was refused: Server Files/Main (on the way to Server Files/Main/map.dat)";
    struct Entry {
        const char* name;
        std::function<int()> run;  // the run's answer as its caller sees it
        int expected;
    };
    const std::vector<Entry> entries = {
        {"RunUpdate",
         [] {
             bool replaced = false;
             const int result = RunUpdate("Main", false, replaced);
             EXPECT_TRUE(replaced);
             return result;
         },
         kUpdateRestartNeeded},
        {"the launcher's check",
         [this] {
             Start("Main");
             return WaitForRun().state;
         },
         kUpdateRestartNeeded},
        {"--qyx-apply-patch", [] { return RunAdminCopy("Main"); }, 2},
    };
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.name);
        Put(game / "morvane", "old program");
        ClearLines();
        ResetUpdateStatusForTesting();
        EXPECT_EQ(entry.run(), entry.expected);
        EXPECT_EQ(GetUpdateStatus().state, kUpdateRestartNeeded);
        EXPECT_EQ(GetUpdateStatus().message, why);
        EXPECT_EQ(Get(game / "morvane"), "new program");
        EXPECT_EQ(Get(game / "Game Files/v2data00.dda"), files.at("Game Files/v2data00.dda"));
        const std::vector<LoggedLine> lines = PatchLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), LoggedLine{kUpdateApplying, "patch: refused: " + why}),
                  lines.end())
            << ::testing::PrintToString(lines);
        EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                               [&](const LoggedLine& l) { return l.text == "patch: update failed: " + why; }),
                  lines.end())
            << ::testing::PrintToString(lines);
        EXPECT_EQ(lines.back().text, "patch: the running program was replaced: a restart is needed");
        EXPECT_TRUE(patch_test::FolderState(outside.Path()).empty());
    }
    // The restarted program replaces nothing: the refusal alone fails its run.
    bool replaced = false;
    EXPECT_EQ(RunUpdate("Main", false, replaced), kUpdateFailed);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(RunAdminCopy("Main"), 1);
}

// A run puts a failure into the status before its thread is over, and may write its end again
// after that (here the restart, once the program was replaced). The update stays busy until the
// thread is over: the launcher, which starts the next check when it sees the update is not busy,
// starts none then, and the run's end stays its own.
TEST_F(UpdaterFixture, TheUpdateStaysBusyUntilTheRunsThreadIsOver) {
    patch_test::TempFolder outside;
    PublishProgramBehindABlockedServerFolder(outside);
    Put(game / "morvane", "old program");
    std::vector<std::pair<int, bool>> seen;  // the state and whether the update was busy, at the failure's lines
    SetUpdateLogSink(&CaptureLineAndAct);
    {
        std::lock_guard<std::mutex> lock(g_atLineMutex);
        g_atLine = [&](const std::string& text) {
            if (text != "patch: the running program was replaced: a restart is needed") return;
            seen.emplace_back(GetUpdateStatus().state, IsUpdateBusy());
            StartUpdateCheck("Other");  // as the launcher does once the update is not busy
        };
    }
    Start("Main");
    const UpdateStatus status = WaitForRun();
    {
        std::lock_guard<std::mutex> lock(g_atLineMutex);
        g_atLine = nullptr;
    }
    SetUpdateLogSink(&updater_test::CaptureLine);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, kUpdateFailed) << "the failure is in the status";
    EXPECT_TRUE(seen[0].second) << "yet the run's thread goes on";
    EXPECT_EQ(status.state, kUpdateRestartNeeded);
    EXPECT_EQ(status.folder, "Main") << "no other run started over it";
    EXPECT_EQ(Get(game / "morvane"), "new program");
}

// A run that throws on the update's own thread (here from the download, as an allocation that
// fails would) ends as a failed run with its reason, never the whole program; the administrator
// copy's thread likewise.
TEST_F(UpdaterFixture, AnExceptionOnAnUpdateThreadFailsTheRunNotTheProgram) {
    Publish();
    UpdaterOverrides o = Overrides();
    o.fetcher = [](const std::string&, const patch::ByteSink&) -> bool { throw std::runtime_error("out of memory"); };
    SetUpdaterOverridesForTesting(o);
    Start("Main");
    UpdateStatus status = WaitForRun();
    EXPECT_EQ(status.state, kUpdateFailed);
    EXPECT_EQ(status.message, "the update stopped: out of memory");
    EXPECT_EQ(PatchLines().back().text, "patch: the update stopped: out of memory");

    o = Overrides();
    o.startProcess = [](const std::string&, const std::vector<std::string>&, const std::string&, bool, int&,
                        int&) -> bool { throw std::bad_alloc(); };
    SetUpdaterOverridesForTesting(o);
    SetUpdateStatus(kUpdateNeedsAdmin, "");
    StartAdminCopy();
    status = WaitForRun();
    EXPECT_EQ(status.state, kUpdateFailed);
    EXPECT_EQ(status.message, std::string("the update stopped: ") + std::bad_alloc().what());
}

// The process that `--qyx-apply-patch` starts ends with its code whatever its run throws: 2 once
// the running program was replaced (its starter must restart the new program), 1 before.
TEST_F(UpdaterFixture, AnExceptionInTheAdministratorCopysRunEndsItsProcessWithItsCode) {
    files["morvane"] = "new program";
    files["zz.txt"] = "after the program";
    Publish();
    const std::string lastBody = patch::Sha256Text(files.at("zz.txt"));
    struct Case {
        const char* what;
        std::string throwAt;  // the first address holding it throws
        int code;
    };
    const std::vector<Case> cases = {
        {"before anything was replaced", "manifest", 1},
        {"after the program was replaced", lastBody, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(game / "morvane", "old program");
        std::filesystem::remove(game / "zz.txt");
        UpdaterOverrides o = Overrides();
        o.ownExePath = game / "morvane";
        o.fetcher = [&c](const std::string& address, const patch::ByteSink& sink) -> bool {
            if (address.find(c.throwAt) != std::string::npos) throw std::bad_alloc();
            return HttpGet(address, sink, kPatchDownloadTimeoutMs);
        };
        SetUpdaterOverridesForTesting(o);
        ClearLines();
        ResetUpdateStatusForTesting();
        EXPECT_EQ(RunAdminCopy("Main"), c.code);
        EXPECT_EQ(Get(game / "morvane"), c.code == 2 ? "new program" : "old program");
        EXPECT_EQ(PatchLines().back().text, std::string("patch: the update stopped: ") + std::bad_alloc().what());
    }
}

// Each game folder keeps its own installed state: eight folders updated at once must not share one
// file (each would overwrite the others' version and hashes), nor may one folder's version refuse
// another folder's update. Two spellings of one folder share it, as they share its update lock.
TEST_F(UpdaterFixture, EachGameFolderHasItsOwnStateFile) {
    Publish({}, 2);
    bool replaced = false;
    ASSERT_EQ(RunUpdate("Main", false, replaced), kUpdateUpToDate);
    const std::string first = GetStateFilePath();
    EXPECT_EQ(first.rfind(stateFolder.Path() + "/state-", 0), 0u) << first;

    patch_test::TempFolder second;
    std::filesystem::create_directories(second / "Game Files");
    UpdaterOverrides o = Overrides();
    o.gameFolder = second.Path();
    SetUpdaterOverridesForTesting(o);
    EXPECT_NE(GetStateFilePath(), first);
    Publish({}, 1);  // this folder has never been updated: an older release is still news to it
    ClearLines();
    EXPECT_EQ(RunUpdate("Main", false, replaced), kUpdateUpToDate) << ::testing::PrintToString(PatchLines());
    for (const auto& [path, content] : files) EXPECT_EQ(Get(second / path), content) << path;
    patch::State state;
    patch::ReadState(state, first);
    EXPECT_EQ(state.version, 2u) << "the first folder's state is its own";

    const std::string secondState = GetStateFilePath();
    std::filesystem::create_directory_symlink(second.Path(), game / "another spelling");
    o.gameFolder = game / "another spelling";
    SetUpdaterOverridesForTesting(o);
    EXPECT_EQ(GetStateFilePath(), secondState);
}

TEST_F(UpdaterFixture, FailedDownloadFailsTheRunWithItsReason) {
    Publish();
    std::filesystem::remove_all(release.Path() + "/files");
    Start("Main");
    const UpdateStatus status = WaitForRun();
    EXPECT_EQ(status.state, kUpdateFailed);
    EXPECT_FALSE(status.message.empty());
    EXPECT_EQ(PatchLines().back().text, "patch: update failed: " + status.message);
    EXPECT_NE(Get(GetStateFilePath()).find("version\t0\n"), std::string::npos);
}

TEST_F(UpdaterFixture, OnlyTheFirstHundredDeletionsAreLogged) {
    std::vector<std::string> deletes;
    for (int i = 0; i < 150; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "Game Files/old/f%03d.txt", i);
        deletes.emplace_back(name);
        Put(game / name, "old");
    }
    Publish(deletes);
    bool replaced = false;
    ASSERT_EQ(RunUpdate("Main", false, replaced), kUpdateUpToDate);
    size_t removeLines = 0;
    std::string summary;
    for (const LoggedLine& line : PatchLines()) {
        if (line.text.rfind("patch:   remove ", 0) == 0) {
            EXPECT_EQ(line.text, "patch:   remove " + deletes[removeLines]);
            ++removeLines;
        }
        if (line.text.rfind("patch: version ", 0) == 0) summary = line.text;
    }
    EXPECT_EQ(removeLines, 100u);
    EXPECT_NE(summary.find(", 150 to delete (0 programs/libraries)"), std::string::npos) << summary;
    EXPECT_FALSE(Exists(game / deletes[149]));
}

TEST_F(UpdaterFixture, NoKeyInTheBuildMeansNotConfigured) {
    SetUpdaterOverridesForTesting({});
    ASSERT_FALSE(IsPatcherConfigured());  // the default build carries no key
    bool replaced = true;
    EXPECT_EQ(RunUpdate("Main", false, replaced), kUpdateNotConfigured);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(PatchLines(), (std::vector<LoggedLine>{{0, "patch: not configured (no public key in this build)"}}));
    EXPECT_TRUE(server.Targets().empty());
}

TEST_F(UpdaterFixture, StartWhileBusyChangesNothing) {
    SetUpdaterOverridesForTesting({});
    for (int busy : {kUpdateChecking, kUpdateApplying, kUpdateAdminRunning}) {
        SCOPED_TRACE(busy);
        ResetUpdateStatusForTesting();
        patch::Progress progress;
        progress.fileCount = 4;
        progress.bytesTotal = 99;
        OnPatchProgress(progress);
        SetUpdateStatus(busy, "busy");
        Start("Other");
        const UpdateStatus status = GetUpdateStatus();
        EXPECT_EQ(status.state, busy);
        EXPECT_EQ(status.message, "busy");
        EXPECT_EQ(status.folder, "");
        EXPECT_EQ(status.fileCount, 4);
        EXPECT_TRUE(IsUpdateBusy());
    }
    ResetUpdateStatusForTesting();
}

TEST_F(UpdaterFixture, StartAfterAFailureClearsTheOldMessageAndCounters) {
    SetUpdaterOverridesForTesting({});  // no key: the run ends at once with 1
    patch::Progress progress;
    progress.fileIndex = 2;
    progress.fileCount = 4;
    progress.bytesDone = 5;
    progress.bytesTotal = 99;
    OnPatchProgress(progress);
    SetUpdateStatus(kUpdateFailed, "boom");
    Start("Next");
    const UpdateStatus status = WaitForRun();
    EXPECT_EQ(status.state, kUpdateNotConfigured);
    EXPECT_EQ(status.message, "");
    EXPECT_EQ(status.folder, "Next");
    EXPECT_EQ(status.fileIndex + status.fileCount + status.bytesDone + status.bytesTotal, 0);
}

TEST_F(UpdaterFixture, PatchServerAddressFromTheSettings) {
    SetUpdaterOverridesForTesting({});
    UserSettings& settings = UserSettings::Instance();
    const std::string builtIn = [&] {
        settings.SetPatchUrl("");
        return GetPatchBaseUrl();
    }();
    EXPECT_EQ(builtIn.rfind("https://", 0), 0u);
    EXPECT_EQ(builtIn.back(), '/');
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", builtIn},
        {"http://patch.example/live/", builtIn},
        {"HTTPS://patch.example/live/", builtIn},
        {"https:/", builtIn},
        {"https://", "https://"},
        {"https://patch.example/live", "https://patch.example/live/"},
        {"https://patch.example/live/", "https://patch.example/live/"},
    };
    for (const auto& [setting, expected] : cases) {
        settings.SetPatchUrl(setting);
        EXPECT_EQ(GetPatchBaseUrl(), expected) << setting;
    }
    // Two settings that differ only by the final '/' share one state file.
    settings.SetPatchUrl("https://patch.example/live");
    const std::string first = GetStateFilePath();
    settings.SetPatchUrl("https://patch.example/live/");
    EXPECT_EQ(GetStateFilePath(), first);
    const std::string name = first.substr(first.rfind('/') + 1);
    EXPECT_EQ(name.size(), 22u) << name;
    EXPECT_EQ(name.rfind("state-", 0), 0u) << name;
    EXPECT_EQ(name.substr(18), ".txt");
    EXPECT_EQ(first.substr(0, first.rfind('/')), settings.GetUserFilePath("patch"));
    settings.SetPatchUrl("https://patch.example/other/");
    EXPECT_NE(GetStateFilePath(), first) << "one state file per patch server too";
    settings.SetPatchUrl("");
}

TEST(UpdaterHelpers, OwnPathWriteTestAndMegabytes) {
    patch_test::TempFolder game;
    UpdaterOverrides o;
    o.gameFolder = game.Path();
    SetUpdaterOverridesForTesting(o);
    const std::string upper = game.Path() + "/";
    EXPECT_EQ(GetOwnPathInGameFolder(game / "morvane"), "morvane");
    EXPECT_EQ(GetOwnPathInGameFolder(game / "bin/morvane"), "bin/morvane");
    EXPECT_EQ(GetOwnPathInGameFolder("/elsewhere/morvane"), "");
    EXPECT_EQ(GetOwnPathInGameFolder(game.Path()), "");
    o.gameFolder = "/Games/QYX\\";
    SetUpdaterOverridesForTesting(o);
    EXPECT_EQ(GetOwnPathInGameFolder("/games/qyx\\Sub\\morvane"), "Sub/morvane");
    SetUpdaterOverridesForTesting({});

    EXPECT_TRUE(CanWriteGameFolder(game.Path()));
    EXPECT_TRUE(patch_test::FolderState(game.Path()).empty()) << "the test file goes again";
    // Another run's test file at the name an older client used, one that cannot be removed (here a
    // folder): each test makes a name of its own, and leaves the other alone.
    std::filesystem::create_directories(game / "qyx-write-test.tmp/inside");
    EXPECT_TRUE(CanWriteGameFolder(game.Path()));
    EXPECT_TRUE(std::filesystem::is_directory(game / "qyx-write-test.tmp/inside"));
    EXPECT_FALSE(CanWriteGameFolder(game / "missing"));

    EXPECT_EQ(FormatMegabytes(1572864), "1.5 MB");
    EXPECT_EQ(FormatMegabytes(0), "0.0 MB");
    EXPECT_EQ(GetOwnExePath().empty(), false);
}

}  // namespace
