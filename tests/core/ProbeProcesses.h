// Several processes doing the same thing at once: copies of this test program, each running one
// probe case (a case that skips itself unless its environment variable is set) and started by
// tests/OwnProgramChild.h, never by a fork of the test process. Every copy waits at a start line until all
// are there, so that they meet in the code under test rather than one after the other.
#pragma once
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/OwnProgramChild.h"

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
    ~Crowd() { Release(); }
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    // Starts `count` copies running the cases of `filter` with `variable`=`value` in their
    // environment; they wait at the start line until Release. False when one could not start.
    bool Start(int count, const std::string& filter, const std::string& variable, const std::string& value) {
        if (start_[1] < 0 && ::pipe2(start_, O_CLOEXEC) != 0) return false;
        for (int i = 0; i < count; ++i) {
            copies_.push_back(std::make_unique<morvane_test::OwnProgramChild>());
            if (!copies_.back()->Start(filter, {{variable, value}}, Output(copies_.size() - 1),
                                       {{start_[0], kStartLine}}))
                return false;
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

    // Releases the copies and waits for each (a copy still running after `limit` is killed and
    // fails); true when each passed its case. `report` gets the output of those that did not.
    bool Finish(std::string& report, std::chrono::seconds limit = std::chrono::seconds(300)) {
        Release();
        bool all = true;
        for (size_t i = 0; i < copies_.size(); ++i) {
            const int status = copies_[i]->Wait(limit);
            if (status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) continue;
            all = false;
            std::ifstream in(Output(i));
            std::stringstream text;
            text << in.rdbuf();
            report += "copy " + std::to_string(i) + " (status " + std::to_string(status) + "):\n" + text.str() + "\n";
        }
        copies_.clear();
        return all;
    }

private:
    std::string Output(size_t i) const { return folder_ + "/copy-" + std::to_string(i) + ".out"; }

    std::string folder_;
    std::vector<std::unique_ptr<morvane_test::OwnProgramChild>> copies_;
    int start_[2] = {-1, -1};
};

}  // namespace probe_processes
