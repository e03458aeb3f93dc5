// A child process that is this test program started afresh, running only the cases of a filter (a
// probe, which skips itself in every other run). A test that needs work done in another process
// starts one: a plain fork of the test process, whose other threads (a test server's, a run's, SDL's)
// may hold a lock at that moment, leaves the child waiting forever for whatever the child then
// calls that takes it (the allocator's, the C library's, SDL's, the X library's). The benchmarks
// start their children with it too (bench/BenchChild.h), with arguments of their own.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace morvane_test {

// The works of one kind (`Work`) that a child started afresh may do, each registered by name at
// static initialisation (`const bool x = NamedWorks<Work>::Register(...)`) and found by the child.
template <class Work>
struct NamedWorks {
    static std::map<std::string, Work>& All() {
        static std::map<std::string, Work> works;
        return works;
    }
    static bool Register(const std::string& name, Work work) {
        All()[name] = std::move(work);
        return true;
    }
};

class OwnProgramChild {
public:
    OwnProgramChild() = default;
    OwnProgramChild(const OwnProgramChild&) = delete;
    OwnProgramChild& operator=(const OwnProgramChild&) = delete;
    // A child still running at the end is killed.
    ~OwnProgramChild() {
        Kill();
        if (!kept_.empty()) ::unlink(kept_.c_str());
    }

    // Starts the program's file through `path` from now on: a link to it in another folder, which
    // the child then takes for the program's folder.
    void UseProgramAt(std::string path) { program_ = std::move(path); }

    // Starts the program with `--gtest_filter=filter`, its environment the test's own (without
    // GoogleTest's variables, which would run other cases or repeat them) and `environment`.
    // Descriptors not marked close-on-exec are inherited, and each of `descriptors` (the test's,
    // the child's number) is handed over. The child's output goes to `output` when given (a file,
    // made or emptied), else to the test's. False when it could not start.
    bool Start(const std::string& filter, const std::vector<std::pair<std::string, std::string>>& environment,
               const std::string& output = "", const std::vector<std::pair<int, int>>& descriptors = {}) {
        return StartWithArguments({"--gtest_filter=" + filter}, environment, output, descriptors);
    }

    // Starts the program as Start does, with `arguments` in place of the filter.
    bool StartWithArguments(std::vector<std::string> arguments,
                            const std::vector<std::pair<std::string, std::string>>& environment,
                            const std::string& output = "", const std::vector<std::pair<int, int>>& descriptors = {}) {
        std::vector<std::string> variables;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("GTEST_", 0) == 0) continue;
            bool replaced = false;
            for (const auto& [name, value] : environment) replaced = replaced || entry.rfind(name + "=", 0) == 0;
            if (!replaced) variables.push_back(entry);
        }
        for (const auto& [name, value] : environment) variables.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (std::string& v : variables) envp.push_back(v.data());
        envp.push_back(nullptr);
        // Started through the system's link to this program (which still names it when a new build
        // has replaced the file), under its own name.
        std::string program = program_.empty() ? "/proc/self/exe" : program_, name = program;
        char path[4096];
        if (const ssize_t n = program_.empty() ? ::readlink(program.c_str(), path, sizeof path - 1) : 0; n > 0)
            name.assign(path, n);
        std::vector<char*> argv{name.data()};
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!output.empty()) {
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0644);
            posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        }
        for (const auto& [from, to] : descriptors) posix_spawn_file_actions_adddup2(&actions, from, to);
        const int rc = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) pid_ = -1;
        return rc == 0;
    }

    // Starts it as Start does, its output kept in a file of its own for Output().
    bool StartKeepingOutput(const std::string& filter,
                            const std::vector<std::pair<std::string, std::string>>& environment,
                            const std::vector<std::pair<int, int>>& descriptors = {}) {
        char path[] = "/tmp/morvane-child-output-XXXXXX";
        const int fd = ::mkstemp(path);
        if (fd < 0) return Start(filter, environment, "", descriptors);
        ::close(fd);
        kept_ = path;
        return Start(filter, environment, kept_, descriptors);
    }

    // What the child printed, when StartKeepingOutput kept it.
    std::string Output() const {
        std::string text;
        if (FILE* f = kept_.empty() ? nullptr : std::fopen(kept_.c_str(), "r")) {
            char buffer[4096];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
            std::fclose(f);
        }
        return text;
    }

    pid_t Pid() const { return pid_; }

    // Whether the child has ended, without waiting; `status` takes its wait status then.
    bool Ended(int& status) {
        if (pid_ <= 0) return true;
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
        pid_ = -1;
        return true;
    }

    // Waits for its end, at most `limit` (a bound on a hang, never a measure): its wait status, or
    // -1 when it was still running and was killed.
    int Wait(std::chrono::seconds limit = std::chrono::seconds(120)) {
        int status = -1;
        for (const auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
            if (Ended(status)) return status;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        Kill();
        return -1;
    }

    // Waits for its end however long it takes (the end of a measured run, in a benchmark): its
    // wait status, or -1 when it had not been started.
    int WaitWithoutLimit() {
        int status = -1;
        if (pid_ <= 0) return -1;
        while (::waitpid(pid_, &status, 0) < 0)
            if (errno != EINTR) {
                status = -1;
                break;
            }
        pid_ = -1;
        return status;
    }

    void Kill() {
        if (pid_ > 0 && ::kill(pid_, SIGKILL) == 0) ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    std::string kept_;
    std::string program_;  // "": this program, through /proc/self/exe
};

}  // namespace morvane_test
