// An X server of a test's own (Xvfb), on a display number it picks itself.
#pragma once
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

// An X server of the test's own; Xvfb picks a free display number and reports it through a pipe.
class PrivateXServer {
public:
    // depth: bits per pixel of the screen (24, or 16 as the headless run uses).
    explicit PrivateXServer(int depth = 24, int width = 320, int height = 240) {
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
        int fds[2];
        if (::pipe(fds) != 0) return;
        // The server gets the pipe's end as its descriptor 3 and no other of the test's: a pipe it
        // kept open (another child's, a death test's) would never see its end.
        const char* argv[] = {"Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addclosefrom_np(&actions, 4);
        const int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (rc != 0) {
            pid_ = -1;
            ::close(fds[0]);
            return;
        }
        // Xvfb tries the display numbers one by one, and on a machine loaded with other tests (each
        // starting servers of its own) that takes seconds: a minute is for a server that hangs.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (::poll(&p, 1, 60000) > 0) {
            char c;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
            number.push_back(c);
        }
        ::close(fds[0]);
        if (!number.empty())
            display_ = std::atoi(number.c_str());
        else
            Stop();
    }
    ~PrivateXServer() { Stop(); }
    int Display() const { return display_; }
    pid_t Pid() const { return pid_; }

private:
    void Stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    pid_t pid_ = -1;
    int display_ = -1;
};
