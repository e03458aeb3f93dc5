// The program's threads as the kernel shows them, by the name a thread gave itself (any test
// program of this process's threads).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

// How many times the thread named `name` went to sleep and was woken; -1 when no thread of this
// process has that name.
inline long ThreadWakeUps(const std::string& name) {
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream comm(task.path() / "comm");
        std::string shown;
        std::getline(comm, shown);
        if (shown != name) continue;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
        return 0;
    }
    return -1;
}
