// Working below a folder through open folder descriptors: each folder under the one the caller
// opened is reached with openat (O_DIRECTORY, O_NOFOLLOW) through the open folder that holds it and
// is never looked up again by its path. A local user who swaps a folder for a symbolic link while
// the work runs therefore cannot lead a read, write or removal out of the folder: the link is never
// entered, and what was opened before the swap stays what is worked on.
#pragma once
#include <chrono>
#include <functional>
#include <string>

struct stat;

// Opens the entry `name` of the open folder `parent` as a folder, never through a symbolic link
// (a link there, or anything that is not a folder, is refused). The descriptor (close-on-exec), or
// -1 with errno set.
int OpenFolderAt(int parent, const std::string& name);

// Visits what the open folder `folder` holds, depth first, each folder's entries in the order the
// system hands them out, as they are read: no folder's listing is kept, so whatever a folder holds
// the walk needs no more memory than one open folder and one path per level. Only regular files and
// folders are visited; symbolic links and anything else are neither followed nor visited. `visit`
// gets the open folder that holds the entry, its name there, its relative path (`prefix` + '/' +
// name ..., the name alone below an empty prefix) and whether it is a folder; a folder comes after
// everything inside it. Folders are entered down to `levels` levels below `folder` (0: only its own
// entries); deeper ones are still visited. A folder that became a link or a file since it was read
// is not entered. `folder` stays the caller's (it is read through a descriptor of its own). False
// when it cannot be read as a folder. When `stop` is given, the walk ends as soon as it answers true
// (it is asked before each entry), so that a walk of a huge tree keeps within a time budget.
using OpenFolderVisit =
    std::function<void(int folder, const std::string& name, const std::string& relative, bool isFolder)>;
bool StreamOpenFolder(int folder, const std::string& prefix, int levels, const OpenFolderVisit& visit,
                      const std::function<bool()>& stop = {});

// Removes the folder `name` of the open folder `parent` with everything inside it (links, FIFOs and
// the like as themselves, never followed), each removal made through the open folder that holds
// the entry, but only while it is the folder `folder` (its device and inode, as the caller found
// and checked it): a folder put at its name meanwhile is left as it is, and the answer is false.
// It goes in one walk, the deepest entries first, whatever its depth and width, with a bounded
// number of folders open. The walk stops at `deadline`. True when nothing stands at `name`
// afterwards.
bool RemoveFolderTreeAt(int parent, const std::string& name, const struct stat& folder,
                        std::chrono::steady_clock::time_point deadline);
