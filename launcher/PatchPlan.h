// The update plan: which listed files to download and which local files to delete, worked out
// from a verified patch list and the game folder. Planning only reads (and refreshes the hash
// cache of the state); it changes nothing on disk.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "launcher/PatchList.h"
#include "launcher/PatchState.h"

namespace patch {

struct PlanOptions {
    bool sweepAllowed = false;    // the caller permits removing files the list does not name
    bool keepExtraFiles = false;  // the user keeps unnamed files that are not programs
    std::string ownProgramPath;   // the running program relative to the game folder ('/'), or ""
    // Where the user folder lies in the game folder, relative with '/': "." when the game folder is
    // the user folder itself (a user without a usable home folder whose game folder is theirs
    // alone), "" when it lies elsewhere. Below a user folder inside the game folder every file
    // stays; in the game folder itself every file at the top (an unnamed program there stays too).
    std::string userFolder{};
    // What a player without a home folder keeps at the game folder's top level (an older client
    // made the game folder such a player's user folder whoever else could write it): the folders
    // (`userSubfolders`, kept whole) and the files (`userFiles`, names or '*' patterns), matched
    // whatever their letter case. No sweep removes them, whoever runs it.
    std::vector<std::string> userSubfolders{};
    std::vector<std::string> userFiles{};
    // Planning stops here, on the run's clock (PatchClock.h; the run's budget covers it): the plan
    // then has `stopped` set.
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
};

struct Plan {
    std::vector<FileEntry> downloads;  // in list order
    // The list's deletions in list order, then the swept files in walk order, as spelled.
    std::vector<std::string> deletes;
    // Local files the sweep met that cannot be reached one folder at a time (an empty, "." or ".."
    // component), in walk order: left alone.
    std::vector<std::string> leftAlone;
    uint64_t programDeletes = 0;  // how many deletes are program or library files
    // Files the sweep would remove beyond what one plan holds (kMaxSweptPathBytes): not in
    // `deletes`, left for the next run.
    uint64_t sweepLeft = 0;
    // Files the sweep would remove that this user may not remove (a folder it may not write, or
    // another user's file in a sticky folder), in walk order: the first kMaxNamedSweepRefusals,
    // kept apart from `deletes` and outside its bound, so that they never take the place of files
    // that can go; the run refuses them after its deletions. The rest are counted.
    std::vector<std::string> sweepRefused;
    uint64_t sweepRefusedLeft = 0;
    // Files the sweep would remove that stay because another user could have moved them where they
    // are (or a folder on their way) without being able to remove them: a neighbour who may write a
    // shared game folder can rename a player's "SaveGame" to "Game Files" or "SaveGame.bak", but
    // cannot remove the saved games in it.
    uint64_t sweepSteered = 0;
    // The folders the sweep judged its files in, by identity (the open folder the walk read), in
    // runs: the swept files from `first` up to the next run's `first` lie in that folder, counted
    // through `deletes` and then `sweepRefused`. A swept file is removed only from the very folder
    // it was judged in: a rename after the plan (a player's "Screenshot" moved in the place of
    // "Game Files") leads the removal nowhere else. The list's own deletions, and a plan made
    // otherwise, have none.
    struct JudgedFolder {
        size_t first = 0;
        uint64_t device = 0;
        uint64_t inode = 0;
    };
    std::vector<JudgedFolder> sweptFolders;
    uint64_t totalBytes = 0;     // uncompressed bytes of the downloads
    std::string ownProgramPath;  // from the options: replacing or deleting it needs a restart
    bool stopped = false;        // the deadline came first: the plan is incomplete, carry none of it out
    // The list's paths as the plan found them on disk: carrying out the plan looks them up through
    // it, so that no folder is read twice in another letter case in one run.
    std::shared_ptr<PathLookup> lookup;
};

// The most bytes the swept paths of one plan take (with their strings and the folders they were
// judged in): the sweep decides each file as its walk finds it and keeps only those it removes, up
// to this bound.
inline constexpr size_t kMaxSweptPathBytes = size_t{8} << 20;

// How many of the sweep's finds that this user may not remove one plan names.
inline constexpr size_t kMaxNamedSweepRefusals = 100;

// The sweep's own keep patterns.
extern const std::vector<std::string> kBuiltInKeepPatterns;

// Compares `list` with `gameFolder` for the chosen server folder (may be empty). Cannot fail: a
// file that cannot be read counts as changed. The list's entries never touch server folders named
// "test_..." (neither downloads nor the list's deletions); the sweep covers them like any other.
Plan PlanUpdate(const List& list, const std::string& gameFolder, const std::string& chosenServerFolder, State& state,
                const PlanOptions& options);

}  // namespace patch
