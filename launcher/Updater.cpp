#include "launcher/Updater.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

#include "core/GameFolderLock.h"
#include "core/UserSettings.h"
#include "launcher/BuildValues.h"
#include "launcher/PatchClock.h"
#include "launcher/PatchCrypto.h"
#include "launcher/PatchFiles.h"
#include "launcher/PatchFloor.h"
#include "launcher/PatchKey.h"
#include "launcher/PatchPlan.h"
#include "launcher/WebClient.h"
#include "platform/CodePage.h"
#include "platform/ControlEscape.h"
#include "platform/ThreadName.h"
#include "platform/TraceLog.h"

extern char** environ;

namespace {

constexpr const char* kWriteTestFile = "qyx-write-test.XXXXXX";
constexpr const char* kStateFolder = UserSettings::kUpdateStateFolder;

// The status and its lock. The lock records the longest time it was held (the pollers run on the
// launcher's frame and the first-start window: a long hold would show there).
class StatusLock {
public:
    void lock() {
        mutex_.lock();
        since_ = std::chrono::steady_clock::now();
    }
    void unlock() {
        const auto held = std::chrono::steady_clock::now() - since_;
        const uint64_t ns = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(held).count());
        if (ns > longest_.load(std::memory_order_relaxed)) longest_.store(ns, std::memory_order_relaxed);
        mutex_.unlock();
    }
    uint64_t Longest() const { return longest_.load(); }
    void Reset() { longest_.store(0); }

private:
    std::mutex mutex_;
    std::chrono::steady_clock::time_point since_;
    std::atomic<uint64_t> longest_{0};
};

StatusLock g_statusLock;
UpdateStatus g_status;
// The update threads at work (a run, a job, the administrator copy), under the status lock. A run
// that fails early puts its end into the status before its thread is over, and writes it again at
// the thread's end: the update stays busy until then, so that no next run starts whose status that
// write would overwrite.
int g_updateThreads = 0;

bool BusyLocked() {
    return g_updateThreads > 0 || g_status.state == kUpdateChecking || g_status.state == kUpdateApplying ||
           g_status.state == kUpdateAdminRunning;
}

// The end of an update thread, after its last write into the status.
void UpdateThreadEnded() {
    std::lock_guard<StatusLock> lock(g_statusLock);
    --g_updateThreads;
}

// The status's message is a text the launcher draws and shows in its boxes, in the game's code
// page; it is made of the system's names (paths, users, the server folder), which are UTF-8.
std::string UpdateStatusText(const std::string& systemText) { return qyx::platform::Utf8ToCp1252(systemText); }

std::atomic<UpdateLogSink> g_updateLogSink{nullptr};

std::mutex g_updaterOverridesMutex;
UpdaterOverrides g_updaterOverrides;

UpdaterOverrides CurrentUpdaterOverrides() {
    std::lock_guard<std::mutex> lock(g_updaterOverridesMutex);
    return g_updaterOverrides;
}

std::string PublicKeyHex() {
    const UpdaterOverrides o = CurrentUpdaterOverrides();
    return o.hasPublicKey ? o.publicKeyHex : std::string(BuiltInPatchPublicKey());
}

using RunClock = std::chrono::steady_clock;

std::atomic<int> g_runBudgetMs{kUpdateRunBudgetMs};
std::atomic<int> g_downloadOverrunMs{kUpdateDownloadOverrunMs};
std::atomic<int> g_lockWaitMs{kGameFolderLockWaitMs};

// Milliseconds left until `deadline`, 0 when it has passed.
int MillisecondsLeft(RunClock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - patch::RunNow()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, INT_MAX));
}

// The deadline of a request that starts now: its own, but no later than the overrun past the
// run's deadline.
int DownloadDeadlineMs(RunClock::time_point deadline) {
    const long long cut = static_cast<long long>(MillisecondsLeft(deadline)) + UpdateDownloadOverrun();
    return static_cast<int>(std::min<long long>(RequestDeadline(), cut));
}

// The run's downloads: none starts after the run's deadline, while one under way then goes on as
// long as it keeps moving (the stall time-out, the floor rate and the request's own deadline still
// end it), up to the overrun past the run's deadline. A file body cut off there is kept (see
// MakeRangeFetcher) and the next run goes on from there.
patch::Fetcher MakeFetcher(RunClock::time_point deadline) {
    patch::Fetcher fetcher = CurrentUpdaterOverrides().fetcher;
    return [fetcher, deadline](const std::string& address, const patch::ByteSink& sink) {
        if (MillisecondsLeft(deadline) == 0) return false;
        if (fetcher) return fetcher(address, sink);
        return HttpGet(address, sink, kPatchDownloadTimeoutMs, DownloadDeadlineMs(deadline));
    };
}

// The file bodies' downloads, as MakeFetcher's, from a byte on: the rest of a body an earlier run
// kept asked for with a range request.
patch::RangeFetcher MakeRangeFetcher(RunClock::time_point deadline) {
    if (CurrentUpdaterOverrides().fetcher) return patch::WholeBodies(MakeFetcher(deadline));
    return [deadline](const std::string& address, uint64_t from, const patch::BodyStart& start,
                      const patch::ByteSink& sink) {
        if (MillisecondsLeft(deadline) == 0) return false;
        return HttpGetFrom(address, from, start, sink, kPatchDownloadTimeoutMs, DownloadDeadlineMs(deadline));
    };
}

// "30 minutes", or seconds for a budget that is no whole number of minutes.
std::string FormatBudget(int ms) {
    char text[48];
    if (ms >= 60000 && ms % 60000 == 0)
        std::snprintf(text, sizeof text, "%d minute%s", ms / 60000, ms == 60000 ? "" : "s");
    else
        std::snprintf(text, sizeof text, "%.1f seconds", ms / 1000.0);
    return text;
}

// The update lock, held while the object lives.
class UpdateLock {
public:
    UpdateLock() = default;
    ~UpdateLock() {
        if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
    }
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;

    // Takes the lock of `path`, waiting until `deadline` while another run holds it. False with
    // the reason in `error` when the lock file cannot be opened or the deadline passed.
    bool Take(const std::string& path, RunClock::time_point deadline, std::string& error) {
        patch::CreateFolders(patch::ParentFolder(path));
        // Never through a link: the lock file is ours alone.
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            error = "cannot open the update lock " + path;
            return false;
        }
        bool told = false;
        for (;;) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
            if (errno != EWOULDBLOCK && errno != EINTR) {
                error = "cannot lock " + path;
                return false;
            }
            if (!told) {
                UpdateLog("waiting for another update of this game folder to end");
                told = true;
            }
            const int left = MillisecondsLeft(deadline);
            if (left == 0) {
                error = "another update of this game folder is still running";
                return false;
            }
            patch::CurrentRunClocks().Pause(std::chrono::milliseconds(std::min(left, 100)));
        }
    }

private:
    int fd_ = -1;
};

constexpr std::string_view kDeletedMark = " (deleted)";

// The program's path as the system tells it. Once an update has renamed a new program over the
// running one, the system names the old file "<path> (deleted)": the mark is taken off, since the
// path itself now holds the new program.
std::string ReadOwnProgramLink() {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    std::string text(path, static_cast<size_t>(n));
    if (text.size() > kDeletedMark.size() &&
        text.compare(text.size() - kDeletedMark.size(), kDeletedMark.size(), kDeletedMark) == 0) {
        std::string stripped = text.substr(0, text.size() - kDeletedMark.size());
        struct stat st;
        // Only when something stands at the stripped path: a real name may end in the mark too.
        if (::stat(stripped.c_str(), &st) == 0) return stripped;
    }
    return text;
}

// Read when the program starts, before any update can replace it.
const std::string g_startProgramPath = ReadOwnProgramLink();

std::string Decimal(uint64_t value) { return std::to_string(value); }

// Runs `body` on an update thread: an exception it lets out ends the run as failed (and logged)
// instead of the whole program, unless the program was replaced by then (`replaced`), which asks
// for the restart all the same.
void RunCaught(const std::function<void()>& body, const bool& replaced) {
    std::string what;
    try {
        body();
        return;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "an unknown error";
    }
    const std::string error = "the update stopped: " + what;
    UpdateLog(error);
    std::lock_guard<StatusLock> lock(g_statusLock);
    g_status.state = replaced ? kUpdateRestartNeeded : kUpdateFailed;
    g_status.message = UpdateStatusText(error);
}

void UpdateThreadBody(const std::string& folder, RunClock::time_point waitFrom = {}) {
    bool replaced = false;
    RunCaught(
        [&] {
            const int result = RunUpdate(folder, false, replaced, waitFrom);
            std::lock_guard<StatusLock> lock(g_statusLock);
            g_status.state = result;
        },
        replaced);
}

}  // namespace

void SetUpdaterOverridesForTesting(UpdaterOverrides overrides) {
    std::lock_guard<std::mutex> lock(g_updaterOverridesMutex);
    g_updaterOverrides = std::move(overrides);
}

void ResetUpdateStatusForTesting() {
    std::lock_guard<StatusLock> lock(g_statusLock);
    g_status = UpdateStatus{};
}

uint64_t LongestStatusLockHoldNs() { return g_statusLock.Longest(); }
void ResetStatusLockHold() { g_statusLock.Reset(); }

UpdateStatus GetUpdateStatus() {
    std::lock_guard<StatusLock> lock(g_statusLock);
    return g_status;
}

void SetUpdateStatus(int state, const std::string& message) {
    std::lock_guard<StatusLock> lock(g_statusLock);
    g_status.state = state;
    g_status.message = UpdateStatusText(message);
}

bool IsUpdateBusy() {
    std::lock_guard<StatusLock> lock(g_statusLock);
    return BusyLocked();
}

bool IsPatcherConfigured() { return !PublicKeyHex().empty(); }

void StartUpdateCheck(const std::string& serverFolder, std::chrono::steady_clock::time_point waitFrom) {
    {
        std::lock_guard<StatusLock> lock(g_statusLock);
        if (BusyLocked()) return;
        g_status = UpdateStatus{};
        g_status.state = kUpdateChecking;
        g_status.folder = serverFolder;
        ++g_updateThreads;
    }
    try {
        std::thread([serverFolder, waitFrom] {
            qyx::platform::NameThisThread("update-check");
            UpdateThreadBody(serverFolder, waitFrom);
            UpdateThreadEnded();
        }).detach();
    } catch (const std::system_error&) {
        UpdateThreadEnded();
        UpdateLog("update thread not started");
        SetUpdateStatus(kUpdateFailed, "could not start the update");
    }
}

bool StartUpdateJob(std::function<void()> job) {
    UpdateStatus before;
    {
        std::lock_guard<StatusLock> lock(g_statusLock);
        if (BusyLocked()) return false;
        before = g_status;
        g_status.state = kUpdateApplying;
        g_status.message.clear();
        g_status.fileIndex = g_status.fileCount = g_status.bytesDone = g_status.bytesTotal = 0;
        ++g_updateThreads;
    }
    auto restore = [before] {
        std::lock_guard<StatusLock> lock(g_statusLock);
        g_status = before;
        --g_updateThreads;
    };
    try {
        std::thread([job = std::move(job), restore] {
            qyx::platform::NameThisThread("update-check");
            try {
                job();
            } catch (const std::exception& e) {
                UpdateLog(std::string("update job stopped: ") + e.what());
            } catch (...) {
                UpdateLog("update job stopped");
            }
            restore();
        }).detach();
    } catch (const std::system_error&) {
        UpdateLog("update thread not started");
        restore();
        return false;
    }
    return true;
}

void OnPatchProgress(const patch::Progress& progress) {
    std::lock_guard<StatusLock> lock(g_statusLock);
    g_status.fileIndex = progress.fileIndex;
    g_status.fileCount = progress.fileCount;
    g_status.bytesDone = progress.bytesDone;
    g_status.bytesTotal = progress.bytesTotal;
}

void SetUpdateLogSink(UpdateLogSink sink) { g_updateLogSink.store(sink); }

void UpdateLog(const std::string& text) {
    // Names from the disk or the list may hold any byte: one line stays one line.
    if (UpdateLogSink sink = g_updateLogSink.load())
        sink(("patch: " + qyx::platform::EscapeControlCharacters(text)).c_str());
}

std::string FormatMegabytes(uint64_t bytes) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1048576.0);
    return text;
}

std::string GetPatchBaseUrl() {
    std::string base = CurrentUpdaterOverrides().patchBase;
    if (base.empty()) {
        base = UserSettings::Instance().GetPatchUrl();
        if (base.compare(0, 8, "https://") != 0 || base.size() < 8) base = MORVANE_PATCH_BASE_URL;
    }
    if (base.empty() || base.back() != '/') base.push_back('/');
    return base;
}

namespace {

// The game folder as the system resolves it: two spellings of one folder (a link included) give
// the same text, and so the same state file and update lock.
std::string ResolvedGameFolder() {
    const std::string folder = GetGameFolder();
    std::string key = folder;
    if (char* resolved = ::realpath(folder.c_str(), nullptr)) {
        key = resolved;
        std::free(resolved);
    }
    return key;
}

}  // namespace

std::string GetStateFilePath() {
    std::string folder = CurrentUpdaterOverrides().stateFolder;
    if (folder.empty()) folder = UserSettings::Instance().GetUserFilePath(kStateFolder);
    if (folder.empty() || folder.back() != '/') folder.push_back('/');
    // One per game folder and patch server: the state of one folder is no other folder's.
    return folder + "state-" + patch::Sha256Text(ResolvedGameFolder() + "\n" + GetPatchBaseUrl()).substr(0, 12) +
           ".txt";
}

void SetUpdateRunBudget(int budgetMs) { g_runBudgetMs.store(budgetMs > 0 ? budgetMs : kUpdateRunBudgetMs); }

int UpdateRunBudget() { return g_runBudgetMs.load(); }

void SetUpdateDownloadOverrun(int overrunMs) {
    g_downloadOverrunMs.store(overrunMs > 0 ? overrunMs : kUpdateDownloadOverrunMs);
}

int UpdateDownloadOverrun() { return g_downloadOverrunMs.load(); }

void SetUpdateLockWait(int waitMs) { g_lockWaitMs.store(waitMs > 0 ? waitMs : kGameFolderLockWaitMs); }

int UpdateLockWait() { return g_lockWaitMs.load(); }

namespace {

// Where the bodies of this game folder and patch server are kept while they download.
patch::ResumeOptions ResumeOptionsFor(RunClock::time_point deadline) {
    patch::ResumeOptions options;
    const std::string state = GetStateFilePath();
    options.folder = state.substr(0, state.rfind('/') + 1);
    options.key = ResolvedGameFolder() + "\n" + GetPatchBaseUrl();
    options.fetcher = MakeRangeFetcher(deadline);
    return options;
}

}  // namespace

std::string GetPartialDownloadPath(const patch::FileEntry& entry) {
    return patch::PartialDownloadPath(ResumeOptionsFor(patch::RunNow()), entry);
}

std::string GetUpdateLockPath() {
    const std::string state = GetStateFilePath();
    // Named after the game folder as the system resolves it: two spellings of one folder share it.
    return state.substr(0, state.rfind('/') + 1) + "update-" + patch::Sha256Text(ResolvedGameFolder()).substr(0, 12) +
           ".lock";
}

std::string GetGameFolder() {
    const std::string folder = CurrentUpdaterOverrides().gameFolder;
    return folder.empty() ? UserSettings::Instance().GetInstallFolder() : folder;
}

std::string GetOwnExePath() {
    if (std::string path = CurrentUpdaterOverrides().ownExePath; !path.empty()) return path;
    return g_startProgramPath.empty() ? ReadOwnProgramLink() : g_startProgramPath;
}

std::string GetOwnPathInGameFolder(const std::string& path) {
    auto slashes = [](std::string text) {
        for (char& c : text)
            if (c == '\\') c = '/';
        return text;
    };
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    std::string folder = slashes(GetGameFolder());
    const std::string full = slashes(path);
    if (!folder.empty() && folder.back() != '/') folder.push_back('/');
    if (full.size() < folder.size()) return "";
    for (size_t i = 0; i < folder.size(); ++i)
        if (lower(full[i]) != lower(folder[i])) return "";
    return full.substr(folder.size());
}

bool CanWriteGameFolder(const std::string& folder) {
    if (const auto canWrite = CurrentUpdaterOverrides().canWrite) return canWrite(folder);
    // A name of this test's own (made exclusively, never through a link): another user's test in
    // the same folder, or a test file left by a cut-off run, never stands in its way.
    std::string path = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + kWriteTestFile;
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(path.c_str());
    return true;
}

namespace {

// The name of the user `uid`, or its number.
std::string UserName(uid_t uid) {
    struct passwd entry, *found = nullptr;
    char buffer[1024];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name) return found->pw_name;
    return "uid " + std::to_string(uid);
}

std::string GroupName(gid_t gid) {
    struct group entry, *found = nullptr;
    char buffer[4096];
    if (::getgrgid_r(gid, &entry, buffer, sizeof buffer, &found) == 0 && found && found->gr_name) return found->gr_name;
    return "gid " + std::to_string(gid);
}

// Who may write the game folder, and the command that runs the update alone as its owner, every
// part of it quoted for the shell: the server folder's name comes from server-folders.ini, which
// other local users may write, and the owner is asked to paste the command. There is no elevation
// here: a copy of this program would run with this user's rights. One line whatever the names
// hold: a name with a control character gets no command (one that shows it escaped would pass
// another name), and is shown escaped. `command` takes the command alone ("" when there is none).
std::string WhoCanWrite(const std::string& gameFolder, const std::string& serverFolder, std::string& command) {
    command.clear();
    using qyx::platform::HasControlCharacter;
    using qyx::platform::UnfitForCommand;
    struct stat st;
    if (::stat(gameFolder.c_str(), &st) != 0)
        return qyx::platform::EscapeControlCharacters("the game folder " + gameFolder + " cannot be read");
    const std::string owner = UserName(st.st_uid);
    const std::string program = GetOwnExePath();
    std::string text = gameFolder + " can be written by " + owner;
    if (st.st_mode & S_IWGRP) text += " and the group " + GroupName(st.st_gid);
    text += ", not by " + UserName(::geteuid());
    if (HasControlCharacter(serverFolder)) {
        text += "; no command can run the update as " + owner + ": the server folder name '" + serverFolder +
                "' holds a control character";
    } else if (!CanPassServerFolder(serverFolder)) {
        text += "; no command can run the update as " + owner + ": the server folder name '" + serverFolder +
                "' holds \\, /, : or \"";
    } else if (const char* why = UnfitForCommand(serverFolder)) {
        text += "; no command can run the update as " + owner + ": the server folder name " + why;
    } else if (const char* why = UnfitForCommand(gameFolder)) {
        text += "; no command can run the update as " + owner + ": the path of the game folder " + why;
    } else if (const char* why = UnfitForCommand(program)) {
        text += "; no command can run the update as " + owner + ": the path of the program " + why;
    } else {
        // The folder named once: the program in it goes by its own name.
        const std::string inFolder = gameFolder.ends_with('/') ? gameFolder : gameFolder + "/";
        std::string programWord = qyx::platform::ShellWord(program);
        if (program.starts_with(inFolder) && program.find('/', inFolder.size()) == std::string::npos) {
            const std::string name = program.substr(inFolder.size());
            const bool plain = !name.empty() && name.find_first_not_of(
                                                    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                    "0123456789._-") == std::string::npos;
            programWord = plain ? "./" + name : qyx::platform::ShellWord("./" + name);
        }
        command = "cd " + qyx::platform::ShellWord(gameFolder) + " && " + programWord + " " + kApplyPatchSwitch + " " +
                  qyx::platform::ShellWord(serverFolder);
        text += "; to update it, run as " + owner + ": " + command;
    }
    return qyx::platform::EscapeControlCharacters(text);
}

// Ends a run that ran out of time: the reason, with what failed at that moment, in the trace; the
// budget in the status, marked as a time-out.
int FailForTime(const std::string& what) {
    const std::string message = "the update took longer than " + FormatBudget(UpdateRunBudget()) + " and was stopped";
    UpdateLog("update stopped: " + message + " (" + what + ")");
    std::lock_guard<StatusLock> lock(g_statusLock);
    g_status.state = kUpdateFailed;
    g_status.message = message;
    g_status.timedOut = true;
    return kUpdateFailed;
}

// Ends a run that failed for `error`.
int FailRun(const std::string& error) {
    UpdateLog("update failed: " + error);
    SetUpdateStatus(kUpdateFailed, error);
    return kUpdateFailed;
}

// Ends a run that could not start (a lock not taken): nothing was changed. The wait for a lock
// that used up the run's budget counts as a time-out.
int FailNotStarted(const std::string& error, RunClock::time_point deadline) {
    UpdateLog("update not started: " + error);
    std::lock_guard<StatusLock> lock(g_statusLock);
    g_status.state = kUpdateFailed;
    g_status.message = UpdateStatusText(error);
    if (MillisecondsLeft(deadline) == 0) g_status.timedOut = true;
    return kUpdateFailed;
}

// The user folder's place in the game folder, as PlanOptions::userFolder takes it: "." when it is
// the game folder itself, its path below the game folder, or "" when it lies elsewhere. Both are
// compared as the system resolves them.
std::string UserFolderInGameFolder(const std::string& gameFolder) {
    const auto resolve = [](const std::string& path) {
        std::string out;
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            out = resolved;
            std::free(resolved);
        }
        return out;
    };
    const std::string game = resolve(gameFolder);
    const std::string user = resolve(UserSettings::Instance().GetUserFolder());
    if (game.empty() || user.empty()) return "";
    if (user == game) return ".";
    const std::string prefix = game == "/" ? game : game + "/";
    return user.size() > prefix.size() && user.compare(0, prefix.size(), prefix) == 0 ? user.substr(prefix.size()) : "";
}

}  // namespace

int RunUpdate(const std::string& serverFolder, bool elevated, bool& replacedInUse, RunClock::time_point waitFrom) {
    replacedInUse = false;
    if (!IsPatcherConfigured()) {
        UpdateLog("not configured (no public key in this build)");
        return kUpdateNotConfigured;
    }
    // Without a user folder of this user's own there is no state to trust or keep, and no lock of
    // the player's to hold: nothing is read or written.
    if (const std::string& refusal = UserSettings::Instance().UserFolderRefusal();
        !refusal.empty() && CurrentUpdaterOverrides().stateFolder.empty()) {
        UpdateLog("update not started: " + refusal);
        SetUpdateStatus(kUpdateFailed, refusal);
        return kUpdateFailed;
    }
    const RunClock::time_point deadline = patch::RunNow() + std::chrono::milliseconds(UpdateRunBudget());
    SetUpdateStatus(kUpdateChecking, "");
    {
        std::lock_guard<StatusLock> lock(g_statusLock);
        g_status.timedOut = false;
        g_status.beforeServer = true;
    }
    const std::string base = GetPatchBaseUrl();
    const std::string gameFolder = GetGameFolder();
    const std::string statePath = GetStateFilePath();
    std::string error;
    // The wait for other runs, this player's own and then any user's in the game folder, ends at
    // one time: however many clients of a player queue behind a run that holds the game folder,
    // none waits longer in all. A run that ends a longer wait (a Connect that waited for another
    // run first) waits only for what is left of it.
    const RunClock::time_point waitStart = waitFrom == RunClock::time_point{} ? patch::RunNow() : waitFrom;
    const RunClock::time_point waitUntil = std::min(deadline, waitStart + std::chrono::milliseconds(UpdateLockWait()));
    // One run at a time in a game folder, from reading the installed state to writing it.
    UpdateLock updateLock;
    if (!updateLock.Take(GetUpdateLockPath(), waitUntil, error)) return FailNotStarted(error, deadline);
    // And one run at a time in the game folder whoever runs it: every OS user who updates a shared
    // folder takes the lock in the folder itself, within what is left of the wait.
    GameFolderLock folderLock;
    const GameFolderLock::Result folderLocked = folderLock.Take(
        gameFolder, waitUntil, [] { UpdateLog("waiting for another update of this game folder to end"); }, error);
    if (folderLocked == GameFolderLock::Result::kNoLock) {
        // Such a run only reads the folder, to say what waits and who may install it.
        UpdateLog("update lock not taken: " + error + " (this user cannot write the game folder)");
    } else if (folderLocked != GameFolderLock::Result::kTaken) {
        return FailNotStarted(error, deadline);
    }
    patch::State state;
    std::string stateIgnored;
    patch::ReadState(state, statePath, &stateIgnored);
    if (!stateIgnored.empty()) UpdateLog("the update state " + statePath + " is ignored: " + stateIgnored);
    // The folder's own floor: the list last installed in it, whoever installed it. A user without
    // a state of its own (or with an older one) installs nothing older.
    uint64_t floor = state.version;
    uint64_t storedVersion = 0;
    std::string storedError;
    const patch::StoredList stored = patch::ReadInstalledList(gameFolder, PublicKeyHex(), storedVersion, storedError);
    if (stored == patch::StoredList::kIgnored)
        UpdateLog("the installed list kept in the game folder is ignored: " + storedError);
    if (stored == patch::StoredList::kTaken && storedVersion > floor) {
        UpdateLog("the game folder holds version " + Decimal(storedVersion) +
                  " (its installed list): no older list is installed");
        floor = storedVersion;
    }

    const patch::Fetcher fetcher = MakeFetcher(deadline);
    {
        std::lock_guard<StatusLock> lock(g_statusLock);
        g_status.beforeServer = false;
    }
    patch::List list;
    patch::SignedList signedList;
    if (!patch::FetchVerifiedList(base, fetcher, PublicKeyHex(), floor, list, error, &signedList)) {
        if (MillisecondsLeft(deadline) == 0) return FailForTime(error);
        UpdateLog("list refused or unreachable: " + error);
        SetUpdateStatus(kUpdateFailed, error);
        return kUpdateFailed;
    }
    {
        std::lock_guard<StatusLock> lock(g_statusLock);
        g_status.listVersion = static_cast<int64_t>(list.version);
    }
    if (folderLock.Held()) {
        patch::RemoveOldCopies(gameFolder, deadline);
        // Under the update lock no other run of this user is writing, but another user's run on the
        // same folder may be: only a temporary unchanged for longer than a run may last is a cut-off
        // run's.
        patch::RemoveLeftoverTemporaries(gameFolder, std::chrono::milliseconds(UpdateRunBudget()), deadline);
    }

    patch::PlanOptions options;
    options.sweepAllowed = true;
    options.keepExtraFiles = UserSettings::Instance().GetKeepExtraFiles();
    options.ownProgramPath = GetOwnPathInGameFolder(GetOwnExePath());
    options.userFolder = UserFolderInGameFolder(gameFolder);
    options.userSubfolders = {std::begin(UserSettings::kUserSubfolders), std::end(UserSettings::kUserSubfolders)};
    options.userSubfolders.push_back(kStateFolder);
    options.userFiles = {std::begin(UserSettings::kUserFiles), std::end(UserSettings::kUserFiles)};
    options.deadline = deadline;
    const patch::Plan plan = patch::PlanUpdate(list, gameFolder, serverFolder, state, options);
    // The bodies kept for this folder that no download of the plan needs go; a plan stopped at the
    // deadline never reached some entries, whose kept bodies stay for the next run.
    const patch::ResumeOptions resume = ResumeOptionsFor(deadline);
    if (!plan.stopped) patch::RemovePartialDownloads(resume, plan.downloads);
    // The list is installed (the folder is at it now): it becomes the folder's floor, kept in the
    // folder under its lock; a run that cannot write the folder keeps none.
    const auto keepInstalledList = [&] {
        if (folderLocked != GameFolderLock::Result::kTaken) return;
        if (stored == patch::StoredList::kTaken && storedVersion >= list.version) return;
        std::string why;
        if (!patch::WriteInstalledList(gameFolder, signedList, why))
            UpdateLog("the installed list was not kept in the game folder: " + why);
    };
    if (plan.stopped) {
        patch::WriteState(state, statePath);  // the hashes read so far hold
        return FailForTime("while planning");
    }
    if (list.sweep && !patch::IsInstallFolder(gameFolder)) UpdateLog("cleanup skipped: no Game Files folder here");

    UpdateLog("version " + Decimal(list.version) + ", server folder '" + serverFolder +
              "': " + Decimal(plan.downloads.size()) + " file(s) to update (" + Decimal(plan.totalBytes) + " bytes), " +
              Decimal(plan.deletes.size()) + " to delete (" + Decimal(plan.programDeletes) + " programs/libraries)");
    for (size_t i = 0; i < plan.deletes.size() && i < kMaxLoggedRemoves; ++i) UpdateLog("  remove " + plan.deletes[i]);
    for (size_t i = 0; i < plan.leftAlone.size() && i < kMaxLoggedRemoves; ++i)
        UpdateLog("left alone, a path that cannot be reached safely: " + plan.leftAlone[i]);
    if (plan.sweepLeft > 0)
        UpdateLog("the cleanup leaves " + Decimal(plan.sweepLeft) + " more files to remove for the next run");

    if (plan.sweepSteered > 0)
        UpdateLog("the cleanup leaves " + Decimal(plan.sweepSteered) +
                  " files that another user could have moved where they are");
    if (plan.sweepRefused.size() + plan.sweepRefusedLeft > 0)
        UpdateLog("the cleanup finds " + Decimal(plan.sweepRefused.size() + plan.sweepRefusedLeft) +
                  " files this user may not remove");
    if (plan.downloads.empty() && plan.deletes.empty() && plan.sweepRefused.empty()) {
        state.version = list.version;
        patch::WriteState(state, statePath);
        keepInstalledList();
        return kUpdateUpToDate;
    }
    patch::WriteState(state, statePath);

    if (!folderLock.Held() || !CanWriteGameFolder(gameFolder)) {
        if (elevated) {
            SetUpdateStatus(kUpdateFailed, "cannot write in the game folder, even as administrator");
            return kUpdateFailed;
        }
        std::string command;
        const std::string why = WhoCanWrite(gameFolder, serverFolder, command);
        UpdateLog("the game folder cannot be written by this user: " + why);
        std::lock_guard<StatusLock> lock(g_statusLock);
        g_status.message = UpdateStatusText(why);
        g_status.ownersCommand = command;
        g_status.fileCount = static_cast<int64_t>(plan.downloads.size());
        g_status.bytesTotal = static_cast<int64_t>(plan.totalBytes);
        return kUpdateNeedsAdmin;
    }

    SetUpdateStatus(kUpdateApplying, "");
    std::vector<std::string> refused;
    size_t refusedCount = 0;
    uint64_t steered = 0;
    const bool applied = patch::ApplyUpdate(plan, gameFolder, base, fetcher, state, &OnPatchProgress, error,
                                            replacedInUse, &refused, &refusedCount, deadline, &resume, &steered);
    // Swept files whose folder another user renamed between the plan and the removals stay as the
    // plan's steered ones do.
    if (steered > 0)
        UpdateLog("the cleanup leaves " + Decimal(steered) +
                  " more files that another user could have moved where they are (a folder on their way "
                  "changed after the plan)");
    if (!applied) {
        patch::WriteState(state, statePath);
        for (const std::string& why : refused) UpdateLog("refused: " + why);
        if (refusedCount > refused.size())
            UpdateLog("refused: " + Decimal(refusedCount - refused.size()) + " more entries, not named here");
        const int result = MillisecondsLeft(deadline) == 0 ? FailForTime(error) : FailRun(error);
        if (!replacedInUse) return result;
        // The running program is the new one on disk now, whatever else failed: the old process
        // must not go on over the new files.
        UpdateLog("the running program was replaced: a restart is needed");
        std::lock_guard<StatusLock> lock(g_statusLock);
        g_status.state = kUpdateRestartNeeded;
        return kUpdateRestartNeeded;
    }
    state.version = list.version;
    patch::WriteState(state, statePath);
    keepInstalledList();
    UpdateLog(std::string("update done") + (replacedInUse ? ", the running program was replaced" : ""));
    return replacedInUse ? kUpdateRestartNeeded : kUpdateUpToDate;
}

// ---- Administrator copy and restart -------------------------------------------------------------

bool StartProcess(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
                  bool wait, int& exitCode, int& error) {
    if (const ProcessStarter starter = CurrentUpdaterOverrides().startProcess)
        return starter(program, arguments, folder, wait, exitCode, error);
    exitCode = 1;
    error = 0;
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = rc;
        return false;
    }
    if (!wait) return true;
    int status = 0;
    pid_t waited;
    do {
        waited = ::waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited == pid && WIFEXITED(status)) exitCode = WEXITSTATUS(status);
    return true;
}

void StartAdminCopy() {
    std::string folder;
    {
        std::lock_guard<StatusLock> lock(g_statusLock);
        if (g_status.state != kUpdateNeedsAdmin) return;
        g_status.state = kUpdateAdminRunning;
        folder = g_status.folder;
        ++g_updateThreads;
    }
    try {
        std::thread([folder] {
            qyx::platform::NameThisThread("admin-copy");
            const bool replaced = false;  // this process replaces nothing before its own run
            RunCaught([&] { ElevatedCopy(folder); }, replaced);
            UpdateThreadEnded();
        }).detach();
    } catch (const std::system_error&) {
        UpdateThreadEnded();
        UpdateLog("administrator copy not started, error " + Decimal(static_cast<unsigned>(EAGAIN)));
        SetUpdateStatus(kUpdateNeedsAdmin, "could not start the update");
    }
}

void ElevatedCopy(const std::string& serverFolder) {
    // The copy would not see its switch and would start as a whole client of its own.
    if (!CanPassServerFolder(serverFolder)) {
        const std::string why = "the administrator copy cannot take the server folder name '" + serverFolder +
                                "' (it holds \\, /, : or \")";
        UpdateLog("administrator copy not started: " + why);
        SetUpdateStatus(kUpdateFailed, why);
        return;
    }
    const std::vector<std::string> arguments{kApplyPatchSwitch, "\"" + serverFolder + "\""};
    int code = 1, error = 0;
    if (!StartProcess(GetOwnExePath(), arguments, GetGameFolder(), true, code, error)) {
        UpdateLog("administrator copy not started, error " + Decimal(static_cast<unsigned>(error)));
        SetUpdateStatus(kUpdateNeedsAdmin, "could not start the update");
        return;
    }
    UpdateLog("administrator copy finished, code " + Decimal(static_cast<unsigned>(code)));
    if (code == 2) {
        std::lock_guard<StatusLock> lock(g_statusLock);
        g_status.state = kUpdateRestartNeeded;
    } else if (code != 0) {
        SetUpdateStatus(kUpdateFailed, "the administrator update failed (see the trace)");
    } else {
        UpdateThreadBody(serverFolder);
    }
}

bool CanPassServerFolder(const std::string& serverFolder) {
    return serverFolder.find_first_of("\\/:\"") == std::string::npos;
}

bool HasApplyPatchSwitch(const char* commandLine) {
    if (!commandLine) return false;
    const std::string_view line(commandLine);
    const size_t at = line.find_first_not_of(" \t");
    return at != std::string_view::npos && line.substr(at).rfind(kApplyPatchSwitch, 0) == 0;
}

bool FindApplyPatchSwitch(const char* commandLine, std::string& serverFolder) {
    if (!HasApplyPatchSwitch(commandLine)) return false;
    std::string line(commandLine);
    size_t at = line.find_first_not_of(" \t") + std::string_view(kApplyPatchSwitch).size();
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    std::string value = line.substr(at);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\r' || value.back() == '\n')) value.pop_back();
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (!CanPassServerFolder(value)) return false;
    serverFolder = value;
    return true;
}

int RunAdminCopy(const std::string& serverFolder) {
    UpdateLog("administrator copy started for server folder '" + serverFolder + "'");
    bool replaced = false;
    int result = kUpdateFailed;
    // An exception ends the process's one run as any failed run ends: with 2 once the program was
    // replaced (its starter must restart the new one), else 1.
    RunCaught([&] { result = RunUpdate(serverFolder, true, replaced); }, replaced);
    if (result == kUpdateRestartNeeded || replaced) return 2;
    return result == kUpdateUpToDate ? 0 : 1;
}

bool RestartProgram() {
    const std::string program = GetOwnExePath();
    int code = 0, error = 0;
    const bool started = StartProcess(program, {}, GetGameFolder(), false, code, error);
    UpdateLog("restarting " + program + (started ? "" : " failed"));
    return started;
}
