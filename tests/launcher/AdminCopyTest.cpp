// The administrator copy: the switch on the command line, the copy's exit codes, the status after
// each exit code of the started copy (with a fake process starter), the restart, and the real
// process start.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "launcher/Updater.h"
#include "tests/TestPaths.h"
#include "tests/launcher/UpdaterTestSupport.h"

namespace {

using updater_test::LoggedLine;

TEST(ApplyPatchSwitch, ReadsTheFolderNameOrRefusesTheLine) {
    struct Case {
        const char* line;
        bool found;
        const char* folder;
    };
    const std::vector<Case> cases = {
        {"--qyx-apply-patch \"Main\"", true, "Main"},
        {" \t--qyx-apply-patch\t \"Main Server\" \r\n", true, "Main Server"},
        {"--qyx-apply-patch Main", true, "Main"},
        {"--qyx-apply-patch", true, ""},
        {"--qyx-apply-patch \"\"", true, ""},
        {"--qyx-apply-patchMain", true, "Main"},  // compared over the switch's own bytes only
        {"--qyx-apply-patch \"", false, ""},      // a lone quote stays, and is refused
        {"--qyx-apply-patch \"a\\b\"", false, ""},
        {"--qyx-apply-patch \"a/b\"", false, ""},
        {"--qyx-apply-patch \"c:x\"", false, ""},
        {"--qyx-apply-patch \"a\"b\"", false, ""},
        {"--qyx-apply-patch \"../up\"", false, ""},
        {"x --qyx-apply-patch \"Main\"", false, ""},
        {"--qyx-apply-patc", false, ""},
        {"", false, ""},
        {"--QYX-APPLY-PATCH \"Main\"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string folder = "unchanged";
        const bool found = FindApplyPatchSwitch(c.line, folder);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(folder, c.found ? c.folder : "unchanged");
    }
    std::string folder;
    EXPECT_FALSE(FindApplyPatchSwitch(nullptr, folder));
}

class AdminCopyTest : public UpdaterFixture {
protected:
    struct Started {
        std::string program;
        std::vector<std::string> arguments;
        std::string folder;
        bool wait;
    };

    // A process starter that records the start and answers with `exitCode`, or fails with
    // `error` when `starts` is false.
    void FakeStarter(bool starts, int exitCode, int error = ENOENT) {
        UpdaterOverrides o = Overrides();
        o.startProcess = [this, starts, exitCode, error](const std::string& program,
                                                         const std::vector<std::string>& arguments,
                                                         const std::string& folder, bool wait, int& code, int& err) {
            started.push_back({program, arguments, folder, wait});
            code = exitCode;
            err = error;
            return starts;
        };
        SetUpdaterOverridesForTesting(o);
    }

    std::vector<Started> started;
};

TEST_F(AdminCopyTest, StatusAfterEachExitCodeOfTheCopy) {
    struct Case {
        const char* name;
        bool starts;
        int exitCode;
        int state;
        const char* message;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"not started", false, 0, kUpdateNeedsAdmin, "could not start the update",
         "patch: administrator copy not started, error 2"},
        {"restart needed", true, 2, kUpdateRestartNeeded, "", "patch: administrator copy finished, code 2"},
        {"failed", true, 1, kUpdateFailed, "the administrator update failed (see the trace)",
         "patch: administrator copy finished, code 1"},
        {"unknown code", true, 7, kUpdateFailed, "the administrator update failed (see the trace)",
         "patch: administrator copy finished, code 7"},
        // Code 0: a new check of this process finds the folder current.
        {"done", true, 0, kUpdateUpToDate, "", "patch: administrator copy finished, code 0"},
    };
    Publish();
    bool replaced = false;
    ASSERT_EQ(RunUpdate("Main", false, replaced), kUpdateUpToDate);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        started.clear();
        FakeStarter(c.starts, c.exitCode);
        ResetUpdateStatusForTesting();
        SetUpdateStatus(kUpdateNeedsAdmin, "");
        ClearLines();
        ElevatedCopy("Main");
        const UpdateStatus status = GetUpdateStatus();
        EXPECT_EQ(status.state, c.state);
        EXPECT_EQ(status.message, c.message);
        const std::vector<LoggedLine> lines = PatchLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front().text, c.line);
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].program, GetOwnExePath());
        EXPECT_EQ(started[0].arguments, (std::vector<std::string>{"--qyx-apply-patch", "\"Main\""}));
        EXPECT_EQ(started[0].folder, game.Path());
        EXPECT_TRUE(started[0].wait);
    }
}

// A folder name that the copy's reader would refuse (the game accepts "Realm: West") starts no
// copy at all: a copy started with it would not see its switch and would run as a whole client.
TEST_F(AdminCopyTest, AFolderNameTheCopyCannotTakeStartsNoCopy) {
    FakeStarter(true, 0);
    for (const std::string name : {"Realm: West", "a\"b", "a\\b", "a/b"}) {
        SCOPED_TRACE(name);
        started.clear();
        ResetUpdateStatusForTesting();
        SetUpdateStatus(kUpdateNeedsAdmin, "");
        ClearLines();
        ElevatedCopy(name);
        EXPECT_TRUE(started.empty());
        const UpdateStatus status = GetUpdateStatus();
        EXPECT_EQ(status.state, kUpdateFailed);
        EXPECT_EQ(status.message,
                  "the administrator copy cannot take the server folder name '" + name + "' (it holds \\, /, : or \")");
        const std::vector<LoggedLine> lines = PatchLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text,
                  "patch: administrator copy not started: the administrator copy cannot take the "
                  "server folder name '" +
                      name + "' (it holds \\, /, : or \")");
    }
}

TEST_F(AdminCopyTest, StartsOnlyFromTheWaitingState) {
    FakeStarter(true, 2);
    for (int state : {kUpdateIdle, kUpdateChecking, kUpdateApplying, kUpdateAdminRunning, kUpdateUpToDate,
                      kUpdateRestartNeeded, kUpdateFailed}) {
        SetUpdateStatus(state, "m");
        StartAdminCopy();
        EXPECT_EQ(GetUpdateStatus().state, state);
    }
    EXPECT_TRUE(started.empty());

    ResetUpdateStatusForTesting();
    Start("Main");  // no release published: the run fails, then the state is set by hand
    WaitForRun();
    SetUpdateStatus(kUpdateNeedsAdmin, "");
    StartAdminCopy();
    const UpdateStatus status = WaitForRun();
    EXPECT_EQ(status.state, kUpdateRestartNeeded);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].arguments.back(), "\"Main\"");
}

TEST_F(AdminCopyTest, ExitCodeOfTheCopysOwnRun) {
    // Up to date: 0.
    Publish();
    EXPECT_EQ(RunAdminCopy("Main"), 0);
    EXPECT_EQ(PatchLines().front().text, "patch: administrator copy started for server folder 'Main'");
    // Updated and the running program replaced: 2.
    files["morvane"] = "new";
    Publish({}, 2);
    UpdaterOverrides o = Overrides();
    o.ownExePath = game / "morvane";
    SetUpdaterOverridesForTesting(o);
    EXPECT_EQ(RunAdminCopy("Main"), 2);
    // Still not writable: 1.
    files["Game Files/more.txt"] = "more";
    Publish({}, 3);
    o.canWrite = [](const std::string&) { return false; };
    SetUpdaterOverridesForTesting(o);
    EXPECT_EQ(RunAdminCopy("Main"), 1);
    // No key: 1.
    SetUpdaterOverridesForTesting({});
    EXPECT_EQ(RunAdminCopy(""), 1);
    ResetUpdateStatusForTesting();
}

TEST_F(AdminCopyTest, RestartStartsTheOwnProgramWithoutWaiting) {
    FakeStarter(true, 0);
    EXPECT_TRUE(RestartProgram());
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, GetOwnExePath());
    EXPECT_TRUE(started[0].arguments.empty());
    EXPECT_EQ(started[0].folder, game.Path());
    EXPECT_FALSE(started[0].wait);
    EXPECT_EQ(PatchLines().back().text, "patch: restarting " + GetOwnExePath());
    FakeStarter(false, 0);
    EXPECT_FALSE(RestartProgram());
    EXPECT_EQ(PatchLines().back().text, "patch: restarting " + GetOwnExePath() + " failed");
}

TEST(ProcessStart, ExitCodesAndAProgramThatDoesNotExist) {
    SetUpdaterOverridesForTesting({});
    int code = -1, error = -1;
    EXPECT_TRUE(StartProcess("/bin/true", {}, "/", true, code, error));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(StartProcess("/bin/false", {}, "/", true, code, error));
    EXPECT_EQ(code, 1);
    // Arguments arrive as they are, nothing reads them as shell text.
    EXPECT_TRUE(StartProcess("/usr/bin/test", {"a;b", "=", "a;b"}, "/", true, code, error));
    EXPECT_EQ(code, 0);
    // The working folder is the one given.
    patch_test::TempFolder folder;
    patch_test::Put(folder / "here", "");
    EXPECT_TRUE(StartProcess("/usr/bin/test", {"-e", "here"}, folder.Path(), true, code, error));
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(StartProcess("/nonexistent/program", {}, "/", true, code, error));
    EXPECT_EQ(error, ENOENT);
}

// The copy that OwnProgram.RestartsIntoTheProgramThatReplacedIt starts: it replaces its own file
// the way an update does (a new file renamed over it), then reports the path it would restart and
// restarts. Skipped in every other run.
TEST(OwnProgramProbe, ReplacesItselfAndRestarts) {
    const char* report = std::getenv("MORVANE_OWN_PROGRAM_PROBE");
    if (!report) GTEST_SKIP() << "only run as the copy that the restart test starts";
    const std::string program = GetOwnExePath();
    const std::string folder = program.substr(0, program.rfind('/'));
    // The new program writes its report beside and renames it into place: the restart test waits
    // for the name, which then stands for the whole line.
    const std::string restartReport = std::string(report) + ".restarted";
    patch_test::Put(program + ".qyxnew", "#!/bin/sh\necho \"$0\" > \"" + restartReport + ".part\" && mv \"" +
                                             restartReport + ".part\" \"" + restartReport + "\"\n");
    ASSERT_EQ(::chmod((program + ".qyxnew").c_str(), 0755), 0);
    ASSERT_EQ(::rename((program + ".qyxnew").c_str(), program.c_str()), 0);
    UpdaterOverrides o;
    o.gameFolder = folder;
    SetUpdaterOverridesForTesting(o);
    const bool restarted = RestartProgram();
    patch_test::Put(report, GetOwnExePath() + "\n" + (restarted ? "started" : "failed"));
    SetUpdaterOverridesForTesting({});
}

// After an update replaced the running program, the program on disk is the new one and the path
// the restart takes is still the program's own, never the kernel's "(deleted)" name of the old file.
TEST(OwnProgram, RestartsIntoTheProgramThatReplacedIt) {
    SetUpdaterOverridesForTesting({});
    // A folder beside the test program, so that the copy can be a hard link.
    std::string pattern = std::string(morvane_test::BinaryDir()) + "/ownprogram.XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string folder = pattern;
    const std::string copy = folder + "/morvane";
    if (::link(GetOwnExePath().c_str(), copy.c_str()) != 0) std::filesystem::copy_file(GetOwnExePath(), copy);
    const std::string report = folder + "/report.txt";
    ::setenv("MORVANE_OWN_PROGRAM_PROBE", report.c_str(), 1);
    int code = -1, error = 0;
    const bool ran = StartProcess(copy, {"--gtest_filter=OwnProgramProbe.*"}, folder, true, code, error);
    ::unsetenv("MORVANE_OWN_PROGRAM_PROBE");
    ASSERT_TRUE(ran) << error;
    EXPECT_EQ(code, 0);
    // The restarted program runs on its own after the copy's exit; on a loaded machine it may take
    // a while to start.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!patch_test::Exists(report + ".restarted") && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(patch_test::Get(report), copy + "\nstarted");
    EXPECT_EQ(patch_test::Get(report + ".restarted"), copy + "\n") << "the new program ran";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

}  // namespace
