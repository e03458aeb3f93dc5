// Several processes doing the same thing at once: copies of this test program, each running one
// probe case (a case that skips itself unless its environment variable is set) and started by
// posix_spawn, never by a fork of the test process. Every copy waits at a start line until all
// are there, so that they meet in the code under test rather than one after the other.
#pragma once
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace probe_processes {

// The descriptor a copy finds its start line on.
inline constexpr int kStartLine = 3;

// In a probe case: true when this process is a copy started for the variable (its value in
// `value`); it then waits for the start, which comes when every copy runs.
inline bool IsProbe(const char* variable, std::string& value) {
    const char* v = std::getenv(variable);
    if (!v) return false;
    value = v;
    char c;
    for (;;) {
        const ssize_t got = ::read(kStartLine, &c, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
    }
    ::close(kStartLine);
    return true;
}

class Crowd {
public:
    // `outputFolder` takes each copy's output.
    explicit Crowd(std::string outputFolder) : folder_(std::move(outputFolder)) {}
    ~Crowd() {
        Release();
        for (pid_t pid : pids_) ::waitpid(pid, nullptr, 0);
    }
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    // Starts `count` copies running the cases of `filter` with `variable`=`value` in their
    // environment; they wait at the start line until Release. False when one could not start.
    bool Start(int count, const std::string& filter, const std::string& variable, const std::string& value) {
        if (start_[1] < 0 && ::pipe2(start_, O_CLOEXEC) != 0) return false;
        std::string program(4096, '\0');
        const ssize_t n = ::readlink("/proc/self/exe", program.data(), program.size());
        if (n <= 0) return false;
        program.resize(static_cast<size_t>(n));
        std::string filterArgument = "--gtest_filter=" + filter;
        std::string setting = variable + "=" + value;
        std::vector<char*> env;
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).rfind(variable + "=", 0) != 0) env.push_back(*e);
        env.push_back(setting.data());
        env.push_back(nullptr);
        for (int i = 0; i < count; ++i) {
            const std::string output = Output(pids_.size());
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            posix_spawn_file_actions_adddup2(&actions, 1, 2);
            posix_spawn_file_actions_adddup2(&actions, start_[0], kStartLine);
            char* argv[] = {program.data(), filterArgument.data(), nullptr};
            pid_t pid = 0;
            const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, env.data());
            posix_spawn_file_actions_destroy(&actions);
            if (rc != 0) return false;
            pids_.push_back(pid);
        }
        return true;
    }

    // Lets every copy go at once.
    void Release() {
        for (int& fd : start_) {
            if (fd >= 0) ::close(fd);
            fd = -1;
        }
    }

    // Releases the copies and waits for each; true when each passed its case. `report` gets the
    // output of those that did not.
    bool Finish(std::string& report) {
        Release();
        bool all = true;
        for (size_t i = 0; i < pids_.size(); ++i) {
            int status = 0;
            while (::waitpid(pids_[i], &status, 0) < 0 && errno == EINTR) {
            }
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) continue;
            all = false;
            std::ifstream in(Output(i));
            std::stringstream text;
            text << in.rdbuf();
            report += "copy " + std::to_string(i) + " (status " + std::to_string(status) + "):\n" + text.str() + "\n";
        }
        pids_.clear();
        return all;
    }

private:
    std::string Output(size_t i) const { return folder_ + "/copy-" + std::to_string(i) + ".out"; }

    std::string folder_;
    std::vector<pid_t> pids_;
    int start_[2] = {-1, -1};
};

}  // namespace probe_processes
