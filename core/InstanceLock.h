// The instance checks, as per-user lock files in the user folder:
//   "client-NN.lock"   one slot per running client, held while it runs; the number of held slots
//                      tells whether another client of this user is running;
//   "logged-in.lock"   held by the client that is logged in; another client sees it taken.
// The locks are flock locks: the system drops them when a process ends, however it ends, and only
// processes of the same user can reach the folder.
#pragma once
#include <mutex>
#include <string>

class InstanceLocks {
public:
    static constexpr int kClientSlots = 32;
    static constexpr const char* kLoggedInFile = "logged-in.lock";

    InstanceLocks() = default;
    ~InstanceLocks();
    InstanceLocks(const InstanceLocks&) = delete;
    InstanceLocks& operator=(const InstanceLocks&) = delete;

    // The process-wide checks (start-up opens them on the user folder).
    static InstanceLocks& Instance();

    // Chooses the folder and takes a client slot. False when the folder cannot hold the files or
    // every slot is taken (the client then runs without a slot and counts as one).
    bool Open(const std::string& folder);
    // Releases everything.
    void Close();

    // Counts the clients of this user, this one included, and remembers the count.
    int CountRunningClients();
    // True when the last count is above 1; counts again first when `recount` is set (the display
    // release asks without a recount).
    bool IsAnotherClientRunning(bool recount);

    // Takes the logged-in marker (after a successful login). False when another client holds it.
    bool MarkLoggedIn();
    void ClearLoggedIn();
    // True when a client other than this one holds the logged-in marker.
    bool IsAnotherClientLoggedIn();

private:
    std::string SlotPath(int slot) const;
    // 1 held by someone else, 0 free, -1 cannot tell.
    int Probe(const std::string& path) const;

    std::mutex mutex_;
    std::string folder_;
    int slot_ = -1;
    int slotFd_ = -1;
    int loggedInFd_ = -1;
    int lastCount_ = 1;
};
