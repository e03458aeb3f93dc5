// The first-start installer: when it runs at all, what its window shows in each update state
// (a fake window driven through a script of states), its boxes, cancel, and the SDL window itself
// under the dummy video driver.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include <SDL3/SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/GameFolderLock.h"
#include "launcher/FirstStart.h"
#include "launcher/Updater.h"
#include "platform/TraceLog.h"
#include "tests/OtherUser.h"
#include "tests/launcher/PatchTestSupport.h"
#include "tests/launcher/UpdaterTestSupport.h"

namespace {

// A window that records what it is shown and, at each pump, moves the update status one step
// along a script of states (the last one stays).
class ScriptedView : public FirstStartView {
public:
    std::function<void(int step)> onPump;
    int cancelAtStep = -1;
    bool opens = true;

    std::vector<std::string> texts;
    std::vector<int> positions;
    std::vector<std::string> boxes;
    int pumps = 0;
    bool opened = false, closed = false;

    bool Open() override { return opened = opens; }
    bool Pump() override {
        if (onPump) onPump(pumps);
        return pumps++ == cancelAtStep;
    }
    void SetText(const std::string& text) override { texts.push_back(text); }
    void SetProgress(int permille) override { positions.push_back(permille); }
    void ShowError(const std::string& text, const std::string& command) override {
        boxes.push_back(command.empty() ? text : text + "\n[" + command + "]");
    }
    void Close() override { closed = true; }
    void Wait(int) override {}
};

class FirstStartTest : public ::testing::Test {
protected:
    void SetUp() override { ResetUpdateStatusForTesting(); }
    void TearDown() override {
        ResetUpdateStatusForTesting();
        SetUpdaterOverridesForTesting({});
    }

    FirstStartActions Actions() {
        FirstStartActions a;
        a.serverFolder = "Main";
        a.startUpdateCheck = [this](const std::string& folder) {
            checks.push_back(folder);
            SetUpdateStatus(kUpdateChecking, "");
        };
        a.startAdminCopy = [this] { ++adminCopies; };
        a.restartProgram = [this] {
            ++restarts;
            return true;
        };
        a.isGameDataMissing = [this] { return dataMissing; };
        return a;
    }

    // Each pump sets the next status of the script.
    static std::function<void(int)> Script(std::vector<UpdateStatus> steps) {
        return [steps](int step) {
            const UpdateStatus& s = steps[std::min<size_t>(step, steps.size() - 1)];
            patch::Progress p;
            p.fileIndex = s.fileIndex;
            p.fileCount = s.fileCount;
            p.bytesDone = s.bytesDone;
            p.bytesTotal = s.bytesTotal;
            OnPatchProgress(p);
            SetUpdateStatus(s.state, s.message);
        };
    }
    static UpdateStatus State(int state, std::string message = "") {
        UpdateStatus s;
        s.state = state;
        s.message = std::move(message);
        return s;
    }
    static UpdateStatus Downloading(int64_t index, int64_t count, int64_t done, int64_t total) {
        UpdateStatus s = State(kUpdateApplying);
        s.fileIndex = index;
        s.fileCount = count;
        s.bytesDone = done;
        s.bytesTotal = total;
        return s;
    }

    std::vector<std::string> checks;
    int adminCopies = 0, restarts = 0;
    bool dataMissing = false;
};

TEST_F(FirstStartTest, TextsAreSetOnlyWhenTheyChangeAndTheCopyIsAskedOnce) {
    ScriptedView view;
    view.onPump = Script({
        State(kUpdateChecking),
        State(kUpdateChecking),
        State(kUpdateNeedsAdmin),
        State(kUpdateNeedsAdmin),
        State(kUpdateNeedsAdmin),
        State(kUpdateAdminRunning),
        State(kUpdateNeedsAdmin),  // refused: no second copy
        Downloading(1, 2, 524288, 1048576),
        Downloading(1, 2, 524288, 1048576),
        Downloading(2, 2, 1048576, 1048576),
        Downloading(0, 0, 0, 0),
        State(kUpdateUpToDate),
    });
    EXPECT_TRUE(RunFirstStartInstallerWith(view, Actions()));
    EXPECT_EQ(checks, std::vector<std::string>{"Main"});
    EXPECT_EQ(adminCopies, 1);
    EXPECT_EQ(view.texts, (std::vector<std::string>{
                              "Checking the game files...",
                              "Administrator permission is needed to install the game files here.",
                              "Installing as administrator...",
                              "Administrator permission is needed to install the game files here.",
                              "Downloading the game: file 1 of 2\n0.5 MB of 1.0 MB",
                              "Downloading the game: file 2 of 2\n1.0 MB of 1.0 MB",
                              "Downloading the game: file 0 of 0\n0.0 MB of 0.0 MB",
                          }));
    EXPECT_EQ(view.positions, (std::vector<int>{0, 500, 500, 1000, 0}));
    EXPECT_TRUE(view.boxes.empty());
    EXPECT_TRUE(view.closed);
}

TEST_F(FirstStartTest, EndStatesGiveTheirBoxAndResult) {
    struct Case {
        const char* name;
        UpdateStatus end;
        bool dataMissing;
        bool result;
        const char* box;
        int restarts;
    };
    const std::vector<Case> cases = {
        {"no key", State(kUpdateNotConfigured), true, false, "This copy of the game can't download its files.", 0},
        {"data ready", State(kUpdateUpToDate), false, true, nullptr, 0},
        {"data still missing", State(kUpdateUpToDate), true, false,
         "The download finished, but the game data is still missing.\nPlease tell the QYX team.", 0},
        {"restart", State(kUpdateRestartNeeded), false, false, nullptr, 1},
        {"failed", State(kUpdateFailed, "cannot download the file list"), false, false,
         "The game files could not be downloaded:\ncannot download the file list\n\nCheck your internet connection "
         "and start the game again.",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restarts = 0;
        dataMissing = c.dataMissing;
        ScriptedView view;
        view.onPump = Script({State(kUpdateChecking), c.end});
        EXPECT_EQ(RunFirstStartInstallerWith(view, Actions()), c.result);
        EXPECT_EQ(view.boxes, c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
        EXPECT_EQ(restarts, c.restarts);
        EXPECT_TRUE(view.closed);
    }
}

TEST_F(FirstStartTest, CancelAndAWindowThatCannotOpen) {
    ScriptedView view;
    view.onPump = Script({State(kUpdateChecking), Downloading(1, 9, 10, 100)});
    view.cancelAtStep = 3;
    EXPECT_FALSE(RunFirstStartInstallerWith(view, Actions()));
    EXPECT_EQ(view.pumps, 4);
    EXPECT_TRUE(view.boxes.empty());
    EXPECT_TRUE(view.closed);

    ScriptedView broken;
    broken.opens = false;
    checks.clear();
    EXPECT_FALSE(RunFirstStartInstallerWith(broken, Actions()));
    EXPECT_TRUE(checks.empty());
}

TEST_F(FirstStartTest, GameDataTestFile) {
    patch_test::TempFolder game;
    UpdaterOverrides o;
    o.gameFolder = game.Path();
    SetUpdaterOverridesForTesting(o);
    // The default build carries no key: never an install.
    EXPECT_FALSE(IsGameDataMissing());

    o.hasPublicKey = true;
    o.publicKeyHex = "30";
    SetUpdaterOverridesForTesting(o);
    EXPECT_TRUE(IsGameDataMissing());
    std::filesystem::create_directories(game / "Game Files/v2data00.dda");
    EXPECT_TRUE(IsGameDataMissing());  // a folder of that name
    std::filesystem::remove(game / "Game Files/v2data00.dda");
    patch_test::Put(game / "Game Files/V2Data00.DDA", "");
    EXPECT_FALSE(IsGameDataMissing());  // an empty file, in any letter case
}

TEST_F(FirstStartTest, TheRealWindowAndUpdaterEndWithTheBoxOfABuildWithoutKey) {
    // The SDL window under the dummy video driver, the real update thread: with no key in this
    // build the run ends at once in state 1, whose box the dummy driver cannot show.
    ::setenv("SDL_VIDEO_DRIVER", "dummy", 1);  // never a real box that would wait for a click
    const FirstStartActions defaults = DefaultFirstStartActions();
    EXPECT_TRUE(defaults.startUpdateCheck && defaults.startAdminCopy && defaults.restartProgram &&
                defaults.isGameDataMissing);
    EXPECT_FALSE(RunFirstStartInstaller());
    EXPECT_EQ(GetUpdateStatus().state, kUpdateNotConfigured);
}

// A first start in a game folder this user cannot write, through the real update run and the
// copy it then starts (which, with this user's rights, fails as the check did): the box says that
// the folder cannot be written, names it, who can write it and how, and does not send the player
// to check the connection. The owner's command comes apart from the text, to stand whole on a line
// of its own.
class FirstStartUnwritableTest : public UpdaterFixture {
protected:
    // The updater as in a folder this user cannot write, its administrator copy a run of this
    // user's in place of a process.
    void UseUnwritableFolder(const std::string& gameFolder) {
        Publish();
        UpdaterOverrides o = Overrides();
        o.gameFolder = gameFolder;
        o.canWrite = [](const std::string&) { return false; };
        o.startProcess = [this](const std::string&, const std::vector<std::string>& arguments, const std::string&, bool,
                                int& exitCode, int&) {
            copies.push_back(arguments);
            exitCode = RunAdminCopy(arguments.size() == 2 ? arguments[1].substr(1, arguments[1].size() - 2) : "");
            return true;
        };
        SetUpdaterOverridesForTesting(o);
        started = true;
    }
    // The copy's thread ends with its own word (the window may have left at the copy's run's).
    static void WaitForTheCopy() {
        for (int i = 0; i < 1000 && GetUpdateStatus().message != "the administrator update failed (see the trace)"; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    std::vector<std::vector<std::string>> copies;
};

class RecordingView : public FirstStartView {
public:
    std::vector<std::string> boxes, commands;
    bool Open() override { return true; }
    bool Pump() override { return false; }
    void SetText(const std::string&) override {}
    void SetProgress(int) override {}
    void ShowError(const std::string& text, const std::string& command) override {
        boxes.push_back(text);
        commands.push_back(command);
    }
    void Close() override {}
    void Wait(int) override { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }
};

TEST_F(FirstStartUnwritableTest, AFolderThisUserCannotWriteIsNamedNotTheConnection) {
    UseUnwritableFolder(game.Path());
    RecordingView view;
    FirstStartActions actions;
    actions.serverFolder = "Main";
    actions.startUpdateCheck = &StartUpdateCheck;
    actions.startAdminCopy = &StartAdminCopy;
    actions.restartProgram = [] { return false; };
    actions.isGameDataMissing = [] { return true; };
    const std::map<std::string, std::string> before = Snapshot(game.Path());

    EXPECT_FALSE(RunFirstStartInstallerWith(view, actions));
    WaitForTheCopy();
    EXPECT_EQ(copies.size(), 1u);
    ASSERT_EQ(view.boxes.size(), 1u);
    const std::string& box = view.boxes[0];
    EXPECT_EQ(box.rfind("You have no permission to write the game folder: the update cannot be installed.\n" +
                            game.Path() + " can be written by ",
                        0),
              0u)
        << box;
    EXPECT_EQ(box.back(), ':') << box;  // "... to update it, run as <owner>:", the command apart
    EXPECT_EQ(box.find("--qyx-apply-patch"), std::string::npos) << box;
    EXPECT_EQ(view.commands[0].rfind("cd '" + game.Path() + "' && '", 0), 0u) << view.commands[0];
    EXPECT_TRUE(view.commands[0].ends_with("' --qyx-apply-patch 'Main'")) << view.commands[0];
    EXPECT_EQ(box.find("connection"), std::string::npos) << box;
    EXPECT_EQ(Snapshot(game.Path()), before);
}

// The installer's own window on a 1024 x 768 screen, in a folder whose name holds an accented
// letter: the box SDL is handed (its trace line) has every line of the text within the screen,
// the folder's name in its own letters, and the owner's command whole on the last line.
TEST_F(FirstStartUnwritableTest, TheWindowsBoxFitsTheScreenAndKeepsTheCommandWhole) {
    const std::string folder = game / "Jeux de Zo\xC3\xAB";
    std::filesystem::create_directories(folder + "/Game Files");
    UseUnwritableFolder(folder);
    ::setenv("SDL_VIDEO_DRIVER", "dummy", 1);  // never a real box that would wait for a click
    SDL_SetHint(SDL_HINT_DISPLAY_USABLE_BOUNDS, "0,0,1024,768");
    std::vector<std::string> traced;
    qyx::platform::SetTraceSink([&traced](const std::string& line) {
        if (line.rfind("message box ", 0) == 0) traced.push_back(line);
    });
    const bool ready = RunFirstStartInstaller();
    qyx::platform::SetTraceSink(nullptr);
    SDL_ResetHint(SDL_HINT_DISPLAY_USABLE_BOUNDS);
    WaitForTheCopy();
    EXPECT_FALSE(ready);
    ASSERT_EQ(traced.size(), 1u);
    const std::string head = "message box \"Morvane\": ";
    ASSERT_EQ(traced[0].rfind(head, 0), 0u) << traced[0];
    std::vector<std::string> lines;
    for (size_t start = head.size();;) {
        const size_t end = traced[0].find("\\x0a", start);
        lines.push_back(traced[0].substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 4;
    }
    ASSERT_GE(lines.size(), 3u) << traced[0];
    EXPECT_EQ(lines[0], "You have no permission to write the game folder: the update cannot be installed.");
    EXPECT_EQ(lines[1].rfind(folder + " can be written by ", 0), 0u) << lines[1];
    for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_LE(lines[i].size() * 7, 1024u) << lines[i];
    const std::string& command = lines.back();
    EXPECT_EQ(command.rfind("cd '" + folder + "' && '", 0), 0u) << command;
    EXPECT_NE(command.find("' --qyx-apply-patch '"), std::string::npos) << command;
    EXPECT_EQ(traced[0].find("connection"), std::string::npos) << traced[0];
}

// A folder this user may write, with an update lock this user cannot open (a third user's file,
// mode 0600): the first start says what the updater found, and that the connection is not it.
TEST_F(FirstStartUnwritableTest, ALockFileThisUserCannotOpenIsNamedNotTheConnection) {
    if (!test_users::CanSwitchUser()) GTEST_SKIP() << "a second OS user needs a test running as root";
    Publish();
    patch_test::TempFolder otherUserFolder;
    for (const std::string& path : {game.Path(), game / "Game Files", otherUserFolder.Path()})
        ASSERT_EQ(::chmod(path.c_str(), 0777), 0) << path;
    const std::string lockPath = GameFolderLockPath(game.Path());
    patch_test::Put(lockPath, "");
    ASSERT_EQ(::chown(lockPath.c_str(), test_users::kThird, test_users::kThird), 0);
    ASSERT_EQ(::chmod(lockPath.c_str(), 0600), 0);

    test_users::OtherUser neighbour;
    const std::string box = neighbour.Run(test_users::kNeighbour, [&] {
        UpdaterOverrides o = Overrides();
        o.stateFolder = otherUserFolder.Path();
        SetUpdaterOverridesForTesting(o);
        RecordingView view;
        FirstStartActions actions;
        actions.serverFolder = "Main";
        actions.startUpdateCheck = [](const std::string& serverFolder) {
            bool replaced = false;
            RunUpdate(serverFolder, false, replaced);  // the update thread's run, here at once
        };
        actions.startAdminCopy = [] {};
        actions.restartProgram = [] { return false; };
        actions.isGameDataMissing = [] { return true; };
        RunFirstStartInstallerWith(view, actions);
        return view.boxes.size() == 1 ? view.boxes[0] : "(" + std::to_string(view.boxes.size()) + " boxes)";
    });
    neighbour.Finish();
    EXPECT_EQ(
        box.rfind("The game files could not be downloaded:\nthis user cannot open the update lock " + lockPath, 0), 0u)
        << box;
    EXPECT_EQ(box.find("internet"), std::string::npos) << box;
    EXPECT_NE(box.find("not a connection problem"), std::string::npos) << box;
}

}  // namespace
