// A second OS user for the tests that share a folder between users: a fresh process of the test
// program (tests/OwnProgramChild.h) that drops to another uid (tests run as root to have one) and
// does a work there, keeping what it opened (a file, a lock) until the test lets it go.
//
// A work is a function of the test files, registered by name (RegisterWork) and handed its
// arguments as text: the child is a new process, which shares no memory with the test. Each test
// program that uses OtherUser defines the probe that does the work once (MORVANE_OTHER_USER_PROBE).
#pragma once
#include <fcntl.h>
#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/OwnProgramChild.h"

namespace test_users {

// Users that no test file belongs to: the neighbour, and a third one who owns what the neighbour
// cannot open.
inline constexpr uid_t kNeighbour = 65534;
inline constexpr uid_t kThird = 65533;

// True when this process may switch to another user.
inline bool CanSwitchUser() { return ::geteuid() == 0; }

// A work another user does: its answer to its arguments.
using Work = std::function<std::string(const std::vector<std::string>& arguments)>;

inline std::map<std::string, Work>& Works() { return morvane_test::NamedWorks<Work>::All(); }

// Registers `work` under `name` (at static initialisation: `const bool x = RegisterWork(...)`).
inline bool RegisterWork(const std::string& name, Work work) {
    return morvane_test::NamedWorks<Work>::Register(name, std::move(work));
}

// The child's ends of its three pipes, and its variables.
inline constexpr int kAnswerDescriptor = 200, kTellDescriptor = 201, kFinishDescriptor = 202;
inline constexpr const char* kWorkVariable = "MORVANE_OTHER_USER_WORK";
inline constexpr const char* kUidVariable = "MORVANE_OTHER_USER_UID";
inline std::string ArgumentVariable(size_t i) { return "MORVANE_OTHER_USER_ARGUMENT" + std::to_string(i); }

inline bool WriteAll(int fd, const std::string& text) {
    for (size_t at = 0; at < text.size();) {
        const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += static_cast<size_t>(n);
    }
    return true;
}

inline std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

// In a work: tells the test a line while the work goes on (OtherUser::Heard reads it).
inline void Tell(const std::string& line) { WriteAll(kTellDescriptor, line + "\n"); }

// In a work: waits until the test lets the work go (OtherUser::Finish).
inline void WaitForTheTest() {
    char c;
    while (::read(kFinishDescriptor, &c, 1) < 0 && errno == EINTR) {
    }
}

// The probe's part: switches to the uid it was given (its group the uid, no other group; this
// user's own uid keeps the process as it is, a process of this user's own), does the
// work, answers, and keeps everything until the test lets it go. Ends the process.
[[noreturn]] inline void DoTheWorkAsked() {
    const uid_t uid = static_cast<uid_t>(std::atoll(std::getenv(kUidVariable)));
    if (uid != ::geteuid() && (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)) std::_Exit(3);
    std::vector<std::string> arguments;
    for (const char* value; (value = std::getenv(ArgumentVariable(arguments.size()).c_str()));)
        arguments.push_back(value);
    const auto found = Works().find(std::getenv(kWorkVariable));
    if (found == Works().end()) std::_Exit(4);
    // An empty answer still says the work was done.
    if (!WriteAll(kAnswerDescriptor, "+" + found->second(arguments))) std::_Exit(5);
    ::close(kAnswerDescriptor);
    ::close(kTellDescriptor);
    WaitForTheTest();
    std::fflush(nullptr);
    std::_Exit(0);  // the work's threads may still run: no exit handlers
}

// Each test program that uses OtherUser expands this once, in one of its files.
#define MORVANE_OTHER_USER_PROBE()                                                                  \
    TEST(OtherUserProbe, DoesTheWorkItIsGiven) {                                                    \
        if (!std::getenv(test_users::kWorkVariable)) GTEST_SKIP() << "only run as another OS user"; \
        test_users::DoTheWorkAsked();                                                               \
    }

class OtherUser {
public:
    OtherUser() = default;
    ~OtherUser() { Finish(); }
    OtherUser(const OtherUser&) = delete;
    OtherUser& operator=(const OtherUser&) = delete;

    // Starts the work `work` with `arguments` as `uid`; false when no process could start.
    bool Start(uid_t uid, const std::string& work, const std::vector<std::string>& arguments = {}) {
        int answer[2], tell[2], finish[2];
        if (::pipe2(answer, O_CLOEXEC) != 0) return false;
        if (::pipe2(tell, O_CLOEXEC) != 0) {
            Close({answer[0], answer[1]});
            return false;
        }
        if (::pipe2(finish, O_CLOEXEC) != 0) {
            Close({answer[0], answer[1], tell[0], tell[1]});
            return false;
        }
        std::vector<std::pair<std::string, std::string>> environment = {{kWorkVariable, work},
                                                                        {kUidVariable, std::to_string(uid)}};
        for (size_t i = 0; i < arguments.size(); ++i) environment.emplace_back(ArgumentVariable(i), arguments[i]);
        char output[] = "/tmp/morvane-other-user-XXXXXX";
        const int outputFd = ::mkstemp(output);
        if (outputFd >= 0) {
            ::close(outputFd);
            output_ = output;
        }
        const bool started =
            child_.Start("OtherUserProbe.DoesTheWorkItIsGiven", environment, output_,
                         {{answer[1], kAnswerDescriptor}, {tell[1], kTellDescriptor}, {finish[0], kFinishDescriptor}});
        Close({answer[1], tell[1], finish[0]});
        answer_ = answer[0];
        tell_ = tell[0];
        finish_ = finish[1];
        return started;
    }

    // What the work answered once it returned ("(no answer)" when the child could not switch or
    // died, with what it printed). The child keeps everything it holds until Finish().
    std::string Answer() {
        if (answer_ < 0) return "(no answer)";
        const std::string text = ReadAll(answer_);
        Close({answer_});
        answer_ = -1;
        if (!text.empty()) return text.substr(1);
        std::string printed;
        if (FILE* f = std::fopen(output_.c_str(), "r")) {
            char buffer[4096];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) printed.append(buffer, n);
            std::fclose(f);
        }
        return "(no answer)" + (printed.empty() ? "" : ": " + printed);
    }

    // A line the work told (Tell), without its end; "" when the work ended without telling one.
    std::string Heard() {
        std::string line;
        for (char c; ::read(tell_, &c, 1) == 1 && c != '\n';) line.push_back(c);
        return line;
    }

    // Lets a work that waits for the test in its midst (WaitForTheTest) go on, once: its next
    // wait, the one after its answer among them, waits again.
    void GoOn() {
        if (finish_ >= 0) WriteAll(finish_, "g");
    }

    // Runs `work` with `arguments` as `uid` and answers what it answered.
    std::string Run(uid_t uid, const std::string& work, const std::vector<std::string>& arguments = {}) {
        if (!Start(uid, work, arguments)) return "(no process)";
        return Answer();
    }

    // Lets the child go and waits for its end.
    void Finish() {
        Close({finish_, answer_, tell_});
        finish_ = answer_ = tell_ = -1;
        child_.Wait();
        if (!output_.empty()) ::unlink(output_.c_str());
        output_.clear();
    }

private:
    static void Close(std::initializer_list<int> fds) {
        for (int fd : fds)
            if (fd >= 0) ::close(fd);
    }

    morvane_test::OwnProgramChild child_;
    std::string output_;
    int answer_ = -1, tell_ = -1, finish_ = -1;
};

}  // namespace test_users
