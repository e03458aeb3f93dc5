#include <gtest/gtest.h>

#include <unistd.h>
#include <sys/syscall.h>

#include <fstream>
#include <string>
#include <thread>

#include "platform/ThreadName.h"

using namespace qyx::platform;

namespace {

// The calling thread's name as the kernel shows it.
std::string OwnComm() {
    std::ifstream in("/proc/self/task/" + std::to_string(syscall(SYS_gettid)) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

}  // namespace

TEST(ThreadName, TheKernelShowsTheNameCutToFifteenCharacters) {
    const struct {
        const char* given;
        const char* shown;
    } cases[] = {
        {"render", "render"}, {"frame-stats", "frame-stats"}, {"a-name-much-longer-than-that", "a-name-much-lon"}};
    for (const auto& c : cases) {
        std::string shown;
        std::thread([&] {
            NameThisThread(c.given);
            shown = OwnComm();
        }).join();
        EXPECT_EQ(shown, c.shown);
    }
}
