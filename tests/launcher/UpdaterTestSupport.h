// The update runs' fixture: a release published from a set of files and served by our HTTP
// server on 127.0.0.1, a game folder and a state folder of their own, the test key, and the
// updater's and web client's log lines captured with the status state at each line.
#pragma once
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/GameFolderLock.h"
#include "launcher/Updater.h"
#include "launcher/WebClient.h"
#include "tests/OtherUser.h"
#include "tests/launcher/PatchTestSupport.h"
#include "tools/loopbackhttp/LoopbackHttpServer.h"
#include "tools/patchpublish/Publisher.h"

namespace updater_test {

struct LoggedLine {
    int state;  // the status state when the line was written
    std::string text;
    bool operator==(const LoggedLine&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const LoggedLine& line) {
    return out << "[" << line.state << "] " << line.text;
}

inline std::mutex& LinesMutex() {
    static std::mutex m;
    return m;
}
inline std::vector<LoggedLine>& CapturedLines() {
    static std::vector<LoggedLine> lines;
    return lines;
}
inline void CaptureLine(const char* text) {
    const int state = GetUpdateStatus().state;
    std::lock_guard<std::mutex> lock(LinesMutex());
    CapturedLines().push_back({state, text});
}

// How an update run of another OS user went, as its process reported it.
struct OtherUsersRun {
    int result = -1;
    std::string message;
    std::vector<std::string> lines;  // its "patch: " lines
    std::string answer;              // the whole report, or why there is none
};

// The other user's side of RunUpdateAs: arguments patch base, public key, game folder, state
// folder, creation mask (octal, "" for the inherited one); reports the result, the status message
// and the "patch: " lines, a line each.
// The overrides another user's work is handed as text: the patch base, the public key, the game
// folder and the state folder, its first four arguments.
inline UpdaterOverrides OverridesFromArguments(const std::vector<std::string>& arguments) {
    UpdaterOverrides o;
    o.hasPublicKey = true;
    o.patchBase = arguments.at(0);
    o.publicKeyHex = arguments.at(1);
    o.gameFolder = arguments.at(2);
    o.stateFolder = arguments.at(3);
    return o;
}

inline std::string OtherUsersUpdateRun(const std::vector<std::string>& arguments) {
    if (arguments.size() != 5) return "";
    if (!arguments[4].empty()) ::umask(static_cast<mode_t>(std::strtol(arguments[4].c_str(), nullptr, 8)));
    SetUpdaterOverridesForTesting(OverridesFromArguments(arguments));
    SetUpdateLogSink(&CaptureLine);
    SetWebLogSink(&CaptureLine);
    bool replaced = false;
    const int result = RunUpdate("Main", false, replaced);
    std::string report = std::to_string(result) + "\n" + GetUpdateStatus().message + "\n";
    std::lock_guard<std::mutex> lock(LinesMutex());
    for (const LoggedLine& line : CapturedLines())
        if (line.text.rfind("patch: ", 0) == 0) report += line.text + "\n";
    return report;
}
inline const bool kOtherUsersUpdateRunRegistered = test_users::RegisterWork("update run", OtherUsersUpdateRun);

// How a run went, read from the answer of an "update run" work (OtherUsersUpdateRun).
inline OtherUsersRun ReadOtherUsersRun(const std::string& answer) {
    OtherUsersRun run;
    run.answer = answer;
    std::vector<std::string> lines;
    for (size_t at = 0; at < run.answer.size();) {
        const size_t end = run.answer.find('\n', at);
        lines.push_back(run.answer.substr(at, end - at));
        at = end == std::string::npos ? run.answer.size() : end + 1;
    }
    if (lines.size() < 2 || lines[0].empty() || lines[0].find_first_not_of("-0123456789") != std::string::npos)
        return run;  // "(no answer)": the other user could not run
    run.result = std::stoi(lines[0]);
    run.message = lines[1];
    run.lines.assign(lines.begin() + 2, lines.end());
    return run;
}

// One update run of the server folder "Main" as `uid`, in a process of its own, with the patch
// server, key, game folder and state folder of `o` and the creation mask `mask` (octal; "" keeps
// the test's).
inline OtherUsersRun RunUpdateAs(uid_t uid, const UpdaterOverrides& o, const std::string& mask = "") {
    test_users::OtherUser user;
    const std::string answer =
        user.Run(uid, "update run", {o.patchBase, o.publicKeyHex, o.gameFolder, o.stateFolder, mask});
    user.Finish();
    return ReadOtherUsersRun(answer);
}

}  // namespace updater_test

class UpdaterFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        server.ServeFolder("/live/", release.Path());
        ResetUpdateStatusForTesting();
        ClearLines();
        SetUpdateLogSink(&updater_test::CaptureLine);
        SetWebLogSink(&updater_test::CaptureLine);
        files = {
            {"Game Files/v2data00.dda", std::string(70000, 'd')},
            {"Game Files/Sub/notes.txt", "hello"},
            {"Server Files/Main/map.dat", std::string(3000, 'm')},
        };
        std::filesystem::create_directories(game / "Game Files");
        SetUpdaterOverridesForTesting(Overrides());
    }

    void TearDown() override {
        // A run still going (a failed test) must end before its folders go.
        if (started) WaitForRun();
        SetUpdaterOverridesForTesting({});
        SetUpdateLogSink(nullptr);
        SetWebLogSink(nullptr);
        ResetUpdateStatusForTesting();
        server.Stop();
    }

    UpdaterOverrides Overrides() const {
        UpdaterOverrides o;
        o.hasPublicKey = true;
        o.publicKeyHex = patch_test::TestKeys().publicHex;
        o.patchBase = server.Base() + "live/";
        o.gameFolder = game.Path();
        o.stateFolder = stateFolder.Path();
        return o;
    }

    // A new program published, and a link a neighbour put where "Server Files/Main" belongs (into
    // `outside`): a run replaces the program and refuses that folder's entries.
    void PublishProgramBehindABlockedServerFolder(const patch_test::TempFolder& outside) {
        files["morvane"] = "new program";
        Publish();
        std::filesystem::create_directories(game / "Server Files");
        std::filesystem::create_directory_symlink(outside.Path(), game / "Server Files/Main");
        UpdaterOverrides o = Overrides();
        o.ownExePath = game / "morvane";
        SetUpdaterOverridesForTesting(o);
    }

    // Publishes `files` (version 1) with the given deletions (and the sweep when asked) into the served release folder.
    void Publish(const std::vector<std::string>& deletes = {}, uint64_t version = 1, bool sweep = false) {
        patch_test::TempFolder source;
        for (const auto& [path, content] : files) patch_test::Put(source / path, content);
        patch_publish::ReleaseOptions options;
        options.privateKeyHex = patch_test::TestKeys().privateHex;
        options.version = version;
        options.deletes = deletes;
        options.sweep = sweep;
        patch::List list;
        std::string error;
        ASSERT_TRUE(patch_publish::PublishRelease(source.Path(), release.Path(), options, list, error)) << error;
    }

    // The served list as a run keeps it in the game folder once installed: its signature line,
    // then its bytes as signed.
    std::string ServedListAsKept() const {
        std::string signature = patch_test::Get(release / "manifest.sig");
        while (!signature.empty() && (signature.back() == '\n' || signature.back() == '\r' || signature.back() == ' '))
            signature.pop_back();
        return signature + "\n" + patch_test::Get(release / "manifest.txt");
    }

    uint64_t TotalBytes() const {
        uint64_t total = 0;
        for (const auto& [path, content] : files) total += content.size();
        return total;
    }

    // StartUpdateCheck, remembered so that the end of the test waits for the run.
    void Start(const std::string& serverFolder) {
        started = true;
        StartUpdateCheck(serverFolder);
    }

    // Waits until no run is busy, its thread over too (bounded), and answers the status.
    static UpdateStatus WaitForRun() {
        for (int i = 0; i < 3000; ++i) {
            if (!IsUpdateBusy()) return GetUpdateStatus();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "the run did not end";
        return GetUpdateStatus();
    }

    static void ClearLines() {
        std::lock_guard<std::mutex> lock(updater_test::LinesMutex());
        updater_test::CapturedLines().clear();
    }
    static std::vector<updater_test::LoggedLine> Lines() {
        std::lock_guard<std::mutex> lock(updater_test::LinesMutex());
        return updater_test::CapturedLines();
    }
    static std::vector<updater_test::LoggedLine> PatchLines() {
        std::vector<updater_test::LoggedLine> out;
        for (const auto& line : Lines())
            if (line.text.rfind("patch: ", 0) == 0) out.push_back(line);
        return out;
    }

    // Everything under `folder`: files with their modes and contents, folders with their modes,
    // links with their targets (patch_test::FolderState).
    // The game folder's update lock, which the first run makes and no run removes, is left out.
    static std::map<std::string, std::string> Snapshot(const std::string& folder) {
        std::map<std::string, std::string> state = patch_test::FolderState(folder);
        state.erase(kGameFolderLockName);
        return state;
    }

    patch_test::TempFolder release, game, stateFolder;
    loopback_http::Server server;
    std::map<std::string, std::string> files;
    bool started = false;
};
