#include "core/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

int OpenLockFile(const std::string& path) {
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

// Takes an exclusive lock without waiting; the descriptor on success, else -1.
int TakeLock(const std::string& path) {
    const int fd = OpenLockFile(path);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

InstanceLocks::~InstanceLocks() { Close(); }

InstanceLocks& InstanceLocks::Instance() {
    static InstanceLocks* instance = new InstanceLocks;  // held until the process ends
    return *instance;
}

std::string InstanceLocks::SlotPath(int slot) const {
    char name[32];
    std::snprintf(name, sizeof name, "client-%02d.lock", slot);
    return folder_ + "/" + name;
}

int InstanceLocks::Probe(const std::string& path) const {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return errno == ENOENT ? 0 : -1;  // a missing file is a free lock
    int result = 0;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) result = errno == EWOULDBLOCK ? 1 : -1;
    ::close(fd);  // also drops the probe's own lock
    return result;
}

bool InstanceLocks::Open(const std::string& folder) {
    Close();
    std::lock_guard<std::mutex> lock(mutex_);
    folder_ = folder;
    while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
    for (int slot = 0; slot < kClientSlots; ++slot) {
        const int fd = TakeLock(SlotPath(slot));
        if (fd >= 0) {
            slot_ = slot;
            slotFd_ = fd;
            return true;
        }
    }
    return false;
}

void InstanceLocks::Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (slotFd_ >= 0) ::close(slotFd_);
    if (loggedInFd_ >= 0) ::close(loggedInFd_);
    slotFd_ = loggedInFd_ = slot_ = -1;
    lastCount_ = 1;
}

int InstanceLocks::CountRunningClients() {
    std::lock_guard<std::mutex> lock(mutex_);
    int count = 1;  // this client, with or without a slot
    if (!folder_.empty()) {
        for (int slot = 0; slot < kClientSlots; ++slot)
            if (slot != slot_ && Probe(SlotPath(slot)) == 1) ++count;
    }
    lastCount_ = count;
    return count;
}

bool InstanceLocks::IsAnotherClientRunning(bool recount) {
    if (recount) CountRunningClients();
    std::lock_guard<std::mutex> lock(mutex_);
    return lastCount_ > 1;
}

bool InstanceLocks::MarkLoggedIn() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (loggedInFd_ >= 0) return true;
    if (folder_.empty()) return false;
    loggedInFd_ = TakeLock(folder_ + "/" + kLoggedInFile);
    return loggedInFd_ >= 0;
}

void InstanceLocks::ClearLoggedIn() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (loggedInFd_ >= 0) ::close(loggedInFd_);
    loggedInFd_ = -1;
}

bool InstanceLocks::IsAnotherClientLoggedIn() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (loggedInFd_ >= 0 || folder_.empty()) return false;
    return Probe(folder_ + "/" + kLoggedInFile) == 1;
}
