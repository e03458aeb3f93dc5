// End to end over the real transport on loopback: in the world of the local test server, a left
// click on the ground goes through the mouse, the world mouse pass with the program's own actions
// and the game thread's movement step; the walk's step requests reach the server one by one, the
// server answers each with the new position and the client ends on the cell clicked.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/wiring/Wiring.h"
#include "core/Global.h"
#include "core/Locks.h"
#include "game/RenderThread.h"
#include "game/VRKSocket.h"
#include "game/Walking.h"
#include "input/Mouse.h"
#include "input/MouseActionPass.h"
#include "input/WorldActions.h"
#include "tests/TestPaths.h"
#include "tests/TestServerProcess.h"
#include "tests/game/FreshFlow.h"
#include "ui/RootBoxUI.h"
#include "world/Tileset.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"

#ifdef MORVANE_HAS_TESTSERVER

namespace {

namespace fs = std::filesystem;

// A folder of this test's own for the server's log, removed at the end.
class LogFolder {
public:
    LogFolder() {
        std::string pattern = (fs::temp_directory_path() / "morvane-click-walk-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~LogFolder() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The step requests of the walk (211 to 218) the server's log shows, in order.
std::vector<int> StepsSeen(const std::string& log) {
    std::ifstream in(log);
    std::vector<int> steps;
    std::string line;
    while (std::getline(in, line)) {
        const std::string prefix = "testserver: message ";
        if (line.rfind(prefix, 0) != 0) continue;
        const int id = std::atoi(line.c_str() + prefix.size());
        if (id >= 211 && id <= 218) steps.push_back(id);
    }
    return steps;
}

TEST(ClickWalkLoopback, AClickOnTheGroundWalksThereStepByStepThroughTheServer) {
    StartFromAFreshFlow();
    LogFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string log = folder.Path() + "/server.log";
    TestServerProcess server(morvane_test::TestServerProgram(),
                             {"--time-limit", "60", "--idle-limit", "20", "--world-life", "0"}, log);
    ASSERT_NE(server.Port(), 0);
    Global::GetInstance().SetViewSize(1024, 768);
    Comm& comm = Comm::Get();
    ASSERT_TRUE(EnterTheWorldAt(comm, server.Port()));
    // The server's arrival ends with a teleport to (122, 341).
    ASSERT_TRUE(WaitUntil(
        [] {
            return GetGameFlow().entryComplete.load() && GetClientState().inGame.load() == 1 &&
                   !GetGameFlow().positionUpdate.load() && GetPlayer().x.load() == 122 && GetPlayer().y.load() == 341;
        },
        20))
        << "not in the world";
    const int startX = GetPlayer().x.load(), startY = GetPlayer().y.load();

    // A click four cells right of the character and two rows below it, on the ground: no window
    // lies there.
    const Global& g = Global::GetInstance();
    const int x = g.GetHalfViewWidth() - 16 + 4 * 32 + 10, y = g.GetHalfViewHeight() + 24 + 2 * 16 + 5;
    ASSERT_FALSE(RootBoxUI::GetInstance().IsPointOverUi({x, y})) << "a window is open under the click";

    // The mouse and the game thread's movement step as the program wires them, with no key down.
    // The mouse's clock is moved by hand: the press and the release are one plain click, however
    // late this thread runs.
    startup::WireInput();
    ManualClock mouseClock(60'000);
    Mouse::SetClock(&mouseClock);
    Mouse::Reset();
    Mouse::SampleButtons({false, false, false, false}, mouseClock.NowMs());
    const VRKSocketHooks saved = VRKSocket::Instance().Hooks();
    VRKSocketHooks hooks;
    hooks.readKeys = [](uint8_t* keys) { std::fill(keys, keys + 256, uint8_t(0)); };
    hooks.lockObjects = [] { VisualObjectList::Instance().Lock(); };
    hooks.unlockObjects = [] { VisualObjectList::Instance().Unlock(); };
    hooks.cellOccupied = [](int dx, int dy) { return VisualObjectList::Instance().CellOccupied(dx, dy); };
    VRKSocket::Instance().SetHooks(hooks);

    Mouse::SetPosition(x, y);
    mouseClock.Advance(1000);
    Mouse::SampleButtons({true, false, false, false}, mouseClock.NowMs());
    mouseClock.Advance(20);
    Mouse::SampleButtons({false, false, false, false}, mouseClock.NowMs());
    EXPECT_EQ(Mouse::GetStoredState(Mouse::kLeft), kButtonClicked) << "one plain click";
    ProcessMouseActions();

    // The game thread's passes, and the render thread's part of walking between them: the sort for
    // drawing, the completion of an answered step and the frames it is drawn in.
    const bool arrived = WaitUntil(
        [&] {
            VRKSocket::Instance().MovementStep();
            {
                CriticalSectionLock frame(GetFrameLock());
                VisualObjectList& objects = VisualObjectList::Instance();
                objects.Lock();
                objects.SortForDrawing();
                objects.Unlock();
                UpdateTargetFollow();
                CountDownCompletedMove();
            }
            return GetPlayer().x.load() == startX + 4 && GetPlayer().y.load() == startY + 2 &&
                   GetWalkState().stopped.load() && GetInGameFlags().stopReported.load();
        },
        20);
    EXPECT_TRUE(arrived) << "at " << GetPlayer().x.load() << "," << GetPlayer().y.load();
    EXPECT_EQ(VRKPlayer::Get(VRKPlayer::Instance().m_x), startX + 4);
    EXPECT_EQ(VRKPlayer::Get(VRKPlayer::Instance().m_y), startY + 2);
    EXPECT_EQ(Tileset::Instance().X(), startX + 4) << "the view walked along";
    EXPECT_EQ(Tileset::Instance().Y(), startY + 2);
    // Two diagonal steps south-east (214) and two east (213), whatever their order.
    std::vector<int> steps = StepsSeen(log);
    std::sort(steps.begin(), steps.end());
    EXPECT_EQ(steps, (std::vector<int>{213, 213, 214, 214}));
    EXPECT_EQ(PacketDispatcher::Instance().Failed(), 0u);

    VRKSocket::Instance().SetHooks(saved);
    SetWorldActionEnv(nullptr);
    ResetWorldActions();
    Mouse::Reset();
    Mouse::SetClock(nullptr);
    ResetWalking();
    LeaveTheWorld(comm);
}

}  // namespace

#endif
