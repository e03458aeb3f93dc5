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

#include "launcher/FirstStart.h"
#include "launcher/Updater.h"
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
    void ShowError(const std::string& text) override { boxes.push_back(text); }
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
// to check the connection.
class FirstStartUnwritableTest : public UpdaterFixture {};

TEST_F(FirstStartUnwritableTest, AFolderThisUserCannotWriteIsNamedNotTheConnection) {
    Publish();
    UpdaterOverrides o = Overrides();
    o.canWrite = [](const std::string&) { return false; };
    std::vector<std::vector<std::string>> copies;
    o.startProcess = [&copies](const std::string&, const std::vector<std::string>& arguments, const std::string&, bool,
                               int& exitCode, int&) {
        copies.push_back(arguments);
        // The copy, a process of this user: its own run of the update, in place of a process.
        exitCode = RunAdminCopy(arguments.size() == 2 ? arguments[1].substr(1, arguments[1].size() - 2) : "");
        return true;
    };
    SetUpdaterOverridesForTesting(o);
    started = true;

    class View : public FirstStartView {
    public:
        std::vector<std::string> boxes;
        bool Open() override { return true; }
        bool Pump() override { return false; }
        void SetText(const std::string&) override {}
        void SetProgress(int) override {}
        void ShowError(const std::string& text) override { boxes.push_back(text); }
        void Close() override {}
        void Wait(int) override { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }
    } view;
    FirstStartActions actions;
    actions.serverFolder = "Main";
    actions.startUpdateCheck = &StartUpdateCheck;
    actions.startAdminCopy = &StartAdminCopy;
    actions.restartProgram = [] { return false; };
    actions.isGameDataMissing = [] { return true; };
    const std::map<std::string, std::string> before = Snapshot(game.Path());

    EXPECT_FALSE(RunFirstStartInstallerWith(view, actions));
    // The copy's thread ends with its own word (the window may have left at the copy's run's).
    for (int i = 0; i < 1000 && GetUpdateStatus().message != "the administrator update failed (see the trace)"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(copies.size(), 1u);
    ASSERT_EQ(view.boxes.size(), 1u);
    const std::string& box = view.boxes[0];
    EXPECT_EQ(box.rfind("You have no permission to write the game folder: the update cannot be installed.\n" +
                            game.Path() + " can be written by ",
                        0),
              0u)
        << box;
    EXPECT_NE(box.find(" --qyx-apply-patch 'Main'"), std::string::npos) << box;
    EXPECT_EQ(box.find("connection"), std::string::npos) << box;
    EXPECT_EQ(Snapshot(game.Path()), before);
}

}  // namespace
