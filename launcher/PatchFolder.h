// Reaching a file below the game folder without ever leaving it: every folder on the way is opened
// relative to the one before it (openat with O_NOFOLLOW), so a symbolic link inside the game
// folder, whether placed before the update or during it, is refused instead of followed.
#pragma once
#include <string>
#include <vector>

namespace patch {

// An open folder below the game folder and the name of one entry in it. Closes the folder.
class FolderEntry {
public:
    FolderEntry() = default;
    ~FolderEntry();
    FolderEntry(const FolderEntry&) = delete;
    FolderEntry& operator=(const FolderEntry&) = delete;

    // Opens the folder that holds `relative` ('/' between components, each existing one spelled as
    // on disk) below `root`, refusing a symbolic link or anything else that is not a folder on the
    // way. With `create`, missing folders are made. False with errno set when it cannot be reached.
    bool Open(const std::string& root, const std::string& relative, bool create);

    // Removes again, innermost first, the folders the last Open made, each through the open folder
    // that holds it and only while it is empty: a refused download leaves no trace behind.
    void RemoveCreated(const std::string& root);

    // After a failed Open: the part of `relative` whose last component could not be opened or made
    // as a folder ("" when the game folder itself failed or the path was malformed), and whether a
    // symbolic link stands there.
    const std::string& Blocked() const { return blocked_; }
    bool BlockedByLink() const { return blockedByLink_; }

    bool IsOpen() const { return fd_ >= 0; }
    int Folder() const { return fd_; }
    const std::string& Name() const { return name_; }
    // A path to `name` (the entry's own name when empty) in the open folder that the system
    // resolves through the open descriptor, never through the folder's names.
    std::string PathOf(const std::string& name = {}) const;

private:
    int fd_ = -1;
    std::string name_;
    std::vector<std::string> created_;  // the folders the last Open made, outermost first
    std::string blocked_;
    bool blockedByLink_ = false;
};

}  // namespace patch
