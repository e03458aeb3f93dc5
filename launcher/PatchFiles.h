// The patch library's only contact with the disk: joining list paths to the game folder, walking
// it, creating folders, deleting files, and moving a new file over an old one.
//
// Paths join with '/'. Components of a list path that already exist under the game folder are
// found whatever their letter case on disk (so an update replaces "Game Files/A.dda" when the list
// says "game files/a.dda"); components that do not exist yet take the list's spelling.
#pragma once
#include <dirent.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace patch {

// Set-aside suffix of a target that could not be replaced in place.
inline constexpr const char* kSetAsideSuffix = ".qyxold";
// Suffix of an update's temporary file (<name>.<unique tag>.qyxnew).
inline constexpr const char* kTemporarySuffix = ".qyxnew";
// Folders at this level below the top (level 0) or deeper are not walked.
inline constexpr int kMaxWalkDepth = 24;

// `folder` + '/' + `relative`, each existing component of `relative` spelled as on disk (the
// folder itself is taken as given). An empty folder gives the relative path alone.
std::string JoinPath(const std::string& folder, const std::string& relative);

// The part of `path` before its last '/' or '\'; "" when there is none or it is the first byte.
std::string ParentFolder(const std::string& path);

// True when `path` names an existing folder (a link to a folder counts).
bool IsDirectory(const std::string& path);

// Size and last-write time of the regular file at `path` (a link is not followed); the time in
// 100-nanosecond units since 1601-01-01 UTC. False for a missing path, a folder or a link.
bool GetFileSizeAndTime(const std::string& path, uint64_t& size, uint64_t& mtime);

// What tells the hash cache that a file still holds the bytes it hashed: the size and last-write
// time (as GetFileSizeAndTime gives them), which the file's owner can set to anything, and the
// status change time (nanoseconds since 1970), inode and device, which only the system sets: any
// write, a time set by hand or another file renamed in changes one of them.
struct FileStamp {
    uint64_t size = 0;
    uint64_t mtime = 0;
    uint64_t ctime = 0;
    uint64_t inode = 0;
    uint64_t device = 0;
};

// The stamp of the open regular file `fd`; false for anything else.
bool GetOpenFileStamp(int fd, FileStamp& stamp);

// Creates `path` and its missing parents; true when the folder exists afterwards.
bool CreateFolders(const std::string& path);

// Moves `source` over `target`. When the system refuses to replace the target in place (in use or
// no permission), the target is first moved to target + ".qyxold" and `setAside` is set; if the
// new file then still cannot be moved in, the old target is put back. True when the new file now
// stands at the target.
bool ReplaceFile(const std::string& source, const std::string& target, bool& setAside);

// Writes `text` as the whole of `path`: into a temporary beside it (made exclusively, mode 0644
// whatever the umask), flushed to the disk, then moved over the name with ReplaceFile (a link at
// the name is replaced, not followed). When a step fails the temporary goes, the old file stands
// and `error` says why.
bool WriteWholeFile(const std::string& path, const std::string& text, std::string& error);

// Walks `folder` depth first, each folder's entries in the order the system hands them out, as it
// reads them: no folder's listing is kept, so whatever a folder holds the walk's memory stays
// bounded by its depth. Every folder below `folder` is opened through the one holding it (openat
// with O_NOFOLLOW), so a folder that is swapped for a symbolic link meanwhile is never entered.
// Symbolic links are neither followed nor listed, nor is anything that is not a regular file or
// folder. `visit` receives each entry with the open folder that holds it, its name there, its
// relative path (`prefix` + '/' + name ...) and whether it is a folder; a folder comes after
// everything inside it. Folders below level 24 are not entered (they are still visited). The walk
// ends as soon as `stop` (when given) answers true; it is asked before each entry. False when
// `folder` cannot be opened as a folder.
using FolderVisit =
    std::function<void(int folder, const std::string& name, const std::string& relative, bool isFolder)>;
bool WalkOpenFolders(const std::string& folder, const std::string& prefix, const FolderVisit& visit,
                     const std::function<bool()>& stop = {});

// Every file below `folder`, relative with '/', in the order of a walk that takes each folder's
// names in byte order (it holds them all: for the publisher's own release folder, not for a game
// folder); false when `folder` is not a folder. When `stop` is given, the walk ends as soon as it
// answers true (see WalkOpenFolders), and `files` holds what was found until then.
bool ListFiles(const std::string& folder, std::vector<std::string>& files, const std::function<bool()>& stop = {});

// Hands each file below `folder` to `file` as WalkOpenFolders finds it: the open folder that holds
// it, its name there and its relative path ('/' between names). Unlike ListFiles it keeps no list,
// of the files or of any folder's names. False when `folder` is not a folder. `stop` as for
// WalkOpenFolders.
using FileVisit = std::function<void(int folder, const std::string& name, const std::string& relative)>;
bool WalkFiles(const std::string& folder, const FileVisit& file, const std::function<bool()>& stop = {});

// Removes the entry `name` of the open folder `folder`: a file (or a link itself, never what it
// points to), or with `isFolder` an empty folder. True when it is gone.
bool RemoveInFolder(int folder, const std::string& name, bool isFolder);

// The order of a depth-first walk that takes each folder's names in byte order.
bool WalkOrderLess(const std::string& a, const std::string& b);

// True when `path` looks like a game folder: not a root, and it holds a "Game Files" folder.
bool IsInstallFolder(const std::string& path);

// The paths of one run's list spelled as the disk spells them, as JoinPath does, with the letter-case
// look-ups of the whole run shared: a component missing as written is looked for in another letter
// case in one pass over its folder, which finds at once the stored spelling of every name the
// run's paths ask for in that folder, and no folder is read so twice by one lookup. So a run that
// adds many files to a folder someone filled with names reads that folder once, not once a file,
// and holds only the names its own paths ask for, whatever the folder holds. Only the components
// of the paths given at the start are looked for in another letter case; others are taken as
// written. A component found nowhere takes the spelling it is first asked for in, so that the
// folder or file the run makes for it serves every later spelling too.
class PathLookup {
public:
    PathLookup(std::string gameFolder, const std::vector<std::string>& paths);
    // `relative` below the game folder: the game folder + '/' + the spelling on disk.
    std::string Join(const std::string& relative);
    // `relative` as spelled on disk, below the game folder.
    std::string OnDisk(const std::string& relative);
    // True when this is a lookup of `gameFolder` (a '/' at its end aside).
    bool Serves(const std::string& gameFolder) const;

private:
    std::string Stored(const std::string& folderOnDisk, const std::string& loweredFolder, const std::string& name);

    std::string root_;
    // The lower-cased names the paths ask for, by the lower-cased folder that holds them.
    std::unordered_map<std::string, std::unordered_set<std::string>> wanted_;
    // By folder as spelled on disk (relative): each wanted lower-cased name's stored spelling, or ""
    // when the folder holds none.
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> read_;
};

// Test seam: the rename and unlink calls that the functions above make, so that tests running as
// root can make them fail as a file in use or without permission would, or change the folder
// between two steps; and the folder reads of PathLookup's letter-case passes, which tests count.
// Only tests set it; restore with {}. `unlinkat` takes every removal, of a path (the folder
// AT_FDCWD) or of an entry of an open folder.
struct FileSystemCalls {
    int (*rename)(const char* from, const char* to) = nullptr;
    int (*unlinkat)(int folder, const char* name, int flags) = nullptr;
    DIR* (*opendir)(const char* folder) = nullptr;
};
void SetFileSystemCallsForTesting(const FileSystemCalls& calls);

}  // namespace patch
