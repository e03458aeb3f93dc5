// The first-start installer: when it runs at all, what its window shows in each update state
// (a fake window driven through a script of states), its boxes, cancel, and the SDL window itself
// under the dummy video driver.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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
#include "tests/OwnProgramChild.h"
#include "tests/Prerequisites.h"
#include "tests/platform/PrivateXServer.h"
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
        for (int i = 0; i < 12000 && GetUpdateStatus().message != "the administrator update failed (see the trace)";
             ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));  // a minute bounds a hang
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
    actions.startUpdateCheck = [](const std::string& folder) { StartUpdateCheck(folder); };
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
// letter: the box SDL is handed (its trace line) has every line within the screen, the folder's
// name in its own letters, and the owner's command on the last lines, broken between its words
// where it is wider than the box (a backslash ends each line it goes on from).
TEST_F(FirstStartUnwritableTest, TheWindowsBoxFitsTheScreenAndKeepsTheCommandOneCommand) {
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
    for (const std::string& line : lines) EXPECT_LE(line.size() * 7, 1024u) << line;
    size_t first = 0;
    while (first < lines.size() && lines[first].rfind("cd '", 0) != 0) ++first;
    ASSERT_LT(first, lines.size()) << traced[0];
    std::string command;
    for (size_t i = first; i < lines.size(); ++i) {
        const bool goesOn = lines[i].ends_with(" \\");
        EXPECT_EQ(goesOn, i + 1 < lines.size()) << lines[i];
        command += goesOn ? lines[i].substr(0, lines[i].size() - 2) + " " : lines[i];
    }
    EXPECT_EQ(command.rfind("cd '" + folder + "' && '", 0), 0u) << command;
    EXPECT_NE(command.find("' --qyx-apply-patch '"), std::string::npos) << command;
    EXPECT_EQ(traced[0].find("connection"), std::string::npos) << traced[0];
}

// What a shell command prints.
std::string ShellOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

// The last window of the X server `display` titled exactly `title`, or "" after a minute. The
// system box's title is UTF-8 only, which xdotool's search does not read: the window tree does.
std::string TopWindowTitled(const std::string& display, const std::string& title) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
        const std::string tree = ShellOutput("DISPLAY=" + display + " xwininfo -root -tree 2>/dev/null");
        std::string found;
        for (size_t at = tree.find(" \"" + title + "\": ("); at != std::string::npos;
             at = tree.find(" \"" + title + "\": (", at + 1)) {
            const size_t line = tree.rfind('\n', at) + 1;
            const size_t id = tree.find_first_not_of(' ', line);
            found = tree.substr(id, at - id);
        }
        if (!found.empty()) return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
}

// The probes' variables: what the box test hands the installer it starts, and where the
// selections' reader writes what it read.
constexpr const char* kBoxProbeFolder = "MORVANE_BOX_PROBE_FOLDER";
constexpr const char* kBoxProbeBase = "MORVANE_BOX_PROBE_BASE";
constexpr const char* kBoxProbeKey = "MORVANE_BOX_PROBE_KEY";
constexpr const char* kBoxProbeState = "MORVANE_BOX_PROBE_STATE";
constexpr const char* kSelectionsProbeOutput = "MORVANE_SELECTIONS_PROBE_OUTPUT";

// Ends a probe's process with its result: the checks that failed on standard error, and no exit
// handlers (the libraries' own ends, a leak check of what the window system kept) to add their own.
void EndTheProbe() {
    const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int i = 0; i < result->total_part_count(); ++i)
        if (result->GetTestPartResult(i).failed()) std::fprintf(stderr, "%s\n", result->GetTestPartResult(i).message());
    std::fflush(nullptr);
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
}

// The installer the real box test starts on its X server (a fresh process of this program): a
// first start in the test's game folder, which this user cannot write, against the test's patch
// server, its administrator copy a run of this process's in place of a process. Skipped in every
// other run.
TEST(FirstStartBoxProbe, RunsTheInstallerOnTheTestsDisplay) {
    const char* folder = std::getenv(kBoxProbeFolder);
    if (!folder) GTEST_SKIP() << "only run as the installer that the real box test starts";
    UpdaterOverrides o;
    o.hasPublicKey = true;
    o.publicKeyHex = std::getenv(kBoxProbeKey);
    o.patchBase = std::getenv(kBoxProbeBase);
    o.gameFolder = folder;
    o.stateFolder = std::getenv(kBoxProbeState);
    o.ownExePath = std::string(folder) + "/morvane";
    o.canWrite = [](const std::string&) { return false; };
    o.startProcess = [](const std::string&, const std::vector<std::string>& arguments, const std::string&, bool,
                        int& exitCode, int&) {
        exitCode = RunAdminCopy(arguments.size() == 2 ? arguments[1].substr(1, arguments[1].size() - 2) : "");
        return true;
    };
    SetUpdaterOverridesForTesting(o);
    EXPECT_FALSE(RunFirstStartInstaller());
    // The copy's thread ends with its own word (the window may have left at the copy's run's).
    for (int i = 0; i < 6000 && GetUpdateStatus().message != "the administrator update failed (see the trace)"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    SetUpdaterOverridesForTesting({});
    EndTheProbe();
}

// The clipboard's text and the primary selection's, a line apart, as another client of the X
// server reads them (SDL's own, in a fresh process of this program), into the file the test names.
// Skipped in every other run.
TEST(FirstStartBoxProbe, ReadsTheSelectionsOfTheTestsDisplay) {
    const char* output = std::getenv(kSelectionsProbeOutput);
    if (!output) GTEST_SKIP() << "only run as the reader that the real box test starts";
    ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
    char* clipboard = SDL_GetClipboardText();
    char* primary = SDL_GetPrimarySelectionText();
    patch_test::Put(output, std::string(clipboard ? clipboard : "") + "\n" + (primary ? primary : ""));
    SDL_free(clipboard);
    SDL_free(primary);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EndTheProbe();
}

// The clipboard's text and the primary selection's, a line apart, as the reader probe reads them
// on the display of `environment`, through files in `folder`.
std::string ReadXSelections(const std::vector<std::pair<std::string, std::string>>& environment,
                            const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> readerEnvironment = environment;
    const std::string selections = folder + "/selections.txt", output = folder + "/reader.txt";
    std::filesystem::remove(selections);
    readerEnvironment.emplace_back(kSelectionsProbeOutput, selections);
    morvane_test::OwnProgramChild reader;
    if (!reader.Start("FirstStartBoxProbe.ReadsTheSelectionsOfTheTestsDisplay", readerEnvironment, output))
        return "(no reader)";
    const int status = reader.Wait();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "(the reader failed: " + patch_test::Get(output) + ")";
    return patch_test::Get(selections);
}

// A field of xdotool's "--shell" geometry.
int GeometryField(const std::string& shell, const std::string& key) {
    const size_t at = shell.find(key + "=");
    return at == std::string::npos ? -100000 : std::atoi(shell.c_str() + at + key.size() + 1);
}

// The box as the window system really draws it: the installer in a child process on a 1024 x 768
// X server of its own without a window manager, in a game folder whose path is 80 characters
// long. The box lies within the screen where the program places it, and its copy button (Enter)
// puts the owner's whole command, unbroken, on the clipboard and in the primary selection, which
// another program reads while the box is up again.
TEST_F(FirstStartUnwritableTest, TheRealBoxFitsA1024ScreenAtAn80CharacterPathAndCopiesTheCommand) {
    MORVANE_REQUIRE_PREREQUISITE(std::system("command -v xdotool >/dev/null 2>&1") == 0, "no xdotool");
    MORVANE_REQUIRE_PREREQUISITE(std::system("command -v xwininfo >/dev/null 2>&1") == 0, "no xwininfo (x11-utils)");
    PrivateXServer server(24, 1024, 768);
    MORVANE_REQUIRE_PREREQUISITE(server.Display() >= 0, "no Xvfb");
    const std::string display = ":" + std::to_string(server.Display());
    std::string folder = game / "Jeux de Zo\xC3\xAB ";
    folder += std::string(80 - (folder.size() - 1), 'x');  // 80 characters (the \xC3\xAB is one)
    std::filesystem::create_directories(folder + "/Game Files");
    Publish();
    const std::vector<std::pair<std::string, std::string>> onTheDisplay = {
        {"DISPLAY", display}, {"SDL_VIDEO_DRIVER", "x11"}, {"SDL_RENDER_DRIVER", "software"}};
    std::vector<std::pair<std::string, std::string>> installerEnvironment = onTheDisplay;
    installerEnvironment.insert(installerEnvironment.end(), {{kBoxProbeFolder, folder},
                                                             {kBoxProbeBase, Overrides().patchBase},
                                                             {kBoxProbeKey, Overrides().publicKeyHex},
                                                             {kBoxProbeState, Overrides().stateFolder}});
    patch_test::TempFolder outputs;  // the probes' outputs
    const std::string installerOutput = outputs / "installer.txt";
    morvane_test::OwnProgramChild installer;
    ASSERT_TRUE(
        installer.Start("FirstStartBoxProbe.RunsTheInstallerOnTheTestsDisplay", installerEnvironment, installerOutput));

    const std::string box = TopWindowTitled(display, "Morvane");
    ASSERT_NE(box, "") << "no box came up; the installer said:\n" << patch_test::Get(installerOutput);
    const std::string geometry = ShellOutput("DISPLAY=" + display + " xdotool getwindowgeometry --shell " + box);
    EXPECT_GE(GeometryField(geometry, "X"), 0) << geometry;
    EXPECT_LE(GeometryField(geometry, "X") + GeometryField(geometry, "WIDTH"), 1024) << geometry;
    EXPECT_GE(GeometryField(geometry, "Y"), 0) << geometry;
    EXPECT_LE(GeometryField(geometry, "Y") + GeometryField(geometry, "HEIGHT"), 768) << geometry;

    ASSERT_EQ(std::system(("DISPLAY=" + display + " xdotool key --window " + box + " Return").c_str()), 0);
    // The command is copied once the box has gone, and then the box comes back (a new client of the
    // X server, which may get the same window number).
    const std::string command =
        "cd '" + folder + "' && ./morvane --qyx-apply-patch '" + DefaultFirstStartActions().serverFolder + "'";
    std::string selections;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         selections != command + "\n" + command && std::chrono::steady_clock::now() < end;)
        selections = ReadXSelections(onTheDisplay, outputs.Path());
    EXPECT_EQ(selections, command + "\n" + command);
    const std::string again = TopWindowTitled(display, "Morvane");
    EXPECT_NE(again, "") << "the box did not come back after the copy";

    if (!again.empty()) std::system(("DISPLAY=" + display + " xdotool key --window " + again + " Escape").c_str());
    const int status = installer.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the installer did not end well after the box:\n"
                                                               << patch_test::Get(installerOutput);
}

// The neighbour's first start of ALockFileThisUserCannotOpenIsNamedNotTheConnection: arguments the
// patch base, the key, the game folder and the state folder; answers the box it showed.
std::string NeighboursFirstStart(const std::vector<std::string>& arguments) {
    SetUpdaterOverridesForTesting(updater_test::OverridesFromArguments(arguments));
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
}
const bool kNeighboursFirstStartRegistered = test_users::RegisterWork("first start", NeighboursFirstStart);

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
    const std::string box =
        neighbour.Run(test_users::kNeighbour, "first start",
                      {Overrides().patchBase, Overrides().publicKeyHex, game.Path(), otherUserFolder.Path()});
    neighbour.Finish();
    EXPECT_EQ(
        box.rfind("The game files could not be downloaded:\nthis user cannot open the update lock " + lockPath, 0), 0u)
        << box;
    EXPECT_EQ(box.find("internet"), std::string::npos) << box;
    EXPECT_NE(box.find("not a connection problem"), std::string::npos) << box;
}

}  // namespace
