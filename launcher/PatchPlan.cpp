#include "launcher/PatchPlan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>
#include <limits>
#include <string_view>
#include <utility>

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

// Some users besides this one and root: everyone, the members of some groups, some users by uid.
struct Principals {
    bool everyone = false;
    std::vector<uid_t> users;
    std::vector<gid_t> groups;

    void AddUser(uid_t uid) {
        if (uid != 0 && uid != ::geteuid() && std::find(users.begin(), users.end(), uid) == users.end())
            users.push_back(uid);
    }
    void AddGroup(gid_t gid) {
        if (std::find(groups.begin(), groups.end(), gid) == groups.end()) groups.push_back(gid);
    }
    // True when each of these is surely among `others` (a user's groups are not looked up: a user
    // counts only by name).
    bool Within(const Principals& others) const {
        if (others.everyone) return true;
        if (everyone) return false;
        for (const gid_t gid : groups)
            if (std::find(others.groups.begin(), others.groups.end(), gid) == others.groups.end()) return false;
        for (const uid_t uid : users)
            if (std::find(others.users.begin(), others.users.end(), uid) == others.users.end()) return false;
        return true;
    }
};

// True when the open folder has an access ACL: its group bits are then the ACL's mask, and users
// and groups the bits do not name may write it.
bool HasAccessAcl(int folder) { return ::fgetxattr(folder, "system.posix_acl_access", nullptr, 0) > 0; }

// Adds who may rename an entry of `entryOwner`'s in the folder `folder` (or put one at its name):
// the folder's owner, who may give itself the right; the folder's writers, in a sticky folder only
// the entry's owner among them; anyone at all when an ACL may name writers.
void AddRenamers(const struct stat& folder, bool acl, uid_t entryOwner, Principals& into) {
    into.AddUser(folder.st_uid);
    const bool groupWrites = (folder.st_mode & S_IWGRP) != 0;
    const bool othersWrite = (folder.st_mode & S_IWOTH) != 0;
    if (acl && groupWrites) {
        into.everyone = true;
        return;
    }
    if ((folder.st_mode & S_ISVTX) != 0) {
        if (groupWrites || othersWrite) into.AddUser(entryOwner);
        return;
    }
    if (groupWrites) into.AddGroup(folder.st_gid);
    if (othersWrite) into.everyone = true;
}

// Who surely may remove a file of `fileOwner`'s from the folder `folder`: its owner, and its
// writers as the bits name them (in a sticky folder the file's owner when everyone may write).
Principals Removers(const struct stat& folder, bool acl, uid_t fileOwner) {
    Principals removers;
    removers.AddUser(folder.st_uid);
    const bool othersWrite = (folder.st_mode & S_IWOTH) != 0;
    if ((folder.st_mode & S_ISVTX) != 0) {
        if (othersWrite) removers.AddUser(fileOwner);
        return removers;
    }
    if (othersWrite) removers.everyone = true;
    if ((folder.st_mode & S_IWGRP) != 0 && !acl) removers.AddGroup(folder.st_gid);
    return removers;
}

// Whether a file the sweep found may have been led there by someone else. A folder of the game
// folder's owner's (or root's) is taken to be what its place says: the game's own folders, which
// the sweep cleans. A folder of another user's on the way to a file may be one that was moved
// there: whoever may rename an entry in a folder on the way from the game folder could have put it
// there (a player's "SaveGame" renamed to "Game Files", "game files" or "SaveGame.bak", or moved
// into "Game Files"), and removing the files inside would do for them what they cannot do
// themselves. Below such a folder a file is the sweep's only when everyone who could have renamed
// a folder on its way may remove the file anyway. Letter case plays no part: what is on disk is
// asked, whatever it is called. The chain is read upwards from the open folder that holds the file
// ("..", never a path), and must end at the game folder.
class SteeringCheck {
public:
    explicit SteeringCheck(const std::string& gameFolder) { haveGame_ = ::stat(gameFolder.c_str(), &game_) == 0; }

    bool Steerable(int folder, const std::string& name, const std::string& path) {
        const size_t slash = path.rfind('/');
        const std::string parent = slash == std::string::npos ? std::string() : path.substr(0, slash);
        if (!known_ || parent != folderPath_) Learn(folder, parent);
        if (!chainEndsAtGame_) return true;
        if (!foreign_ || steerers_.Within(Principals{})) return false;
        struct stat file {};
        if ((folderStat_.st_mode & S_ISVTX) != 0 && ::fstatat(folder, name.c_str(), &file, AT_SYMLINK_NOFOLLOW) != 0)
            return true;
        return !steerers_.Within(Removers(folderStat_, folderAcl_, file.st_uid));
    }

    // The open folder the last Steerable() judged (when it answered false: then it was read).
    const struct stat& Folder() const { return folderStat_; }

private:
    // Who could have renamed the folders on the way to the open folder `folder` (at `parent`).
    void Learn(int folder, const std::string& parent) {
        known_ = true;
        folderPath_ = parent;
        chainEndsAtGame_ = false;
        foreign_ = false;
        steerers_ = Principals{};
        if (::fstat(folder, &folderStat_) != 0) return;
        const auto another = [this](const struct stat& st) { return st.st_uid != 0 && st.st_uid != game_.st_uid; };
        folderAcl_ = HasAccessAcl(folder);
        const size_t levels =
            parent.empty() ? 0 : static_cast<size_t>(std::count(parent.begin(), parent.end(), '/')) + 1;
        struct stat below = folderStat_;
        int at = folder;
        bool reached = true;
        for (size_t level = 0; level < levels; ++level) {
            foreign_ = foreign_ || another(below);
            const int up = ::openat(at, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (at != folder) ::close(at);
            at = up;
            struct stat above {};
            if (up < 0 || ::fstat(up, &above) != 0) {
                reached = false;
                break;
            }
            AddRenamers(above, HasAccessAcl(up), below.st_uid, steerers_);
            below = above;
        }
        if (at >= 0 && at != folder) ::close(at);
        chainEndsAtGame_ = reached && haveGame_ && below.st_dev == game_.st_dev && below.st_ino == game_.st_ino;
    }

    struct stat game_ {};
    bool haveGame_ = false;
    bool known_ = false;
    std::string folderPath_;
    struct stat folderStat_ {};
    bool folderAcl_ = false;
    bool chainEndsAtGame_ = false;
    bool foreign_ = false;  // a folder on the way is neither root's nor the game folder's owner's
    Principals steerers_;
};

uint64_t SaturatingAdd(uint64_t a, uint64_t b) {
    return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
}

}  // namespace

Plan PlanUpdate(const List& list, const std::string& gameFolder, const std::string& chosenServerFolder, State& state,
                const PlanOptions& options) {
    Plan plan;
    plan.ownProgramPath = options.ownProgramPath;
    // Every letter-case look-up of the run through one lookup of the list's paths.
    std::vector<std::string> listPaths;
    listPaths.reserve(list.files.size() + list.deletes.size());
    for (const FileEntry& entry : list.files) listPaths.push_back(entry.path);
    listPaths.insert(listPaths.end(), list.deletes.begin(), list.deletes.end());
    plan.lookup = std::make_shared<PathLookup>(gameFolder, listPaths);
    PathLookup& lookup = *plan.lookup;

    // Phase 1: listed files that are missing or differ. Reading their hashes is the long part of
    // planning: it ends at the deadline.
    for (const FileEntry& entry : list.files) {
        if (RunNow() >= options.deadline) {
            plan.stopped = true;
            return plan;
        }
        const std::string server = ServerFolderOfPath(entry.path);
        if (InTestServerFolder(entry.path)) continue;
        const bool exists = !server.empty() && IsDirectory(lookup.Join("Server Files/" + server));
        if (!BelongsToServer(entry.path, chosenServerFolder, exists)) continue;
        bool stopped = false;
        const bool current = MatchesListedFile(state, lookup, entry, options.deadline, stopped);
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
        if (!GetFileSizeAndTime(lookup.Join(path), size, mtime)) continue;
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
    // The top-level folders the list installs into, spelled as on disk ("Game Files" for a list's
    // "game files/..."); in a shared game folder any other folder at the top may be a player's,
    // whatever it is named now, "game files" beside "Game Files" too.
    std::vector<std::string> listedTops;
    for (const FileEntry& entry : list.files)
        if (const size_t slash = entry.path.find('/'); slash != std::string::npos)
            listedTops.push_back(lookup.OnDisk(entry.path.substr(0, slash)));
    std::sort(listedTops.begin(), listedTops.end());
    listedTops.erase(std::unique(listedTops.begin(), listedTops.end()), listedTops.end());
    const bool shared = IsSharedFolder(gameFolder);
    SteeringCheck steering(gameFolder);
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
        if (const size_t slash = path.find('/');
            shared && slash != std::string::npos &&
            !std::binary_search(listedTops.begin(), listedTops.end(), std::string_view(path).substr(0, slash)))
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
    // A swept file and the folder it was judged in (an index into `judged`, the folders' identities
    // in walk order, one for each run of files from one folder).
    struct SweptFile {
        std::string path;
        size_t folder;
    };
    using FolderId = std::pair<uint64_t, uint64_t>;
    std::vector<SweptFile> swept;
    std::vector<FolderId> judged, refusedIn;
    std::vector<std::string> leftAlone;
    size_t heldBytes = 0;
    uint64_t sweptPrograms = 0;
    const auto hold = [&](std::vector<std::string>& into, const std::string& path) {
        const size_t cost = sizeof(std::string) + path.size() + 1;
        if (heldBytes + cost > kMaxSweptPathBytes) return false;
        heldBytes += cost;
        into.push_back(path);
        return true;
    };
    // Each swept file is counted with the folder it was judged in, as if each began a run of its own.
    const auto holdSwept = [&](const std::string& path, const FolderId& in) {
        const size_t cost = sizeof(SweptFile) + path.size() + 1 + sizeof(FolderId) + sizeof(Plan::JudgedFolder);
        if (heldBytes + cost > kMaxSweptPathBytes) return false;
        heldBytes += cost;
        if (judged.empty() || judged.back() != in) judged.push_back(in);
        swept.push_back({path, judged.size() - 1});
        return true;
    };
    WalkFiles(
        gameFolder,
        [&](int folder, const std::string& name, const std::string& path) {
            const Sweep what = decide(path);
            if (what == Sweep::kKeep) return;
            if (what == Sweep::kLeaveAlone) {
                hold(leftAlone, path);
                return;
            }
            // A file that someone else could have moved where it is, and could not remove
            // themselves, is not this run's to remove, whether this user may remove it or not: a
            // neighbour's own folder in the game's is left to the neighbour, never refused.
            if (steering.Steerable(folder, name, path)) {
                ++plan.sweepSteered;
                return;
            }
            const FolderId in{static_cast<uint64_t>(steering.Folder().st_dev),
                              static_cast<uint64_t>(steering.Folder().st_ino)};
            if (!MayRemove(folder, name)) {
                if (plan.sweepRefused.size() < kMaxNamedSweepRefusals) {
                    plan.sweepRefused.push_back(path);
                    refusedIn.push_back(in);
                } else {
                    ++plan.sweepRefusedLeft;
                }
                return;
            }
            if (!holdSwept(path, in)) {
                ++plan.sweepLeft;
                return;
            }
            if (what == Sweep::kRemoveProgram) ++sweptPrograms;
        },
        late);
    if (late()) {
        plan.stopped = true;
        return plan;
    }
    // In the order of a walk that takes each folder's names in byte order, whatever order the
    // disk handed them out in.
    std::sort(swept.begin(), swept.end(),
              [](const SweptFile& a, const SweptFile& b) { return WalkOrderLess(a.path, b.path); });
    std::sort(leftAlone.begin(), leftAlone.end(), WalkOrderLess);
    const auto judgedIn = [&plan](const FolderId& in) {
        if (plan.sweptFolders.empty() || plan.sweptFolders.back().device != in.first ||
            plan.sweptFolders.back().inode != in.second)
            plan.sweptFolders.push_back({plan.deletes.size() + plan.sweepRefused.size(), in.first, in.second});
    };
    // The refusals follow the deletions: counted from the end of the deletions once these are in.
    std::vector<std::string> refused = std::move(plan.sweepRefused);
    plan.sweepRefused.clear();
    plan.deletes.reserve(plan.deletes.size() + swept.size());
    for (SweptFile& file : swept) {
        judgedIn(judged[file.folder]);
        plan.deletes.push_back(std::move(file.path));
    }
    for (size_t i = 0; i < refused.size(); ++i) {
        judgedIn(refusedIn[i]);
        plan.sweepRefused.push_back(std::move(refused[i]));
    }
    plan.leftAlone = std::move(leftAlone);
    plan.programDeletes += sweptPrograms;
    plan.stopped = RunNow() >= options.deadline;
    return plan;
}

}  // namespace patch
