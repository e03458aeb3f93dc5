#include "launcher/PatchPlan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>
#include <limits>
#include <string_view>

#include "core/GameFolderLock.h"
#include "launcher/PatchClock.h"
#include "launcher/PatchFiles.h"
#include "launcher/PatchFloor.h"
#include "launcher/PatchPaths.h"
#include "platform/TraceLog.h"

namespace patch {

const std::vector<std::string> kBuiltInKeepPatterns = {"settings/*", "*.qyxnew", "server files/*"};

namespace {

constexpr const char* kTestFolderPrefix = "test_";
constexpr const char* kUninstallerPath = "uninstall qyx.exe";

constexpr std::string_view kLowerServerFiles = "server files/";

// True when `path` lies in a test server's folder ("Server Files/test_<name>/...").
bool InTestServerFolder(const std::string& path) {
    return LowerPath(ServerFolderOfPath(path)).rfind(kTestFolderPrefix, 0) == 0;
}

// For a lower-cased path in a test server's folder, "server files/test_<name>/<rest>": the path
// "server files/<name>/<rest>" in the regular folder that the test copy was filled from.
std::string RegularFolderPath(const std::string& lowerPath) {
    return std::string(kLowerServerFiles) + lowerPath.substr(kLowerServerFiles.size() + std::strlen(kTestFolderPrefix));
}

bool PlanNameEndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// True when `path` (as on disk) is one of the player's own files: in the user folder that lies in
// the game folder (see PlanOptions::userFolder), or what a player without a home folder keeps at
// the game folder's top level, whoever that player is.
bool IsUsersOwnFile(const std::string& path, const PlanOptions& options) {
    if (!options.userFolder.empty() && options.userFolder != "." && path.rfind(options.userFolder + "/", 0) == 0)
        return true;
    const size_t slash = path.find('/');
    if (slash == std::string::npos) {
        // The user folder's own level holds the player's files, whatever their names ("accounts.bin").
        if (options.userFolder == ".") return true;
        return std::any_of(options.userFiles.begin(), options.userFiles.end(),
                           [&](const std::string& name) { return WildcardMatch(name.c_str(), path.c_str()); });
    }
    const std::string_view top = std::string_view(path).substr(0, slash);
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::any_of(options.userSubfolders.begin(), options.userSubfolders.end(), [&](const std::string& name) {
        return name.size() == top.size() &&
               std::equal(name.begin(), name.end(), top.begin(), [&](char a, char b) { return lower(a) == lower(b); });
    });
}

// True when other users than its owner may write the game folder: a player without a home folder
// kept files there with an older client, and anyone who may write the folder can rename the
// player's folders at its top ("SaveGame" to "SaveGame.bak") though not touch the files in them.
bool IsSharedFolder(const std::string& gameFolder) {
    struct stat st {};
    return ::stat(gameFolder.c_str(), &st) == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// Whether this user may remove the entry `name` of the open folder `folder`: it may write the
// folder, and in a sticky folder it owns the folder or the file (root may always).
bool MayRemove(int folder, const std::string& name) {
    const uid_t self = ::geteuid();
    if (self == 0) return true;
    if (::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) != 0) return false;
    struct stat dir, file;
    if (::fstat(folder, &dir) != 0 || !(dir.st_mode & S_ISVTX) || dir.st_uid == self) return true;
    return ::fstatat(folder, name.c_str(), &file, AT_SYMLINK_NOFOLLOW) != 0 || file.st_uid == self;
}

uint64_t SaturatingAdd(uint64_t a, uint64_t b) {
    return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
}

}  // namespace

Plan PlanUpdate(const List& list, const std::string& gameFolder, const std::string& chosenServerFolder, State& state,
                const PlanOptions& options) {
    Plan plan;
    plan.ownProgramPath = options.ownProgramPath;

    // Phase 1: listed files that are missing or differ. Reading their hashes is the long part of
    // planning: it ends at the deadline.
    for (const FileEntry& entry : list.files) {
        if (RunNow() >= options.deadline) {
            plan.stopped = true;
            return plan;
        }
        const std::string server = ServerFolderOfPath(entry.path);
        if (InTestServerFolder(entry.path)) continue;
        const bool exists = !server.empty() && IsDirectory(JoinPath(gameFolder, "Server Files/" + server));
        if (!BelongsToServer(entry.path, chosenServerFolder, exists)) continue;
        bool stopped = false;
        const bool current = MatchesListedFile(state, gameFolder, entry, options.deadline, stopped);
        if (stopped) {
            plan.stopped = true;
            return plan;
        }
        if (current) continue;
        plan.downloads.push_back(entry);
        plan.totalBytes = SaturatingAdd(plan.totalBytes, entry.size);
    }

    // Phase 2: the list's own deletions of files that exist, in every server folder present.
    std::vector<std::string> lowerDeletes;
    for (const std::string& path : list.deletes) {
        if (InTestServerFolder(path)) continue;
        uint64_t size = 0, mtime = 0;
        if (!GetFileSizeAndTime(JoinPath(gameFolder, path), size, mtime)) continue;
        plan.deletes.push_back(path);
        lowerDeletes.push_back(LowerPath(path));
        if (IsProgramFile(path)) ++plan.programDeletes;
    }

    // Phase 3: the sweep of files the list does not name.
    if (!list.sweep || !options.sweepAllowed || !IsInstallFolder(gameFolder)) {
        plan.stopped = RunNow() >= options.deadline;
        return plan;
    }

    std::vector<std::string> lowerListed;
    lowerListed.reserve(list.files.size());
    for (const FileEntry& entry : list.files) lowerListed.push_back(LowerPath(entry.path));
    std::sort(lowerListed.begin(), lowerListed.end());
    std::sort(lowerDeletes.begin(), lowerDeletes.end());
    // The top-level folders the list installs into ("game files", "server files", ...); in a shared
    // game folder any other folder at the top may be a player's, whatever it is named now.
    std::vector<std::string> listedTops;
    for (const std::string& lower : lowerListed)
        if (const size_t slash = lower.find('/'); slash != std::string::npos)
            listedTops.push_back(lower.substr(0, slash));
    std::sort(listedTops.begin(), listedTops.end());
    listedTops.erase(std::unique(listedTops.begin(), listedTops.end()), listedTops.end());
    const bool shared = IsSharedFolder(gameFolder);
    const std::string ownProgram = LowerPath(options.ownProgramPath);
    const std::string traceLog = LowerPath(qyx::platform::kTraceFileName);

    // What the sweep does with one file the walk found.
    enum class Sweep { kKeep, kRemove, kRemoveProgram, kLeaveAlone };
    const auto decide = [&](const std::string& path) {
        // Test servers' folders are swept by the same rules: their data stays under the server
        // folders' keep pattern, while an unnamed program or library goes wherever it lies.
        // A name that no list could name ("hook:1.dll", "aux.asi", "notes.") is swept like any
        // other: it is removed through the open folder that holds it. Only a path that cannot be
        // reached one folder at a time is left alone (the walk never yields one).
        if (!IsReachablePath(path)) return Sweep::kLeaveAlone;
        // The player's own files (settings, saved games, accounts, logs, the update state and its
        // held lock), whoever's they are, and the running program's trace log, which holds this
        // run's own lines.
        if (IsUsersOwnFile(path, options)) return Sweep::kKeep;
        const std::string lower = LowerPath(path);
        if (lower == traceLog) return Sweep::kKeep;
        if (std::binary_search(lowerListed.begin(), lowerListed.end(), lower) ||
            std::binary_search(lowerDeletes.begin(), lowerDeletes.end(), lower))
            return Sweep::kKeep;
        // What a test copy brought from the regular folder is the test server's data, whatever
        // its name (".bin" data among it).
        if (InTestServerFolder(path) &&
            std::binary_search(lowerListed.begin(), lowerListed.end(), RegularFolderPath(lower)))
            return Sweep::kKeep;
        if (!ownProgram.empty() && lower == ownProgram) return Sweep::kKeep;
        if (lower == kUninstallerPath) return Sweep::kKeep;
        // The game folder's update lock: a new file at its name would be a second lock. And the
        // list installed last, the folder's floor.
        if (lower == kGameFolderLockName || lower == kInstalledListName) return Sweep::kKeep;
        if (lower.size() > 7 && PlanNameEndsWith(lower, kSetAsideSuffix)) return Sweep::kKeep;
        // Temporaries go by their age alone (RemoveLeftoverTemporaries): another user's run may
        // be writing this one.
        if (lower.size() > 7 && PlanNameEndsWith(lower, kTemporarySuffix)) return Sweep::kKeep;
        if (IsProgramFile(path)) return Sweep::kRemoveProgram;
        // A folder at the top that the list installs nothing into, in a folder others may write: the
        // player's files in it stay whatever the folder is called now.
        if (const size_t slash = lower.find('/');
            shared && slash != std::string::npos &&
            !std::binary_search(listedTops.begin(), listedTops.end(), std::string_view(lower).substr(0, slash)))
            return Sweep::kKeep;
        if (!options.keepExtraFiles && !IsKept(path, list.keep) && !IsKept(path, kBuiltInKeepPatterns))
            return Sweep::kRemove;
        return Sweep::kKeep;
    };

    // Each file is decided as the walk finds it, and only what the sweep removes is kept, up to a
    // bound: a folder of millions of files (planted by anyone who may write a folder of the game,
    // with names as long and as deep as the system allows) costs the plan no more than the bound.
    // What the sweep would remove beyond it is only counted; the next run removes it.
    const auto late = [&options] { return RunNow() >= options.deadline; };
    std::vector<std::string> swept, leftAlone;
    size_t heldBytes = 0;
    uint64_t sweptPrograms = 0;
    const auto hold = [&](std::vector<std::string>& into, const std::string& path) {
        const size_t cost = sizeof(std::string) + path.size() + 1;
        if (heldBytes + cost > kMaxSweptPathBytes) return false;
        heldBytes += cost;
        into.push_back(path);
        return true;
    };
    WalkFiles(
        gameFolder,
        [&](int folder, const std::string& name, const std::string& path) {
            const Sweep what = decide(path);
            if ((what == Sweep::kRemove || what == Sweep::kRemoveProgram) && !MayRemove(folder, name)) {
                if (plan.sweepRefused.size() < kMaxNamedSweepRefusals)
                    plan.sweepRefused.push_back(path);
                else
                    ++plan.sweepRefusedLeft;
                return;
            }
            switch (what) {
                case Sweep::kKeep: return;
                case Sweep::kLeaveAlone: hold(leftAlone, path); return;
                case Sweep::kRemoveProgram:
                    if (!hold(swept, path)) {
                        ++plan.sweepLeft;
                        return;
                    }
                    ++sweptPrograms;
                    return;
                case Sweep::kRemove:
                    if (!hold(swept, path)) ++plan.sweepLeft;
                    return;
            }
        },
        late);
    if (late()) {
        plan.stopped = true;
        return plan;
    }
    // In the order of a walk that takes each folder's names in byte order, whatever order the
    // disk handed them out in.
    std::sort(swept.begin(), swept.end(), WalkOrderLess);
    std::sort(leftAlone.begin(), leftAlone.end(), WalkOrderLess);
    plan.deletes.insert(plan.deletes.end(), std::make_move_iterator(swept.begin()),
                        std::make_move_iterator(swept.end()));
    plan.leftAlone = std::move(leftAlone);
    plan.programDeletes += sweptPrograms;
    plan.stopped = RunNow() >= options.deadline;
    return plan;
}

}  // namespace patch
