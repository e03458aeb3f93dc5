// Update runs that a hostile server or a slow line would otherwise steer: the version installed in a
// shared game folder kept with the folder (a user without a state of its own installs nothing
// older), and a file body cut off at the end of a run that the next run goes on with.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "launcher/PatchApply.h"
#include "launcher/PatchCrypto.h"
#include "launcher/PatchFloor.h"
#include "launcher/PatchResume.h"
#include "launcher/Updater.h"
#include "launcher/WebClient.h"
#include "tests/launcher/PatchTestSupport.h"
#include "platform/TraceLog.h"
#include "tests/OtherUser.h"
#include "tests/launcher/UpdaterTestSupport.h"

namespace {

using patch_test::Exists;
using patch_test::Get;
using patch_test::Put;

bool HasLine(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// Every folder below `folder` (and it) open to every user, as a shared game folder is.
void OpenToEveryone(const std::string& folder) {
    ::chmod(folder.c_str(), 0777);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_directory() && !entry.is_symlink()) ::chmod(entry.path().c_str(), 0777);
}

// A user who has never updated the shared folder (no state of its own) takes the version of the list
// installed there as the lowest it installs: a server that offers an older signed release cannot
// roll the folder back through that user.
TEST_F(UpdaterFixture, AUserWithoutAStateInstallsNothingOlderThanTheFolderHolds) {
    if (!test_users::CanSwitchUser()) GTEST_SKIP() << "needs root to run as a second user";
    files["Game Files/v2data00.dda"] = "release 3";
    Publish({}, 3);
    // A folder shared by every user from the start: the update lock the first run makes is open to
    // every user who may write the folder.
    OpenToEveryone(game.Path());
    bool replaced = false;
    ASSERT_EQ(RunUpdate("Main", false, replaced), kUpdateUpToDate);
    // The list as signed, in the folder, readable by every user.
    EXPECT_EQ(patch_test::FolderState(game.Path()).at(patch::kInstalledListName), "file 0644 " + ServedListAsKept());

    // An older release, signed all the same, that would delete a file of release 3.
    files.erase("Game Files/Sub/notes.txt");
    files["Game Files/v2data00.dda"] = "release 1";
    Publish({"Game Files/Sub/notes.txt"}, 1);
    OpenToEveryone(game.Path());
    patch_test::TempFolder neighbourState;
    ::chmod(neighbourState.Path().c_str(), 0777);
    const auto before = Snapshot(game.Path());
    UpdaterOverrides neighbours = Overrides();
    neighbours.stateFolder = neighbourState.Path();
    const updater_test::OtherUsersRun run = updater_test::RunUpdateAs(test_users::kNeighbour, neighbours);
    EXPECT_EQ(run.result, kUpdateFailed);
    EXPECT_EQ(run.message, "the file list is older than the one already installed: nothing was changed");
    EXPECT_TRUE(
        HasLine(run.lines, "patch: the game folder holds version 3 (its installed list): no older list is installed"))
        << ::testing::PrintToString(run.lines);
    EXPECT_EQ(Snapshot(game.Path()), before);
    EXPECT_EQ(Get(game / "Game Files/v2data00.dda"), "release 3");
    EXPECT_TRUE(Exists(game / "Game Files/Sub/notes.txt"));
}

// The neighbour writes the text arguments[1] as the file arguments[0], its own file in place of
// whatever stood there.
std::string WriteTheState(const std::vector<std::string>& arguments) {
    ::unlink(arguments.at(0).c_str());
    Put(arguments.at(0), arguments.at(1));
    return "written";
}
const bool kWriteTheStateRegistered = test_users::RegisterWork("write the state", WriteTheState);

// What stands at the installed list's name but cannot be taken is ignored (and said so): a user
// without a state installs the release offered, and keeps its list there in place of the other.
TEST_F(UpdaterFixture, AStoredListThatDoesNotVerifyIsIgnored) {
    Publish({}, 1);
    // A release 9 text, as a neighbour would make it.
    patch::List high;
    high.version = 9;
    const std::string highText = patch::WriteList(high);
    std::string otherPrivate, otherPublic, foreignSignature, ownSignature;
    ASSERT_TRUE(patch::GenerateKeys(otherPrivate, otherPublic));
    ASSERT_TRUE(patch::SignList(otherPrivate, highText, foreignSignature));
    ASSERT_TRUE(patch::SignList(patch_test::TestKeys().privateHex, highText, ownSignature));
    patch_test::TempFolder elsewhere;
    Put(elsewhere / "real.txt", ownSignature + "\n" + highText);

    const std::string stored = patch::InstalledListPath(game.Path());
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string why;
    };
    const std::vector<Case> cases = {
        {"signed with another key", [&] { Put(stored, foreignSignature + "\n" + highText); },
         "its signature does not verify under this build's key"},
        {"unsigned", [&] { Put(stored, "\n" + highText); }, "its signature does not verify under this build's key"},
        {"without a signature line", [&] { Put(stored, std::string(5000, 'a')); }, "it holds no signature line"},
        {"a symbolic link to a true list", [&] { std::filesystem::create_symlink(elsewhere / "real.txt", stored); },
         "it is not a regular file (or is a symbolic link)"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(stored.c_str(), 0644), 0); },
         "it is not a regular file (or is a symbolic link)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(stored);
        std::filesystem::remove_all(game / "Game Files");
        c.make();
        patch_test::TempFolder freshState;
        UpdaterOverrides o = Overrides();
        o.stateFolder = freshState.Path();
        SetUpdaterOverridesForTesting(o);
        ClearLines();
        bool replaced = false;
        EXPECT_EQ(RunUpdate("Main", false, replaced), kUpdateUpToDate) << ::testing::PrintToString(PatchLines());
        ASSERT_FALSE(PatchLines().empty());
        EXPECT_EQ(PatchLines().front().text, "patch: the installed list kept in the game folder is ignored: " + c.why);
        for (const auto& [path, content] : files) EXPECT_EQ(Get(game / path), content) << path;
        EXPECT_EQ(patch_test::FolderState(game.Path()).at(patch::kInstalledListName),
                  "file 0644 " + ServedListAsKept());
        EXPECT_EQ(Get(elsewhere / "real.txt"), ownSignature + "\n" + highText) << "a link is never followed";
    }
    SetUpdaterOverridesForTesting(Overrides());
}

// A release that sweeps unnamed files never sweeps the folder's floor, nor the running program's
// trace log beside it (it holds the run's own plan and removal lines).
TEST_F(UpdaterFixture, TheSweepKeepsTheInstalledListAndTheTraceLog) {
    Publish({}, 1, true);
    bool replaced = false;
    ASSERT_EQ(RunUpdate("Main", false, replaced), kUpdateUpToDate);
    ASSERT_TRUE(Exists(patch::InstalledListPath(game.Path())));
    Put(game / "unnamed.txt", "swept");
    Put(game / qyx::platform::kTraceFileName, "the run's lines\n");
    ClearLines();
    EXPECT_EQ(RunUpdate("Main", false, replaced), kUpdateUpToDate);
    EXPECT_FALSE(Exists(game / "unnamed.txt"));
    EXPECT_EQ(Get(patch::InstalledListPath(game.Path())), ServedListAsKept());
    EXPECT_EQ(Get(game / qyx::platform::kTraceFileName), "the run's lines\n");
}

// The installed state vouches for the files' hashes only when this user wrote it. A neighbour who
// may write the state's folder swaps an installed file for bytes of the same size and puts a state
// of their own in place of the user's, saying the swapped file is the listed one; or the state file
// is one other users may write. Either is ignored (and said so, the file's own fault first): the
// swapped file is read again and the listed one fetched.
TEST_F(UpdaterFixture, AStateThisUserDidNotWriteVouchesForNothing) {
    if (!test_users::CanSwitchUser()) GTEST_SKIP() << "needs root to run as a second user";
    Publish();
    bool replaced = false;
    ASSERT_EQ(RunUpdate("Main", false, replaced), kUpdateUpToDate);
    const std::string target = "Server Files/Main/map.dat";
    const std::string statePath = GetStateFilePath();
    OpenToEveryone(stateFolder.Path());
    struct Case {
        const char* what;
        bool neighbourWrites;
        std::string ignored;
    };
    const std::vector<Case> cases = {
        {"the neighbour's state", true,
         "it belongs to uid " + std::to_string(test_users::kNeighbour) + ", not to this user"},
        {"a state other users may write", false, "other users may write it (mode 0666)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(game / target, std::string(files.at(target).size(), 'x'));
        patch::State forged;
        forged.version = 1;
        patch::CachedHash hash;
        const int fd = ::open((game / target).c_str(), O_RDONLY | O_CLOEXEC);
        patch::FileStamp stamp;
        ASSERT_TRUE(patch::GetOpenFileStamp(fd, stamp));
        ::close(fd);
        hash.size = stamp.size;
        hash.mtime = stamp.mtime;
        hash.ctime = stamp.ctime;
        hash.inode = stamp.inode;
        hash.device = stamp.device;
        hash.sha256 = patch::Sha256Text(files.at(target));
        forged.entries.emplace_back("server files/main/map.dat", hash);
        const std::string text = patch::WriteStateText(forged);
        if (c.neighbourWrites) {
            test_users::OtherUser neighbour;
            ASSERT_EQ(neighbour.Run(test_users::kNeighbour, "write the state", {statePath, text}), "written");
        } else {
            Put(statePath, text);
            ASSERT_EQ(::chmod(statePath.c_str(), 0666), 0);
        }
        ClearLines();
        EXPECT_EQ(RunUpdate("Main", false, replaced), kUpdateUpToDate);
        EXPECT_EQ(Get(game / target), files.at(target));
        std::vector<std::string> texts;
        for (const auto& line : PatchLines()) texts.push_back(line.text);
        EXPECT_TRUE(HasLine(texts, "patch: the update state " + statePath + " is ignored: " + c.ignored))
            << ::testing::PrintToString(texts);
    }
}

// Bytes that gzip hardly shrinks, so that a body is large enough to be cut in the middle.
std::string Noise(size_t size) {
    std::string out(size, '\0');
    uint64_t x = 0x9E3779B97F4A7C15ULL;
    for (char& c : out) {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        c = static_cast<char>(x >> 56);
    }
    return out;
}

// The requests for `target` since the `since`th request, by their Range header.
std::vector<std::string> RangesAsked(const loopback_http::Server& server, const std::string& target, size_t since) {
    const std::vector<std::string> targets = server.Targets(), ranges = server.Ranges();
    std::vector<std::string> out;
    for (size_t i = since; i < targets.size() && i < ranges.size(); ++i)
        if (targets[i] == target) out.push_back(ranges[i]);
    return out;
}

class ResumeFixture : public UpdaterFixture {
protected:
    void SetUp() override {
        UpdaterFixture::SetUp();
        files = {{"Game Files/big.dda", Noise(200000)}};
        Publish();
        entry = {patch::Sha256Text(files.at("Game Files/big.dda")), 200000, "Game Files/big.dda"};
        target = "/live/files/" + entry.sha256 + ".gz";
        body = Get(release.Path() + target.substr(5));
        ASSERT_GT(body.size(), 150000u);
    }
    void TearDown() override {
        SetUpdateRunBudget(0);
        SetUpdateDownloadOverrun(0);
        UpdaterFixture::TearDown();
    }
    patch::FileEntry entry;
    std::string target, body;
};

// A server that trickles a body holds a run no longer than its budget and the overrun; the bytes
// received by then are kept in the user's folder, and the next run asks only for the rest.
TEST_F(ResumeFixture, ABodyCutAtTheEndOfARunGoesOnInTheNextRun) {
    loopback_http::Response trickle;
    trickle.body = body;
    trickle.pieces = 100;  // 10 s for the body, never a stall
    trickle.pauseBetweenPiecesMs = 100;
    trickle.ranges = true;
    server.Route(target, trickle);
    SetUpdateRunBudget(1000);
    SetUpdateDownloadOverrun(1000);
    const auto start = std::chrono::steady_clock::now();
    bool replaced = false;
    EXPECT_EQ(RunUpdate("Main", false, replaced), kUpdateFailed);
    // Far from both: the body trickles for 10 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
    EXPECT_TRUE(GetUpdateStatus().timedOut);
    EXPECT_EQ(PatchLines().back().text,
              "patch: update stopped: the update took longer than 1.0 seconds and was stopped (download failed: "
              "Game Files/big.dda)");
    EXPECT_FALSE(Exists(game / "Game Files/big.dda"));
    const std::string partial = GetPartialDownloadPath(entry);
    EXPECT_EQ(partial.rfind(stateFolder.Path() + "/partial-", 0), 0u) << partial;
    const std::string kept = Get(partial);
    ASSERT_GT(kept.size(), 0u);
    ASSERT_LT(kept.size(), body.size());
    EXPECT_EQ(kept, body.substr(0, kept.size()));

    // The next run, on a line that is fast again.
    loopback_http::Response fast;
    fast.body = body;
    fast.ranges = true;
    server.Route(target, fast);
    const size_t since = server.Targets().size();
    ClearLines();
    EXPECT_EQ(RunUpdate("Main", false, replaced), kUpdateUpToDate) << ::testing::PrintToString(Lines());
    EXPECT_EQ(Get(game / "Game Files/big.dda"), files.at("Game Files/big.dda"));
    EXPECT_EQ(RangesAsked(server, target, since),
              std::vector<std::string>{"bytes=" + std::to_string(kept.size()) + "-"});
    const auto lines = Lines();
    EXPECT_NE(
        std::find(lines.begin(), lines.end(),
                  updater_test::LoggedLine{kUpdateApplying, "http: " + server.Base() + target.substr(1) +
                                                                " from byte " + std::to_string(kept.size()) + " ok, " +
                                                                std::to_string(body.size() - kept.size()) + " bytes"}),
        lines.end())
        << ::testing::PrintToString(lines);
    EXPECT_FALSE(Exists(partial)) << "nothing is kept once the file is installed";
}

// A plan stopped at the run's deadline never reached some entries: their kept bodies stay for the
// next run, which goes on from them. (Here the list's signature comes slowly enough that the
// planning starts past the budget, inside the overrun.)
TEST_F(ResumeFixture, APlanStoppedAtItsDeadlineKeepsTheBodiesOfEntriesItNeverReached) {
    const std::string partial = GetPartialDownloadPath(entry);
    const std::string kept = body.substr(0, body.size() / 2);
    Put(partial, kept);
    loopback_http::Response slowSignature;
    slowSignature.body = Get(release / "manifest.sig");
    slowSignature.pieces = 15;  // 1.5 s, never a stall
    slowSignature.pauseBetweenPiecesMs = 100;
    server.Route("/live/manifest.sig", slowSignature);
    SetUpdateRunBudget(1000);
    SetUpdateDownloadOverrun(3000);
    bool replaced = false;
    EXPECT_EQ(RunUpdate("Main", false, replaced), kUpdateFailed);
    EXPECT_TRUE(GetUpdateStatus().timedOut);
    EXPECT_EQ(PatchLines().back().text,
              "patch: update stopped: the update took longer than 1.0 seconds and was stopped (while planning)");
    EXPECT_TRUE(Get(partial) == kept) << "the kept body of an entry the plan never reached went";
}

// Kept bytes are never trusted: a server that does not send their rest, or kept bytes that do not
// lead to the listed file, make the body come whole again, and the file is verified as always.
TEST_F(ResumeFixture, KeptBytesThatTheServerDoesNotContinueAreFetchedAgain) {
    const size_t half = body.size() / 2;
    std::string flipped = body.substr(0, half);
    for (size_t i = 20; i < flipped.size(); i += 97) flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    const std::string ask = "bytes=" + std::to_string(half) + "-";
    loopback_http::Response honest, ignoring, wrongPart;
    honest.body = ignoring.body = wrongPart.body = body;
    honest.ranges = wrongPart.ranges = true;
    wrongPart.contentRange = "bytes " + std::to_string(half + 10) + "-" + std::to_string(body.size() - 1) + "/" +
                             std::to_string(body.size());
    struct Case {
        const char* what;
        std::string kept;
        loopback_http::Response answer;
        std::vector<std::string> asked;
    };
    const std::vector<Case> cases = {
        {"a server that ignores ranges", body.substr(0, half), ignoring, {ask}},
        {"a part other than the one asked for", body.substr(0, half), wrongPart, {ask, ""}},
        {"kept bytes that are not the body's", flipped, honest, {ask, ""}},
        {"kept bytes past the body's end",
         body + std::string(100, 'x'),
         honest,
         {"bytes=" + std::to_string(body.size() + 100) + "-", ""}},
        {"more kept bytes than a body of the entry may hold",
         std::string(patch::MaxCompressedBytes(entry.size) + 1, 'x'),
         honest,
         {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(game / "Game Files/big.dda");
        Put(GetPartialDownloadPath(entry), c.kept);
        server.Route(target, c.answer);
        const size_t since = server.Targets().size();
        bool replaced = false;
        EXPECT_EQ(RunUpdate("Main", false, replaced), kUpdateUpToDate) << ::testing::PrintToString(PatchLines());
        EXPECT_EQ(Get(game / "Game Files/big.dda"), files.at("Game Files/big.dda"));
        EXPECT_EQ(RangesAsked(server, target, since), c.asked);
        EXPECT_FALSE(Exists(GetPartialDownloadPath(entry)));
        ClearLines();
    }
}

// The kept bodies of entries that the list no longer needs go. Those of another game folder or
// patch address stay for that folder's next run, until none has come for a week (a folder moved
// or removed, an address no longer used).
TEST_F(ResumeFixture, KeptBodiesNoListNeedsGo) {
    patch::FileEntry gone = entry;
    gone.sha256 = patch::Sha256Text("an older release's file");
    Put(GetPartialDownloadPath(gone), "old bytes");
    patch_test::TempFolder otherGame;
    // The kept body of an entry `name` for another game folder or patch address, last written
    // `age` ago.
    const auto keptElsewhere = [&](const std::string& name, bool otherFolder, std::chrono::hours age) {
        patch::FileEntry other = entry;
        other.sha256 = patch::Sha256Text(name);
        UpdaterOverrides o = Overrides();
        if (otherFolder)
            o.gameFolder = otherGame.Path();
        else
            o.patchBase = server.Base() + "earlier/";
        SetUpdaterOverridesForTesting(o);
        const std::string path = GetPartialDownloadPath(other);
        SetUpdaterOverridesForTesting(Overrides());
        Put(path, "another folder's bytes");
        const auto when = std::chrono::system_clock::now() - age;
        const timespec times[2] = {{std::chrono::system_clock::to_time_t(when), 0},
                                   {std::chrono::system_clock::to_time_t(when), 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        return path;
    };
    struct Case {
        const char* what;
        std::string path;
        bool stays;
    };
    const std::vector<Case> cases = {
        {"another folder's, written a day ago", keptElsewhere("a", true, std::chrono::hours(24)), true},
        {"another folder's, written eight days ago", keptElsewhere("b", true, std::chrono::hours(8 * 24)), false},
        {"an earlier address's, written eight days ago", keptElsewhere("c", false, std::chrono::hours(8 * 24)), false},
    };
    bool replaced = false;
    EXPECT_EQ(RunUpdate("Main", false, replaced), kUpdateUpToDate);
    EXPECT_FALSE(Exists(GetPartialDownloadPath(gone)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Exists(c.path), c.stays);
    }
}

}  // namespace
