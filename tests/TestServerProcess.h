// Test support: runs tools/testserver as a child process on a free loopback port.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class TestServerProcess {
public:
    // Starts `program --port 0 <args...>` and reads the port it prints. With `errorLog`, the server's
    // own log (its standard error) goes to that file.
    TestServerProcess(const std::string& program, const std::vector<std::string>& args,
                      const std::string& errorLog = "") {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) return;
        std::vector<std::string> argv0 = {program, "--port", "0"};
        argv0.insert(argv0.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : argv0) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Spawned, never a fork that goes on in the child: the test process's other threads may
        // hold a lock the child would wait for.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        if (!errorLog.empty())
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0644);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        FILE* f = fdopen(out[0], "r");
        char line[256] = {};
        if (f && std::fgets(line, sizeof line, f)) {
            const std::string text = line;
            const size_t colon = text.rfind(':');
            if (text.rfind("testserver listening on 127.0.0.1:", 0) == 0 && colon != std::string::npos)
                port_ = static_cast<uint16_t>(std::stoi(text.substr(colon + 1)));
        }
        if (f) std::fclose(f);
    }
    ~TestServerProcess() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    TestServerProcess(const TestServerProcess&) = delete;
    TestServerProcess& operator=(const TestServerProcess&) = delete;

    uint16_t Port() const { return port_; }
    // The server's process, for signals (a stall: SIGSTOP, then SIGCONT).
    pid_t Pid() const { return pid_; }

    // The exit status once the server has stopped by itself, or -1 after the deadline.
    int WaitExit(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    uint16_t port_ = 0;
    bool exited_ = false;
};
