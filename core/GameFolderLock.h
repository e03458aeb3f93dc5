// The game folder's update lock: an fcntl write lock on "qyx-update.lock" in the game folder
// itself, taken by every run that changes the folder (an update run, the copy of a test server's
// folder), whichever OS user runs it. Each user's own lock in the user folder keeps that user's
// runs apart; this one keeps apart the runs of every user who may write into a shared game folder.
//
// A write lock needs the file open for writing, and a read lock (the only other kind that could
// stand in its way) needs it open for reading; so the file is made readable and writable by exactly
// those who can write the folder: its owner, its group when that is the folder's group and the
// folder's group may write it, and everyone when everyone may write the folder. A user who can only
// read the folder can neither open the file nor hold the lock (an flock on it, had they the file
// open, would not conflict either). The user who owns it, or root, sets those bits (and root gives
// the file to the folder's owner and group), whatever the creation mask, before any wait; where
// one owner and group cannot name the writers (the folder's owner is not in the folder's group),
// an ACL names the one left out.
//
// It is opened without following a link and without blocking, and taken only when it is a regular
// file of one name. It is never removed: a new file at the name would be a second lock. A run that
// cannot take it writes nothing in the game folder.
#pragma once
#include <chrono>
#include <functional>
#include <string>

inline constexpr const char* kGameFolderLockName = "qyx-update.lock";
// The longest a run waits for other runs before it gives up: an update run for this player's other
// clients and the game folder's lock together, a test folder's copy for the game folder's lock.
inline constexpr int kGameFolderLockWaitMs = 120000;

class GameFolderLock {
public:
    enum class Result {
        kTaken,     // held until the object goes
        kNoLock,    // this user cannot write the game folder at all: the run may only read it
        kNoAccess,  // this user may write the folder but cannot open the lock file for writing
        kBusy,      // another run still held it at the end of the wait
        kRefused,   // something other than a regular file stands at its name; `error` says what
    };

    GameFolderLock() = default;
    ~GameFolderLock();
    GameFolderLock(const GameFolderLock&) = delete;
    GameFolderLock& operator=(const GameFolderLock&) = delete;

    // Takes the lock of the game folder `folder`, waiting until `until` while another run holds it;
    // `onWait` (when given) is called once when the wait begins. `error` says why when it was not
    // taken.
    Result Take(const std::string& folder, std::chrono::steady_clock::time_point until,
                const std::function<void()>& onWait, std::string& error);
    bool Held() const { return fd_ >= 0; }
    // Releases the lock.
    void Release();

private:
    int fd_ = -1;
};

// The path of the lock file of the game folder `folder`.
std::string GameFolderLockPath(const std::string& folder);
