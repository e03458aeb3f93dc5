// A work a benchmark measures in a process of its own: a fresh process of the benchmark program
// (tests/OwnProgramChild.h starts it), which does that work and nothing else. A plain fork of the
// benchmark program, whose other threads (a loopback server's) may hold a lock at that moment,
// would leave the child waiting forever for whatever it then calls that takes it.
//
// A work is registered by name (Register, at static initialisation) and handed its arguments as
// text; the program's main (bench/BenchMain.cpp) does it when started as its child. The child
// measures the work's wall time, and reads its own peak resident set at its end: a spawned child's
// resource usage, as its parent's wait reports it, also counts the parent's peak, whose memory the
// child shared until it started the program afresh.
#pragma once
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/OwnProgramChild.h"

namespace bench_child {

// A work: its exit status (0: done) for its arguments.
using Work = std::function<int(const std::vector<std::string>& arguments)>;

using Works = morvane_test::NamedWorks<Work>;

// Registers `work` under `name` (at static initialisation: `const bool x = Register(...)`).
inline bool Register(const std::string& name, Work work) { return Works::Register(name, std::move(work)); }

// The argument that makes the program a child: `--bench-child NAME ARGUMENT...`.
inline constexpr const char* kChildFlag = "--bench-child";
// The child's descriptor for what it measured of itself.
inline constexpr int kMeasureDescriptor = 200;

// This process's peak resident set (KiB), -1 when it cannot be read.
inline long OwnPeakKiB() {
    long peak = -1;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmHWM: %ld kB", &peak) == 1) break;
        std::fclose(status);
    }
    return peak;
}

// In main, first: when the arguments make this process a child, does its work, tells its peak
// and the work's wall time, and gives its exit status in `status` (2 for a work nobody
// registered); false otherwise.
inline bool RunIfChild(int argc, char** argv, int& status) {
    if (argc < 3 || std::strcmp(argv[1], kChildFlag) != 0) return false;
    // (Not handed on to what the work starts, which would keep the parent reading.)
    ::fcntl(kMeasureDescriptor, F_SETFD, FD_CLOEXEC);
    const auto work = Works::All().find(argv[2]);
    if (work == Works::All().end()) {
        std::fprintf(stderr, "no work named %s\n", argv[2]);
        status = 2;
        return true;
    }
    const auto start = std::chrono::steady_clock::now();
    status = work->second(std::vector<std::string>(argv + 3, argv + argc));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string told = std::to_string(OwnPeakKiB()) + " " + std::to_string(seconds);
    if (::write(kMeasureDescriptor, told.data(), told.size()) != static_cast<ssize_t>(told.size())) status = 3;
    return true;
}

struct Measure {
    long peakKiB = -1;  // -1: the work failed
    double seconds = 0;
};

// Does the work `name` with `arguments` in a fresh process of this program and waits for its end:
// the child's peak resident set (KiB) and the work's wall time.
inline Measure MeasureWork(const std::string& name, const std::vector<std::string>& arguments) {
    Measure measure;
    int toldPipe[2];
    if (::pipe2(toldPipe, O_CLOEXEC) != 0) return measure;
    std::vector<std::string> childArguments{kChildFlag, name};
    childArguments.insert(childArguments.end(), arguments.begin(), arguments.end());
    morvane_test::OwnProgramChild child;
    const bool started = child.StartWithArguments(childArguments, {}, "", {{toldPipe[1], kMeasureDescriptor}});
    ::close(toldPipe[1]);
    std::string told;
    char buffer[64];
    for (ssize_t n; started && (n = ::read(toldPipe[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        told.append(buffer, static_cast<size_t>(n));
    }
    ::close(toldPipe[0]);
    const int status = child.WaitWithoutLimit();
    long peak = -1;
    double seconds = 0;
    if (started && status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
        std::sscanf(told.c_str(), "%ld %lf", &peak, &seconds) == 2 && peak >= 0) {
        measure.peakKiB = peak;
        measure.seconds = seconds;
    }
    return measure;
}

}  // namespace bench_child
