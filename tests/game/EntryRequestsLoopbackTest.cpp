// End to end over the real transport on loopback, in the order the program runs: the windows are
// built at start-up, before any connection; then the login, the character list and the entry. No
// request may be sent before the connection exists (the connection drops and counts it), and what
// the windows need from the server at the entry is asked for at the entry: the skill list (39),
// which the skill macros and the item information use, arrives without the statistics window ever
// being opened.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Interface/character/Skills.h"
#include "Interface/character/V3_StatsDlg.h"
#include "Network/Comm.h"
#include "app/wiring/Session.h"
#include "app/wiring/Wiring.h"
#include "core/Global.h"
#include "core/ProcessState.h"
#include "tests/TestPaths.h"
#include "tests/TestServerProcess.h"
#include "tests/game/ChestLoopback.h"
#include "tests/game/FreshFlow.h"

#ifdef MORVANE_HAS_TESTSERVER

namespace {

// The whole run, in the death test's own process (the windows are the process's, built once);
// its exit code is the number of faults (each on standard error), or 100 and more when the run
// itself could not be made.
int RunEntryRequests() {
    TestServerProcess server(morvane_test::TestServerProgram(),
                             {"--time-limit", "60", "--idle-limit", "20", "--world-life", "0"});
    if (server.Port() == 0) return 100;
    Global::GetInstance().SetViewSize(1024, 768);
    Comm& comm = Comm::Get();
    const uint64_t droppedBefore = comm.DroppedWithoutTransport();

    // Start-up: the windows of every family, with the UI root.
    startup::RegisterInterfaceWithRoot();

    // The login and the entry, with the session's steps the program fills at start-up.
    chestloopback::SentIds sent;
    comm.mode = Comm::kModeLogin;
    comm.Close();
    comm.SetTransportFactory([&] {
        return std::make_unique<chestloopback::NotingTransport>(Comm::DefaultTransportFactory()(), sent.ids,
                                                                sent.mutex);
    });
    const ::testing::AssertionResult entered =
        EnterTheWorldAt(comm, server.Port(), QuietWorldEntry(), &ProcessPacket, &FillProgramSessionSteps);
    if (!entered) {
        std::fprintf(stderr, "the entry: %s\n", entered.message());
        return 101;
    }
    std::vector<std::string> faults;
    if (!WaitUntil([] { return GetClientState().inGame.load() != 0; }, 20)) faults.push_back("never in the game");
    if (!WaitUntil([] { return skills::SkillList::Instance().Count() > 0; }, 10))
        faults.push_back("no skill list after the entry (request 39 sent " + std::to_string(sent.Count(39)) +
                         " times)");
    if (V3_StatsDlg::GetInstance().IsVisible()) faults.push_back("the statistics window was opened");
    const uint64_t dropped = comm.DroppedWithoutTransport() - droppedBefore;
    if (dropped != 0) faults.push_back(std::to_string(dropped) + " requests sent before the connection existed");
    LeaveTheWorld(comm);
    for (const std::string& f : faults) std::fprintf(stderr, "%s\n", f.c_str());
    return int(faults.size());
}

TEST(EntryRequestsLoopback, NothingIsSentBeforeTheConnectionAndTheSkillsComeAtTheEntry) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const int faults = RunEntryRequests();
            std::fflush(stderr);
            std::_Exit(faults);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace

#endif  // MORVANE_HAS_TESTSERVER
