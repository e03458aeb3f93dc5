// The demo scene's data beside the other scenes of the program: scenes in processes side by side
// (ctest runs the suites of a test program in parallel) share the data folder beside the program
// and write it one at a time, under its lock. A scene that withholds pictures (the census of the
// pictures a run asks for) reads a copy of the data: what the writers before it finished, never
// what a writer keeps there for its own work. The scenes here run in copies of this program
// started through a link to it in a folder of the test's own, which they take for the program's
// folder: the data folder there is theirs alone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/UserSettings.h"
#include "sprites/CV2Database.h"
#include "sprites/SurfaceSprite.h"
#include "tests/OwnProgramChild.h"
#include "tools/demodata/DemoData.h"
#include "tools/demoscene/DemoScene.h"

namespace {

namespace fs = std::filesystem;

// What a copy of this program does (its environment variable's value): "census", a scene that
// withholds kCensusWithholds; "writer", a scene as the other tests make them.
constexpr const char* kSceneDataProbe = "MORVANE_SCENE_DATA_PROBE";
// Pictures of both sprite sets.
const std::set<std::string> kCensusWithholds = {"V3_QuestBookP1", "V3_ZoneDisplayN", "V3_TalkCursor",
                                                "V3_TalkCursorMask"};

std::string SceneGameFiles(const std::string& programFolder) {
    return programFolder + "/demo-scene/" + UserSettings::kGameFilesFolder;
}

std::set<std::string> PictureNamesIn(CV2Database& database) {
    if (!database.IsLoaded()) database.LoadIndex();
    const std::vector<std::string> names = database.GetNames();
    return {names.begin(), names.end()};
}

// A census passes when its scene is ready and its sprite database holds every picture of the data
// but the withheld ones; a writer, when its scene is ready. Skipped in every other run.
TEST(DemoSceneDataProbe, RunsAsTold) {
    const char* role = std::getenv(kSceneDataProbe);
    if (!role) GTEST_SKIP() << "only run as a child of the scene data tests";
    demoscene::SceneOptions options;
    if (std::string(role) == "census") options.withheldPictures = kCensusWithholds;
    demoscene::DemoScene scene(options);
    ASSERT_TRUE(scene.Ready()) << scene.Error();
    if (options.withheldPictures.empty()) return;
    CV2Database whole;
    whole.SetFolder(SceneGameFiles(UserSettings::Instance().GetInstallFolder()));
    std::set<std::string> expected = PictureNamesIn(whole);
    ASSERT_FALSE(expected.empty()) << "no picture in the data";
    for (const std::string& name : kCensusWithholds) EXPECT_EQ(expected.erase(name), 1u) << name << ": not in the data";
    const std::set<std::string> held = PictureNamesIn(ActiveSpriteDatabase());
    std::string lacking, extra;
    for (const std::string& name : expected)
        if (!held.count(name)) lacking += " " + name;
    for (const std::string& name : held)
        if (!expected.count(name)) extra += " " + name;
    EXPECT_TRUE(lacking.empty()) << "the census's pictures lack pictures of the data:" << lacking;
    EXPECT_TRUE(extra.empty()) << "the census's pictures hold pictures it withholds:" << extra;
}

// A folder of the test's own beside this program, holding a link to the program's file: the copies
// started through it take it for the program's folder. Removed at the end.
class SceneProgramFolder {
public:
    SceneProgramFolder() : folder_(UserSettings::ExecutableFolder() + "/.scene-data-" + std::to_string(::getpid())) {
        std::error_code ec;
        fs::remove_all(folder_, ec);
        fs::create_directories(GameFiles(), ec);
        linked_ = !ec && ::linkat(AT_FDCWD, "/proc/self/exe", AT_FDCWD, Program().c_str(), AT_SYMLINK_FOLLOW) == 0;
    }
    ~SceneProgramFolder() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    SceneProgramFolder(const SceneProgramFolder&) = delete;
    SceneProgramFolder& operator=(const SceneProgramFolder&) = delete;

    bool Linked() const { return linked_; }
    std::string Program() const { return folder_ + "/program"; }
    std::string GameFiles() const { return SceneGameFiles(folder_); }

    // Starts a copy of the program there doing `role`.
    bool Start(morvane_test::OwnProgramChild& child, const std::string& role) const {
        child.UseProgramAt(Program());
        return child.StartKeepingOutput("DemoSceneDataProbe.RunsAsTold", {{kSceneDataProbe, role}});
    }

private:
    std::string folder_;
    bool linked_ = false;
};

bool ChildPassed(int status) { return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0; }

// Waits for a folder named ".demodata-..." to be made where `watch` (an inotify descriptor) looks,
// while `child` runs (bounded: a hang, never a measure). False when the child ended first.
bool AWorkingFolderIsMade(int watch, morvane_test::OwnProgramChild& child) {
    for (int rounds = 0; rounds < 600; ++rounds) {
        int status = 0;
        if (child.Ended(status)) return false;
        pollfd p{watch, POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0) continue;
        alignas(inotify_event) char buffer[4096];
        const ssize_t got = ::read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; got > 0 && at < got;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            if ((e->mask & IN_ISDIR) && e->len > 0 && std::string(e->name).rfind(".demodata-", 0) == 0) return true;
            at += ssize_t(sizeof(inotify_event) + e->len);
        }
    }
    return false;
}

// A writer ended in its work (a scene's process killed while it wrote the data) leaves its working
// folder in the data folder, empty or half filled: a census beside two such folders copies the
// data and holds every picture but those it withholds.
TEST(DemoSceneData, ACensusBesideTheWorkingFoldersOfEndedWritersCopiesTheData) {
    SceneProgramFolder program;
    ASSERT_TRUE(program.Linked()) << "no link to this program beside it";
    const std::string empty = program.GameFiles() + "/.demodata-Ab12Cd",
                      half = program.GameFiles() + "/.demodata-Ef34Gh";
    std::error_code ec;
    fs::create_directories(empty, ec);
    fs::create_directories(half, ec);
    ASSERT_FALSE(ec) << ec.message();
    std::ofstream(half + "/V2Data00.dda", std::ios::binary) << "the first bytes of a sprite set";
    morvane_test::OwnProgramChild census;
    ASSERT_TRUE(program.Start(census, "census"));
    const int status = census.Wait();
    EXPECT_TRUE(ChildPassed(status)) << "status " << status << "\n" << census.Output();
}

// Two censuses beside a writer: a scene writing the data holds the data's lock with its working
// folder made when the two censuses start, and its process ends there. Each census copies the data
// and holds every picture but those it withholds. The writer is held in its work by the list of the
// files it wrote, which it reads once its working folder is made: a named pipe there, with no
// writer until the test opens it.
TEST(DemoSceneData, TwoCensusesBesideAWriterEndedInItsWorkCopyTheData) {
    SceneProgramFolder program;
    ASSERT_TRUE(program.Linked()) << "no link to this program beside it";
    const std::string list = program.GameFiles() + "/" + demodata::kWrittenListFile;
    ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, program.GameFiles().c_str(), IN_CREATE), 0);
    morvane_test::OwnProgramChild writer;
    ASSERT_TRUE(program.Start(writer, "writer"));
    const bool held = AWorkingFolderIsMade(watch, writer);
    ::close(watch);
    ASSERT_TRUE(held) << "the writer made no working folder\n" << writer.Output();
    morvane_test::OwnProgramChild censuses[2];
    for (morvane_test::OwnProgramChild& census : censuses) ASSERT_TRUE(program.Start(census, "census"));
    writer.Kill();
    // The pipe open at both ends: a writer opening the list reads none and goes on.
    const int open = ::open(list.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(open, 0);
    for (morvane_test::OwnProgramChild& census : censuses) {
        const int status = census.Wait();
        EXPECT_TRUE(ChildPassed(status)) << "status " << status << "\n" << census.Output();
    }
    ::close(open);
}

}  // namespace
