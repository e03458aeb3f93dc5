// A second OS user for the tests that share a folder between users: a child process that drops
// to another uid (tests run as root to have one) and does some work there, keeping what it opened
// (a file, a lock) until the test lets it go.
#pragma once
#include <fcntl.h>
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

namespace test_users {

// Users that no test file belongs to: the neighbour, and a third one who owns what the neighbour
// cannot open.
inline constexpr uid_t kNeighbour = 65534;
inline constexpr uid_t kThird = 65533;

// True when this process may switch to another user.
inline bool CanSwitchUser() { return ::geteuid() == 0; }

class OtherUser {
public:
    OtherUser() = default;
    ~OtherUser() { Finish(); }
    OtherUser(const OtherUser&) = delete;
    OtherUser& operator=(const OtherUser&) = delete;

    // Runs `work` in a child process as `uid` (its group `uid`, no other group) and answers what
    // `work` answered ("(no answer)" when the child could not switch or died). The child then keeps
    // everything it holds until Finish().
    std::string Run(uid_t uid, const std::function<std::string()>& work) {
        int answer[2], finish[2];
        if (::pipe2(answer, O_CLOEXEC) != 0) return "(no answer)";
        if (::pipe2(finish, O_CLOEXEC) != 0) {
            ::close(answer[0]);
            ::close(answer[1]);
            return "(no answer)";
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(answer[0]);
            ::close(finish[1]);
            if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(3);
            const std::string text = "+" + work();  // an empty answer still says the work was done
            for (size_t at = 0; at < text.size();) {
                const ssize_t n = ::write(answer[1], text.data() + at, text.size() - at);
                if (n <= 0) ::_exit(4);
                at += static_cast<size_t>(n);
            }
            ::close(answer[1]);
            char c;
            (void)!::read(finish[0], &c, 1);  // until the test lets go
            ::_exit(0);
        }
        ::close(answer[1]);
        ::close(finish[0]);
        finish_ = finish[1];
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(answer[0], buffer, sizeof buffer)) != 0;) {
            if (n < 0) {
                if (errno == EINTR) continue;
                break;
            }
            text.append(buffer, static_cast<size_t>(n));
        }
        ::close(answer[0]);
        return text.empty() ? "(no answer)" : text.substr(1);
    }

    // Lets the child go and waits for its end.
    void Finish() {
        if (finish_ >= 0) ::close(finish_);
        finish_ = -1;
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int finish_ = -1;
};

}  // namespace test_users
