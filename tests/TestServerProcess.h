// Test support: runs tools/testserver as a child process on a free loopback port.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

class TestServerProcess {
public:
    // Starts `program --port 0 <args...>` and reads the port it prints. With `errorLog`, the server's
    // own log (its standard error) goes to that file.
    TestServerProcess(const std::string& program, const std::vector<std::string>& args,
                      const std::string& errorLog = "") {
        int out[2];
        if (pipe(out) != 0) return;
        std::vector<std::string> argv0 = {program, "--port", "0"};
        argv0.insert(argv0.end(), args.begin(), args.end());
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            if (!errorLog.empty()) {
                if (FILE* err = std::fopen(errorLog.c_str(), "w")) dup2(fileno(err), STDERR_FILENO);
            }
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv;
            for (std::string& a : argv0) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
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
