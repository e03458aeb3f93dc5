// The update orchestration: one run brings the game folder in line with the signed patch list on
// the patch server (fetch and verify the list, plan, check the folder can be written, apply,
// record the installed version), normally on a detached thread, and reports how far it got in one
// process-wide status that the launcher and the first-start window poll. Log lines go through the
// update log sink, each beginning "patch: ".
//
// Also the administrator copy: when the game folder cannot be written, the same run is repeated
// by a second copy of the program started with "--qyx-apply-patch" and the server folder, whose
// exit code becomes the status. This system has no elevation: the copy is the own program started
// directly (never through a shell) and needs a folder the user may write.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "launcher/PatchApply.h"
#include "launcher/PatchState.h"

struct UpdateStatus {
    int state = 0;
    std::string message{};  // for the player: in the game's code page (SetUpdateStatus converts)
    std::string folder{};
    int64_t fileIndex = 0;
    int64_t fileCount = 0;
    int64_t bytesDone = 0;
    int64_t bytesTotal = 0;
    int64_t listVersion = 0;
    // The last run failed because it ran out of its budget (also while it waited for another run
    // of the same game folder): the login page says so rather than going on by itself. A wait that
    // ends at its own bound, inside the budget, is not that.
    bool timedOut = false;
    // The run has not asked the patch server for anything yet (from its start until it asks for
    // the list): a run that failed so (a lock, the game folder) failed on this computer, whatever
    // the connection.
    bool beforeServer = false;
    // With state 5: the command at the end of `message` that runs the update as the game folder's
    // owner, alone ("" when the message gives none).
    std::string ownersCommand{};
};

// Status states.
enum : int {
    kUpdateIdle = 0,
    kUpdateNotConfigured = 1,
    kUpdateChecking = 3,
    kUpdateApplying = 4,
    kUpdateNeedsAdmin = 5,
    kUpdateAdminRunning = 6,
    kUpdateUpToDate = 7,
    kUpdateRestartNeeded = 8,
    kUpdateFailed = 9,
};

inline constexpr int kPatchDownloadTimeoutMs = 30000;
// The budget of one run, from its start to its end, the wait for another run's update lock
// included: however a patch server paces its bytes (the web client's floor rate drops only the
// slowest), no request starts after it, and the download under way then ends within the overrun
// below, so the login that waits for the run waits no longer than the two. A run that reaches it
// fails with `timedOut` set, keeping the files it replaced. Set while no run is busy; 0 or less
// restores the default.
inline constexpr int kUpdateRunBudgetMs = 30 * 60 * 1000;
void SetUpdateRunBudget(int budgetMs);
int UpdateRunBudget();
// How long a download under way when the budget ends may go on: it is cut then (its request's
// deadline is the sooner of its own and the budget's end plus this), its bytes kept for the next run
// to go on from, so a run ends within its budget and this. Set while no run is busy; 0 or less
// restores the default.
inline constexpr int kUpdateDownloadOverrunMs = 60 * 1000;
void SetUpdateDownloadOverrun(int overrunMs);
int UpdateDownloadOverrun();
// The longest a run waits in all for other runs of the same game folder: this player's other
// clients (the update lock below) and any user's run (the game folder's own lock) together, so a
// run that holds the folder keeps each waiting client no longer than this, however many queue.
// Never past the run's budget. Set while no run is busy; 0 or less restores the default
// (kGameFolderLockWaitMs, 2 minutes).
void SetUpdateLockWait(int waitMs);
int UpdateLockWait();
// The file in the user's "patch" folder that keeps the bytes of `entry`'s body received so far,
// for this game folder and patch server (see launcher/PatchResume.h).
std::string GetPartialDownloadPath(const patch::FileEntry& entry);
// The update lock of the game folder: a file in the user's "patch" folder, named after the game
// folder, that each run holds locked (flock) from before it reads the installed state until it has
// written it, so that two clients of one player never update one folder at once. A second run
// waits for it within UpdateLockWait().
std::string GetUpdateLockPath();
inline constexpr size_t kMaxLoggedRemoves = 100;
inline constexpr const char* kApplyPatchSwitch = "--qyx-apply-patch";

// Starts a run for the server folder on its own detached thread, unless one is busy (3, 4, 6).
// `waitFrom`, when set, is when the wait that this run ends began (on the run clocks, see
// launcher/PatchClock.h): a Connect that first waited for another run, whose wait for other runs is
// one wait of UpdateLockWait() in all. This run then waits for other runs only until UpdateLockWait()
// after it (never past its budget), however little that leaves. Unset: from the run's own start.
void StartUpdateCheck(const std::string& serverFolder, std::chrono::steady_clock::time_point waitFrom = {});
// Runs `job` on the update's own detached thread in place of a run, for work on the game folder
// that the login waits for: the status is busy (state 4, with the progress the job reports through
// OnPatchProgress) until the job ends, then is put back as it was. False, with nothing run, when a
// run is busy or the thread did not start.
bool StartUpdateJob(std::function<void()> job);
UpdateStatus GetUpdateStatus();
// `message` is made of the system's names and English words (UTF-8); the status keeps it in the game's
// code page.
void SetUpdateStatus(int state, const std::string& message);
bool IsUpdateBusy();
bool IsPatcherConfigured();
// One run; answers 1, 5, 7, 8 or 9. `replacedInUse` tells whether a file in use was set aside.
// `waitFrom` as StartUpdateCheck's.
int RunUpdate(const std::string& serverFolder, bool elevated, bool& replacedInUse,
              std::chrono::steady_clock::time_point waitFrom = {});
std::string GetPatchBaseUrl();
std::string GetStateFilePath();
std::string GetGameFolder();
std::string GetOwnExePath();
std::string GetOwnPathInGameFolder(const std::string& path);
// True when a new file can be made in the folder (made exclusively, then removed).
bool CanWriteGameFolder(const std::string& folder);
void OnPatchProgress(const patch::Progress& progress);
using UpdateLogSink = void (*)(const char* text);
void SetUpdateLogSink(UpdateLogSink sink);
void UpdateLog(const std::string& text);
std::string FormatMegabytes(uint64_t bytes);

// Administrator copy and restart.
void StartAdminCopy();
void ElevatedCopy(const std::string& serverFolder);
// Reads "--qyx-apply-patch" and the folder name from the command line after the program name.
bool FindApplyPatchSwitch(const char* commandLine, std::string& serverFolder);
// True when the command line begins with the switch, whatever follows it (a name that
// FindApplyPatchSwitch refuses included).
bool HasApplyPatchSwitch(const char* commandLine);
// True when the copy's reader takes `serverFolder`: no '\', '/', ':' or '"' in it.
bool CanPassServerFolder(const std::string& serverFolder);
// The copy's own run: the exit code 0 (up to date), 2 (restart needed) or 1 (anything else).
int RunAdminCopy(const std::string& serverFolder);
// Starts the own program again without arguments; does not end this one.
bool RestartProgram();

// Starts `program` with `arguments` (not counting the program itself) in `folder`. With `wait`
// it waits for the end and sets `exitCode` (1 when the process did not exit normally). False with
// the system error in `error` when the process did not start.
using ProcessStarter = std::function<bool(const std::string& program, const std::vector<std::string>& arguments,
                                          const std::string& folder, bool wait, int& exitCode, int& error)>;
bool StartProcess(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
                  bool wait, int& exitCode, int& error);

// The longest time the status lock was held, in nanoseconds, since the last reset.
uint64_t LongestStatusLockHoldNs();
void ResetStatusLockHold();

// Test seams. Empty members keep the built-in behaviour; `hasPublicKey` replaces the build's key
// with `publicKeyHex`; `patchBase` is taken as given (a loopback address for the tests' server).
// Set while no run is busy; restore with {}.
struct UpdaterOverrides {
    bool hasPublicKey = false;
    std::string publicKeyHex;
    std::string patchBase;
    std::string gameFolder;
    std::string stateFolder;
    std::string ownExePath;
    patch::Fetcher fetcher;
    std::function<bool(const std::string& folder)> canWrite;
    ProcessStarter startProcess;
};
void SetUpdaterOverridesForTesting(UpdaterOverrides overrides);
// Puts the status back to its start (state 0, everything empty).
void ResetUpdateStatusForTesting();
