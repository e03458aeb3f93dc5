// The launcher's login page and server choice on an 800 x 600 memory back buffer, with a fake
// site record, a fake update status (or the program's own updater, on folders of the test's own)
// and the real settings put back after each test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "launcher/PatchClock.h"
#include "launcher/PatchFiles.h"
#include "launcher/Updater.h"
#include "tests/launcher/PregameTestSupport.h"
#include "tools/loopbackhttp/LoopbackHttpServer.h"
#include "tools/patchpublish/Publisher.h"

namespace {

using pregame_test::ClickAt;
using pregame_test::Input;
using pregame_test::KeyPress;
using pregame_test::WheelAt;

// The login page's layout on 800 x 600: panel 680 x 400 at (60, 80).
constexpr int kPx = 60, kPy = 80, kPw = 680, kPh = 400;
constexpr int kCw = (kPw - 70) / 2, kLx = kPx + 26, kRx = kCw + kPx + 44, kTy = kPy + 52;
int ServerRowY(int j) { return kTy + 20 + 26 * j; }
int AccountRowY(int m) { return kTy + 44 + 22 * m; }
constexpr int kConnectX = kRx + 10, kConnectY = kTy + 140;

class PregameLoginTest : public pregame_test::PregameFixture {
protected:
    void SetUp() override {
        PregameFixture::SetUp();
        screen->page = 1;
        UserSettings::Instance().SetAcceptedRules(true);
    }
    std::vector<ServerEntry> Servers(int n) {
        std::vector<ServerEntry> list;
        for (int i = 0; i < n; ++i) list.push_back(ServerEntry{"S" + std::to_string(i), "127.0.0.1", 5000 + i});
        return list;
    }
    void SaveSome(int n) {
        SavedAccounts accounts;
        for (int i = 0; i < n; ++i)
            accounts["acc" + std::string(i < 10 ? "0" : "") + std::to_string(i)] = "pw" + std::to_string(i);
        screen->savedAccounts = accounts;
        ASSERT_TRUE(SaveAccounts(screen->accountsPath, accounts));
    }
    // One server, an account typed in and an update check that starts on Connect: each check is
    // recorded in `checks`, and `busy` says whether the run goes on.
    void ConnectWithAnUpdateCheck(bool& busy, std::vector<std::string>& checks) {
        Site(Servers(1));
        screen->accountText = "ann";
        screen->passwordText = "pw";
        screen->update.patcherConfigured = [] { return true; };
        screen->update.busy = [&busy] { return busy; };
        screen->update.startCheck = [this, &busy, &checks](const std::string& f,
                                                           std::chrono::steady_clock::time_point) {
            checks.push_back(f);
            busy = true;
            view.state = kUpdateChecking;
            view.folder = f;
        };
    }
    // The account field's width this frame (its frame's right edge, found in the queued fields).
    bool PixelIsField(int x, int y) {
        const uint16_t p = Pixel(x, y);
        return p == pregame::PackRgb565(pregame::colour::kBorder) ||
               p == pregame::PackRgb565(pregame::colour::kPanelOuter);
    }
};

TEST_F(PregameLoginTest, TheLastCaseInsensitiveMatchIsPreselectedElseTheFirstEntry) {
    struct Case {
        const char* saved;
        std::vector<const char*> names;
        int expected;
    };
    const Case cases[] = {
        {"main", {"Other", "MAIN", "x", "Main"}, 3},
        {"Main", {"main", "Other"}, 0},
        {"gone", {"A", "B"}, 0},
        {"", {"A"}, 0},
    };
    for (const Case& c : cases) {
        UserSettings::Instance().SetAccountServerName(c.saved);
        std::vector<ServerEntry> list;
        for (const char* n : c.names) list.push_back(ServerEntry{n, "h", 1});
        Site(list);
        Frame();
        EXPECT_TRUE(screen->serverListCopied);
        EXPECT_EQ(screen->selectedServer, c.expected) << c.saved;
        EXPECT_EQ(UserSettings::Instance().GetAccountServerName(), c.saved) << "preselection stores nothing";
    }
    // A list copied once is not copied again from the same fetch.
    screen->selectedServer = 0;
    screen->web->servers.clear();
    Frame();
    EXPECT_EQ(screen->servers.size(), 1u);
    EXPECT_EQ(screen->selectedServer, 0);
}

TEST_F(PregameLoginTest, TheServerRowsShowNamesCountsAndTakeClicks) {
    std::vector<ServerEntry> list = Servers(3);
    list[0].players = 12;
    list[1].players = -1;
    list[2].players = 0;
    Site(list);
    Frame();
    Begin();
    pregame::DrawLoginPage(*screen);
    EXPECT_TRUE(FindText("12 online"));
    EXPECT_TRUE(FindText("0 online"));
    EXPECT_FALSE(FindText("-1 online")) << "no count for -1";
    const pregame::TextItem* selected = FindText("S0");
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->colour, 0xA3DCF3u);
    EXPECT_EQ(FindText("S1")->colour, 0xA4C8D8u);

    Frame(ClickAt(kLx + 20, ServerRowY(2) + 10));
    EXPECT_EQ(screen->selectedServer, 2);
    EXPECT_EQ(UserSettings::Instance().GetAccountServerName(), "S2") << "a click stores the name at once";
}

TEST_F(PregameLoginTest, TheWheelMovesTheSelectionWhenAllFitAndScrollsOtherwise) {
    const int insideX = kLx + 20, insideY = ServerRowY(1);
    // Six servers: no scrolling; the selection moves and is stored.
    Site(Servers(6));
    Frame();
    Frame(WheelAt(insideX, insideY, -2));
    EXPECT_EQ(screen->selectedServer, 2);
    EXPECT_EQ(screen->serverScroll, 0);
    EXPECT_EQ(UserSettings::Instance().GetAccountServerName(), "S2");
    Frame(WheelAt(insideX, insideY, -100));
    EXPECT_EQ(screen->selectedServer, 5) << "held at the last entry";
    Frame(WheelAt(insideX, insideY, 100));
    EXPECT_EQ(screen->selectedServer, 0) << "held at the first entry";
    Frame(WheelAt(kRx + 5, insideY, -1));
    EXPECT_EQ(screen->selectedServer, 0) << "outside the list the wheel does nothing here";

    // Seven servers: the list scrolls by the steps, within 0 .. 1, and the selection stays.
    UserSettings::Instance().SetAccountServerName("S0");
    Site(Servers(7));
    Frame();
    Frame(WheelAt(insideX, insideY, -3));
    EXPECT_EQ(screen->serverScroll, 1);
    EXPECT_EQ(screen->selectedServer, 0);
    Begin();
    pregame::DrawLoginPage(*screen);
    EXPECT_TRUE(FindText("S6"));
    EXPECT_FALSE(FindText("S0"));
    Frame(WheelAt(insideX, insideY, 5));
    EXPECT_EQ(screen->serverScroll, 0);
    Frame(ClickAt(insideX, ServerRowY(0) + 5));
    EXPECT_EQ(screen->selectedServer, 0);
}

TEST_F(PregameLoginTest, AnEmptyListOffersRetryAndConnectStaysOff) {
    Site({});
    screen->accountText = "ann";
    screen->passwordText = "pw";
    Begin();
    pregame::DrawLoginPage(*screen);
    ASSERT_TRUE(FindText("The server list could not be loaded."));
    Frame(KeyPress(pregame::kKeyEnter));
    EXPECT_EQ(screen->result, 0);
    EXPECT_EQ(screen->ui.key, 0) << "Enter is taken even when it cannot connect";
    Frame(ClickAt(kConnectX, kConnectY));
    EXPECT_EQ(screen->result, 0);
    EXPECT_EQ(screen->statusMessage, "") << "the disabled button does nothing";
    Frame(ClickAt(kLx + 10 + 45, kTy + 56 + 13));
    EXPECT_EQ(siteFetches, 1) << "Retry starts a new fetch";
    EXPECT_FALSE(screen->serverListCopied);
    Begin();
    pregame::DrawLoginPage(*screen);
    EXPECT_TRUE(FindText("Loading the server list..."));
}

TEST_F(PregameLoginTest, TheDropDownKeepsItsScrollWithinTheAccounts) {
    SaveSome(12);
    Site(Servers(1));
    Frame(ClickAt(kRx + kCw - 13, kTy + 30));
    ASSERT_TRUE(screen->accountListOpen);
    for (int steps : {-1, -5, 3, -2}) {
        Frame(WheelAt(kRx + 10, AccountRowY(2), steps));
        EXPECT_GE(screen->accountListScroll, 0);
        EXPECT_LE(screen->accountListScroll, 2);
    }
    Frame(WheelAt(kRx + 10, AccountRowY(2), -5));
    Frame();
    EXPECT_EQ(screen->accountListScroll, 2);
    for (int i = 0; i < 3; ++i) Frame(ClickAt(kRx + kCw + 10, AccountRowY(0) + 5));  // "^"
    Frame();
    EXPECT_EQ(screen->accountListScroll, 0);
    Frame(ClickAt(kRx + kCw + 10, kTy + 43 + 22 * 10 - 18 + 5));  // "v"
    EXPECT_EQ(screen->accountListScroll, 1);
    Begin();
    pregame::DrawLoginPage(*screen);
    EXPECT_TRUE(FindText("acc01"));
    EXPECT_TRUE(FindText("acc10"));
    EXPECT_FALSE(FindText("acc00"));
    EXPECT_FALSE(FindText("acc11"));
    EXPECT_FALSE(FindText("Password")) << "the password field is hidden under the list";

    // Picking a row fills both fields, closes the list and moves the focus to the password.
    Frame(ClickAt(kRx + 20, AccountRowY(0) + 5));
    EXPECT_EQ(screen->accountText, "acc01");
    EXPECT_EQ(screen->passwordText, "pw1");
    EXPECT_FALSE(screen->accountListOpen);
    EXPECT_EQ(screen->ui.focus, 2);
}

TEST_F(PregameLoginTest, DeletingASavedAccountSavesAtOnceAndClearsOnlyItsPassword) {
    SaveSome(2);
    Site(Servers(1));
    screen->accountText = "acc01";
    screen->passwordText = "typed";
    Frame(ClickAt(kRx + kCw - 13, kTy + 30));
    ASSERT_TRUE(screen->accountListOpen);
    Frame(ClickAt(kRx + kCw - 24 + 5, AccountRowY(1) + 5));  // the "x" of acc01
    EXPECT_EQ(screen->accountText, "acc01") << "the name stays";
    EXPECT_EQ(screen->passwordText, "");
    EXPECT_EQ(LoadAccounts(screen->accountsPath), (SavedAccounts{{"acc00", "pw0"}})) << "written at once";
    EXPECT_TRUE(screen->accountListOpen);

    screen->passwordText = "kept";
    Frame(ClickAt(kRx + kCw - 24 + 5, AccountRowY(0) + 5));  // the last one, not the current
    EXPECT_EQ(screen->passwordText, "kept");
    EXPECT_TRUE(LoadAccounts(screen->accountsPath).empty());
    Frame();
    EXPECT_FALSE(screen->accountListOpen) << "no accounts: the list closes";
    // The account field is as wide as the column again and the drop-down button is gone.
    EXPECT_TRUE(PixelIsField(kRx + kCw - 1, kTy + 30));
    Begin();
    pregame::DrawLoginPage(*screen);
    EXPECT_FALSE(FindText("v"));
}

TEST_F(PregameLoginTest, EnterConnectsWhileTheDropDownIsOpenAndTabStaysOnTheAccount) {
    SaveSome(1);
    Site(Servers(2));
    screen->accountText = "acc00";
    screen->passwordText = "pw0";
    Frame();
    Frame(ClickAt(kRx + kCw - 13, kTy + 30));
    ASSERT_TRUE(screen->accountListOpen);
    screen->ui.focus = 1;
    Frame(KeyPress(pregame::kKeyTab));
    EXPECT_EQ(screen->ui.focus, 1) << "the password field is not drawn";
    Frame(KeyPress(pregame::kKeyEnter));
    EXPECT_EQ(screen->result, 1);
    EXPECT_EQ(g_LoginServerName, "S0");
}

TEST_F(PregameLoginTest, AConnectionWaitsForTheUpdateCheckAndGoesOnWhenItEnds) {
    bool busy = false;
    std::vector<std::string> checks;
    ConnectWithAnUpdateCheck(busy, checks);
    Frame();
    Frame(ClickAt(kConnectX, kConnectY));
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_TRUE(screen->waitingForUpdate);
    Frame(KeyPress(pregame::kKeyEnter));
    Frame(ClickAt(kConnectX, kConnectY));
    EXPECT_EQ(checks.size(), 1u) << "button and Enter do nothing while waiting";
    EXPECT_EQ(screen->result, 0);

    // A check that replaced the program: the wait ends without a connection.
    busy = false;
    view.state = kUpdateRestartNeeded;
    Frame();
    EXPECT_FALSE(screen->waitingForUpdate);
    EXPECT_EQ(screen->result, 0);

    // A check that ended up to date: the connection goes on without another click.
    screen->waitingForUpdate = true;
    busy = true;
    Frame();
    busy = false;
    view.state = kUpdateUpToDate;
    Frame();
    EXPECT_EQ(screen->result, 1);
    EXPECT_EQ(checks.size(), 1u);
}

// A run stopped for taking too long (its budget, or the wait for another client's run) ends the
// wait with the page saying so; the next Connect plays without the update.
TEST_F(PregameLoginTest, AWaitForARunThatTookTooLongEndsWithItsReason) {
    bool busy = false;
    std::vector<std::string> checks;
    ConnectWithAnUpdateCheck(busy, checks);
    Frame();
    Frame(ClickAt(kConnectX, kConnectY));
    ASSERT_TRUE(screen->waitingForUpdate);
    busy = false;
    view.state = kUpdateFailed;
    view.message = "the update took longer than 30 minutes and was stopped";
    view.timedOut = true;
    Frame();
    EXPECT_FALSE(screen->waitingForUpdate);
    EXPECT_EQ(screen->result, 0) << "no connection behind the player's back";
    EXPECT_EQ(screen->statusMessage, "The game file update took too long and was stopped. Connect again to play.");

    Frame(ClickAt(kConnectX, kConnectY));
    EXPECT_EQ(screen->result, 1);
    EXPECT_EQ(checks.size(), 1u) << "the folder was examined: no second wait";
}

// The page starts a check of the last server's game files as it opens; it may wait for the game
// folder's lock (another client's update) for up to its whole wait. A Connect to that server
// meanwhile waits for that check, which is the Connect's own: when it ends, the connection goes
// on, without a second check and a second wait. A Connect to another server checks that one when
// the page's check is over. Each check here runs two frames.
TEST_F(PregameLoginTest, AConnectDuringThePagesOpeningCheckOfItsServerWaitsForThatCheckOnly) {
    struct Case {
        const char* name;
        const char* lastServer;  // the page checks its folder as it opens
        int checks;
    };
    const Case cases[] = {{"the same server", "S0", 1}, {"another server", "Elsewhere", 2}};
    UserSettings& u = UserSettings::Instance();
    const bool savedCheckUpdates = u.GetCheckUpdates();
    u.SetCheckUpdates(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool busy = false;
        std::vector<std::string> checks;
        ConnectWithAnUpdateCheck(busy, checks);
        u.SetAccountServerName(c.lastServer);
        const std::string pageFolder = u.GetServerFolder(c.lastServer);
        const std::string connectFolder = u.GetServerFolder("S0");
        view = UpdateStatus{};
        screen->page = 0;
        screen->result = 0;
        screen->waitingForUpdate = false;
        screen->updateCheckedForLogin = false;
        inputs = {ClickAt(kConnectX, kConnectY)};  // in the first frame, while the page's check runs
        int framesChecking = 0, frames = 0;
        screen->loop.sleep = [&](uint32_t) {
            ++frames;
            if (busy && ++framesChecking == 2) {
                busy = false;
                framesChecking = 0;
                view.state = kUpdateUpToDate;
            }
        };
        quitAfter = 12;
        EXPECT_EQ(pregame::RunLoop(*screen, true), 0) << "connected";
        std::vector<std::string> expected{pageFolder};
        if (c.checks == 2) {
            ASSERT_NE(pageFolder, connectFolder);
            expected.push_back(connectFolder);
        }
        EXPECT_EQ(checks, expected);
        EXPECT_EQ(frames, 2 * c.checks) << "connected in the frame after the last check ended";
        EXPECT_EQ(g_LoginServerName, "S0");
    }
    u.SetCheckUpdates(savedCheckUpdates);
}

// Run clocks that stand still until the test opens them; from then on each pause of a run's wait
// moves them on by its length at once, so a wait of minutes passes as fast as the run looks at
// its lock, and at the same clock time however slowly the machine goes. `At` has something done
// (on the run's thread) as they pass a time.
class PausedRunClocks : public patch::RunClocks {
public:
    PausedRunClocks() { patch::SetRunClocks(this); }
    ~PausedRunClocks() override { patch::SetRunClocks(nullptr); }
    std::chrono::steady_clock::time_point Now() const override { return start_ + std::chrono::milliseconds(moved_); }
    std::chrono::system_clock::time_point WallNow() const override {
        return wallStart_ + std::chrono::milliseconds(moved_);
    }
    void Pause(std::chrono::milliseconds pause) const override {
        std::function<void()> act;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ++pausing_;
            changed_.notify_all();
            changed_.wait(lock, [this] { return open_; });
            --pausing_;
            moved_ += pause.count();
            if (action_ && moved_ >= actionAt_) std::swap(act, action_);
        }
        if (act) act();
    }
    // Returns once a run pauses in its wait (its wait's end is set by then).
    void WaitForAPause() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return pausing_ > 0; });
    }
    void Move(int ms) {
        std::lock_guard<std::mutex> lock(mutex_);
        moved_ += ms;
    }
    void Open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    void At(int ms, std::function<void()> act) {
        std::lock_guard<std::mutex> lock(mutex_);
        actionAt_ = ms;
        action_ = std::move(act);
    }
    int64_t Moved() const { return moved_; }

private:
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    const std::chrono::system_clock::time_point wallStart_ = std::chrono::system_clock::now();
    mutable std::atomic<int64_t> moved_{0};
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    mutable int pausing_ = 0;
    bool open_ = false;
    mutable int64_t actionAt_ = 0;
    mutable std::function<void()> action_;
};

// The page with the program's own updater behind it (its status, its runs on their own thread,
// the player's lock of the game folder), for a game folder and a state folder of the test's own
// and a release served by our HTTP server on 127.0.0.1; another client of the player holds the
// lock while the page opens.
class LoginUpdateWaitTest : public PregameLoginTest {
protected:
    void SetUp() override {
        PregameLoginTest::SetUp();
        ASSERT_TRUE(server.Start());
        server.ServeFolder("/live/", release.Path());
        patch_test::TempFolder source;
        patch_test::Put(source / "Game Files/v2data00.dda", std::string(5000, 'd'));
        patch_publish::ReleaseOptions options;
        options.privateKeyHex = patch_test::TestKeys().privateHex;
        options.version = 1;
        patch::List list;
        std::string error;
        ASSERT_TRUE(patch_publish::PublishRelease(source.Path(), release.Path(), options, list, error)) << error;
        savedCheckUpdates = UserSettings::Instance().GetCheckUpdates();
        UserSettings::Instance().SetCheckUpdates(true);
        ResetUpdateStatusForTesting();
    }
    void TearDown() override {
        SetUpdaterOverridesForTesting({});
        ResetUpdateStatusForTesting();
        UserSettings::Instance().SetCheckUpdates(savedCheckUpdates);
        server.Stop();
        PregameLoginTest::TearDown();
    }
    patch_test::TempFolder release;
    loopback_http::Server server;
    bool savedCheckUpdates = true;
};

// The page checks the last server's folder as it opens, and that check waits for the lock; the
// player connects to another server meanwhile, which is checked once the page's check has given
// up. The Connect waits for other runs one wait in all (2 minutes, from the Connect): its own
// check waits only what is left of it, and still finds the lock when the other client lets go
// within that.
TEST_F(LoginUpdateWaitTest, AConnectToAnotherServerDuringThePagesOpeningCheckWaitsOneBoundInAll) {
    struct Case {
        const char* name;
        int connectAtMs;  // after the page's check began to wait
        int letGoAtMs;    // the other client lets go of the lock then; -1: never
    };
    const Case cases[] = {
        {"the Connect as the page opens, the lock held throughout", 0, -1},
        {"the Connect a minute later, the lock held throughout", 60000, -1},
        {"the Connect a minute later, the lock let go within the Connect's wait", 60000, 150000},
    };
    const int bound = UpdateLockWait();
    ASSERT_EQ(bound, 120000) << "the wait docs/updates.md gives";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        patch_test::TempFolder game, stateFolder;
        UpdaterOverrides o;
        o.hasPublicKey = true;
        o.publicKeyHex = patch_test::TestKeys().publicHex;
        o.patchBase = server.Base() + "live/";
        o.gameFolder = game.Path();
        o.stateFolder = stateFolder.Path();
        SetUpdaterOverridesForTesting(o);
        ResetUpdateStatusForTesting();
        const std::string lockPath = GetUpdateLockPath();
        patch::CreateFolders(patch::ParentFolder(lockPath));
        std::atomic<int> otherClient{::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)};
        ASSERT_GE(otherClient.load(), 0);
        ASSERT_EQ(::flock(otherClient.load(), LOCK_EX), 0);

        UserSettings& u = UserSettings::Instance();
        u.SetAccountServerName("Elsewhere");
        const std::string connectFolder = u.GetServerFolder("S0");
        ASSERT_NE(u.GetServerFolder("Elsewhere"), connectFolder);
        Site(Servers(1));
        screen->accountText = "ann";
        screen->passwordText = "pw";
        screen->update = pregame::ProcessUpdateHooks();
        screen->result = 0;
        screen->waitingForUpdate = false;
        screen->updateCheckedForLogin = false;
        g_LoginServerName.clear();

        PausedRunClocks clocks;
        if (c.letGoAtMs >= 0) clocks.At(c.letGoAtMs, [&otherClient] { ::close(otherClient.exchange(-1)); });
        int64_t connectAt = -1;
        int frames = 0;
        inputs = {Input{}, ClickAt(kConnectX, kConnectY)};
        screen->loop.sleep = [&](uint32_t) {
            if (++frames == 1) {
                if (IsUpdateBusy())
                    clocks.WaitForAPause();  // the page's check waits for the lock
                else
                    ADD_FAILURE() << "the page started no check as it opened";
                clocks.Move(c.connectAtMs);
                connectAt = clocks.Moved();
            } else if (frames == 2) {
                ASSERT_TRUE(screen->waitingForUpdate) << "the Connect waits for the page's check";
                clocks.Open();
            } else {
                // A frame's pause as the page's loop takes it: blocked, not spinning beside the run
                // (the run clocks move on the run's own pauses only).
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        };
        quitAfter = INT32_MAX;
        ASSERT_EQ(pregame::RunLoop(*screen, true), 0) << "connected";
        const int64_t waited = clocks.Moved() - connectAt;
        EXPECT_EQ(g_LoginServerName, "S0");
        EXPECT_LE(waited, bound) << "the Connect waited " << waited / 1000.0 << " s";
        const UpdateStatus status = GetUpdateStatus();
        EXPECT_EQ(status.folder, connectFolder) << "the Connect's server was checked";
        if (c.letGoAtMs < 0) {
            EXPECT_EQ(waited, bound) << "its check waited what was left of the Connect's wait";
            EXPECT_EQ(status.state, kUpdateFailed);
            EXPECT_EQ(status.message, "another update of this game folder is still running");
            EXPECT_FALSE(status.timedOut);
            EXPECT_FALSE(patch_test::Exists(game / "Game Files/v2data00.dda"));
        } else {
            EXPECT_EQ(waited, c.letGoAtMs - c.connectAtMs) << "its check took the lock as the other client let go";
            EXPECT_EQ(status.state, kUpdateUpToDate) << status.message;
            EXPECT_EQ(patch_test::Get(game / "Game Files/v2data00.dda"), std::string(5000, 'd'));
        }
        if (const int fd = otherClient.exchange(-1); fd >= 0) ::close(fd);
    }
}

TEST_F(PregameLoginTest, NewsLinesShowDateAndTextAndLoseBytesUntilTheyFit) {
    const std::string longText(400, 'w');
    Site(Servers(1), {NewsEntry{"2026-12-01", "short news", ""}, NewsEntry{"", longText, ""},
                      NewsEntry{"x", "third is never shown", ""}});
    Frame();
    Begin();
    pregame::DrawLoginPage(*screen);
    const pregame::TextItem* first = FindText("2026-12-01  short news");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->y, kPy + kPh - 54);
    EXPECT_FALSE(FindText("x  third is never shown"));
    const pregame::TextItem* second = nullptr;
    for (const auto& t : screen->ui.texts)
        if (t.y == kPy + kPh - 54 + 18) second = &t;
    ASSERT_TRUE(second);
    ASSERT_FALSE(second->text.empty());
    EXPECT_LT(second->text.size(), longText.size());
    EXPECT_LE(screen->ui.TextWidth(screen->ui.fonts.text, second->text), kPw - 60);
    EXPECT_GT(screen->ui.TextWidth(screen->ui.fonts.text, second->text + "w"), kPw - 60) << "the longest that fits";
}

// ---- the server choice ----

class ChooseServerTest : public PregameLoginTest {
protected:
    void SetUp() override {
        PregameLoginTest::SetUp();
        screen->servers = {ServerEntry{"Alpha", "127.0.0.1", 4000}, ServerEntry{"Beta", "10.0.0.2", 4001}};
        screen->selectedServer = 0;
        screen->accountText = "ann";
        screen->passwordText = "secret-pw";
        g_LoginAccount = g_LoginPassword = g_LoginServerName = "";
        UserSettings::Instance().SetAccountIp("before:1");
        screen->update.patcherConfigured = [this] { return patcher; };
        screen->update.busy = [this] { return busy; };
        screen->update.startCheck = [this](const std::string& f, std::chrono::steady_clock::time_point) {
            checks.push_back(f);
            view.folder = f;
        };
    }
    bool patcher = false, busy = false;
    std::vector<std::string> checks;
};

TEST_F(ChooseServerTest, EachStepStopsForItsReason) {
    struct Case {
        const char* name;
        const char* account;
        const char* password;
        int selected;
        bool rules;
        bool patcher, busy;
        int state;
        bool checked;
        const char* statusFolder;
        // expected
        const char* message;
        int page, result, checks;
        bool waiting, resume;
    };
    const std::string alpha = UserSettings::Instance().GetServerFolder("Alpha");
    const Case cases[] = {
        {"empty account, no server", "", "pw", -1, true, false, false, 0, false, "",
         "Enter an account name and a password.", 1, 0, 0, false, false},
        {"empty password", "ann", "", 0, true, false, false, 0, false, "", "Enter an account name and a password.", 1,
         0, 0, false, false},
        {"no server", "ann", "pw", -1, true, false, false, 0, false, "", "Choose a server first.", 1, 0, 0, false,
         false},
        {"index past the list", "ann", "pw", 2, true, false, false, 0, false, "", "Choose a server first.", 1, 0, 0,
         false, false},
        {"rules not accepted", "ann", "pw", 0, false, true, false, 0, false, "", "", 3, 0, 0, false, true},
        {"update busy", "ann", "pw", 0, true, true, true, 3, true, "", "", 1, 0, 0, true, false},
        {"restart pending", "ann", "pw", 0, true, true, false, 8, true, "", "", 1, 0, 0, false, false},
        {"first attempt checks", "ann", "pw", 0, true, true, false, 7, false, "", "", 1, 0, 1, true, false},
        {"other folder checks", "ann", "pw", 0, true, true, false, 7, true, "elsewhere", "", 1, 0, 1, true, false},
        {"cannot install", "ann", "pw", 0, true, true, false, 5, true, "",
         "You have no permission to write the game folder: the update cannot be installed.", 1, 0, 0, false, false},
        {"failed update connects", "ann", "pw", 0, true, true, false, 9, true, "", "", 1, 1, 0, false, false},
        {"up to date connects", "ann", "pw", 0, true, true, false, 7, true, "", "", 1, 1, 0, false, false},
        {"no patcher connects", "ann", "pw", 0, true, false, false, 0, false, "", "", 1, 1, 0, false, false},
    };
    for (const Case& c : cases) {
        screen->page = 1;
        screen->result = 0;
        screen->statusMessage = "old";
        screen->waitingForUpdate = false;
        screen->resumeAfterRules = false;
        screen->updateCheckedForLogin = c.checked;
        screen->accountText = c.account;
        screen->passwordText = c.password;
        screen->selectedServer = c.selected;
        UserSettings::Instance().SetAcceptedRules(c.rules);
        UserSettings::Instance().SetAccountIp("before:1");
        patcher = c.patcher;
        busy = c.busy;
        view = UpdateStatus{};
        view.state = c.state;
        view.folder = *c.statusFolder ? std::string(c.statusFolder) : alpha;
        checks.clear();
        g_LoginAccount = g_LoginPassword = g_LoginServerName = "";
        pregame::ChooseServer(*screen);
        EXPECT_EQ(screen->statusMessage, c.message) << c.name;
        EXPECT_EQ(screen->page, c.page) << c.name;
        EXPECT_EQ(screen->result, c.result) << c.name;
        EXPECT_EQ(static_cast<int>(checks.size()), c.checks) << c.name;
        if (c.checks > 0) {
            EXPECT_EQ(checks[0], alpha) << c.name;
        }
        EXPECT_EQ(screen->waitingForUpdate, c.waiting) << c.name;
        EXPECT_EQ(screen->resumeAfterRules, c.resume) << c.name;
        EXPECT_EQ(g_LoginAccount, c.result == 1 ? "ann" : "") << c.name;
        if (c.state == 5) {
            // Said once; the next Connect plays with the files as they are, and checks no more.
            EXPECT_TRUE(screen->updateCheckedForLogin);
            checks.clear();
            pregame::ChooseServer(*screen);
            EXPECT_EQ(screen->result, 1) << c.name;
            EXPECT_TRUE(checks.empty()) << c.name;
            screen->toldCannotInstall = false;
        }
        const bool reachedPatcher = c.patcher && c.selected == 0 && c.rules && *c.account && *c.password;
        EXPECT_EQ(UserSettings::Instance().GetAccountIp(),
                  reachedPatcher || c.result == 1 ? "127.0.0.1:4000" : "before:1")
            << c.name;
    }
}

TEST_F(ChooseServerTest, AFolderThatDiffersOnlyInLetterCaseNeedsNoNewCheck) {
    patcher = true;
    screen->updateCheckedForLogin = true;
    view.state = kUpdateUpToDate;
    const std::string alpha = UserSettings::Instance().GetServerFolder("Alpha");
    std::string shouted = alpha;
    for (char& ch : shouted) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    ASSERT_NE(shouted, alpha);
    view.folder = shouted;
    pregame::ChooseServer(*screen);
    EXPECT_TRUE(checks.empty());
    EXPECT_EQ(screen->result, 1);
}

TEST_F(ChooseServerTest, ConnectingHandsOnTheLoginValuesAndTracesNoPassword) {
    screen->selectedServer = 1;
    pregame::ChooseServer(*screen);
    ASSERT_EQ(screen->result, 1);
    EXPECT_EQ(g_LoginServerName, "Beta");
    EXPECT_EQ(g_LoginAccount, "ann");
    EXPECT_EQ(g_LoginPassword, "secret-pw");
    UserSettings& u = UserSettings::Instance();
    EXPECT_EQ(u.GetAccountIp(), "10.0.0.2:4001");
    EXPECT_EQ(u.GetAccountServerName(), "Beta");
    EXPECT_EQ(u.GetServerName(), "Beta");
    EXPECT_EQ(u.GetAccountLast(), "ann");
    ASSERT_FALSE(traces.empty());
    EXPECT_EQ(traces.back(), "built-in launcher: server 'Beta' reads Server Files\\" + u.FindServerFolder("Beta"));
    for (const std::string& line : traces) EXPECT_EQ(line.find("secret-pw"), std::string::npos) << line;
}

TEST_F(ChooseServerTest, RememberAddsOrReplacesTheSavedPasswordAndItsAbsenceRemovesIt) {
    ASSERT_TRUE(SaveAccounts(screen->accountsPath, {{"ann", "old-pw"}, {"bob", "b"}}));
    screen->savedAccounts = LoadAccounts(screen->accountsPath);
    struct Case {
        bool remember;
        const char* account;
        SavedAccounts expected;
    };
    const Case cases[] = {
        {true, "ann", {{"ann", "secret-pw"}, {"bob", "b"}}},
        {true, "cid", {{"ann", "secret-pw"}, {"bob", "b"}, {"cid", "secret-pw"}}},
        {false, "ann", {{"bob", "b"}, {"cid", "secret-pw"}}},
        {false, "nobody", {{"bob", "b"}, {"cid", "secret-pw"}}},
    };
    for (const Case& c : cases) {
        screen->result = 0;
        screen->remember = c.remember;
        screen->accountText = c.account;
        pregame::ChooseServer(*screen);
        ASSERT_EQ(screen->result, 1) << c.account;
        EXPECT_EQ(screen->savedAccounts, c.expected) << c.account;
        EXPECT_EQ(LoadAccounts(screen->accountsPath), c.expected) << c.account;
    }
}

// A test server's folder is filled on the update's thread: Connect starts the copy and the page
// waits with Connect and Enter off (the window keeps drawing), then goes on by itself as the copy
// says: connected when it is ready; connected with a trace line when it failed; stopped with the
// page saying so when the disk lacks the space, the next Connect trying again.
TEST_F(ChooseServerTest, ATestServersFolderIsFilledOnTheUpdatesThreadBeforeTheConnection) {
    struct Case {
        TestFolderResult outcome;
        int result;
        const char* message;
        const char* trace;
    };
    const Case cases[] = {
        {TestFolderResult::kReady, 1, "", nullptr},
        {TestFolderResult::kFailed, 1, "", "built-in launcher: could not create the test map folder for '[t] Vega'"},
        {TestFolderResult::kNoSpace, 0,
         "Not enough free disk space to copy the test server's files. Free some space and connect again.",
         "built-in launcher: not enough free disk space for the test map folder of '[t] Vega'"},
    };
    for (const Case& c : cases) {
        const int outcome = static_cast<int>(c.outcome);
        screen->page = 1;
        screen->result = 0;
        screen->statusMessage.clear();
        screen->serverListCopied = true;
        screen->servers = {ServerEntry{"[t] Vega", "127.0.0.1", 4000}};
        screen->selectedServer = 0;
        traces.clear();
        g_LoginServerName.clear();
        std::vector<std::shared_ptr<pregame::TestFolderCopy>> started;
        screen->update.startTestCopy = [&](const std::shared_ptr<pregame::TestFolderCopy>& copy) {
            started.push_back(copy);
            busy = true;
            return true;
        };
        Frame(ClickAt(kConnectX, kConnectY));
        ASSERT_EQ(started.size(), 1u) << outcome;
        EXPECT_EQ(started[0]->server, "[t] Vega");
        EXPECT_EQ(screen->result, 0) << "the connection waits for the copy";
        EXPECT_TRUE(screen->waitingForTestCopy);
        Frame(KeyPress(pregame::kKeyEnter));
        Frame(ClickAt(kConnectX, kConnectY));
        EXPECT_EQ(started.size(), 1u) << "button and Enter do nothing while copying";
        EXPECT_EQ(screen->result, 0);

        started[0]->result = outcome;
        busy = false;
        Frame();
        EXPECT_FALSE(screen->waitingForTestCopy) << outcome;
        EXPECT_EQ(screen->result, c.result) << outcome;
        EXPECT_EQ(started.size(), 1u) << "no second copy for one connection";
        EXPECT_EQ(screen->statusMessage, c.message) << outcome;
        EXPECT_EQ(g_LoginServerName, c.result == 1 ? "[t] Vega" : "") << outcome;
        bool traced = false;
        for (const std::string& line : traces) traced = traced || (c.trace && line == c.trace);
        EXPECT_EQ(traced, c.trace != nullptr) << outcome;
        if (c.result == 0) {
            Frame(ClickAt(kConnectX, kConnectY));
            EXPECT_EQ(started.size(), 2u) << "the next Connect tries again";
            busy = false;
            started[1]->result = static_cast<int>(TestFolderResult::kReady);
            Frame();
            EXPECT_EQ(screen->result, 1);
        }
    }
}

// The Connect's one wait for the game folder: its update run waits first, and the test copy after
// it is told when that wait began, so that it waits only what is left of it. A player's next
// Connect is a new wait.
TEST_F(ChooseServerTest, ATestCopyAfterTheConnectsUpdateRunKnowsWhenTheConnectsWaitBegan) {
    patcher = true;
    screen->page = 1;
    screen->serverListCopied = true;
    screen->servers = {ServerEntry{"[t] Vega", "127.0.0.1", 4000}};
    screen->selectedServer = 0;
    std::vector<std::shared_ptr<pregame::TestFolderCopy>> started;
    screen->update.startTestCopy = [&](const std::shared_ptr<pregame::TestFolderCopy>& copy) {
        started.push_back(copy);
        busy = true;
        return true;
    };
    const auto before = std::chrono::steady_clock::now();
    Frame(ClickAt(kConnectX, kConnectY));
    const auto after = std::chrono::steady_clock::now();
    ASSERT_EQ(checks.size(), 1u);
    busy = true;
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    view.state = kUpdateFailed;  // another update of the folder held it the whole wait
    busy = false;
    Frame();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_GE(started[0]->waitFrom, before);
    EXPECT_LE(started[0]->waitFrom, after) << "the copy's wait begins anew after the update's";

    started[0]->result = static_cast<int>(TestFolderResult::kNoSpace);
    busy = false;
    Frame();
    ASSERT_EQ(screen->result, 0);
    const auto again = std::chrono::steady_clock::now();
    Frame(ClickAt(kConnectX, kConnectY));
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(checks.size(), 1u) << "the folder was checked for this login";
    EXPECT_EQ(started[1]->waitFrom, std::chrono::steady_clock::time_point{}) << "a new Connect waits anew";
    EXPECT_GE(again, after);
}

// Nothing to fill (a regular server, or a test folder already there): the connection goes on at
// once, without a wait.
TEST_F(ChooseServerTest, WithNothingToFillTheConnectionGoesOnAtOnce) {
    screen->servers = {ServerEntry{"[t] Vega", "127.0.0.1", 4000}};
    int calls = 0;
    screen->update.startTestCopy = [&](const std::shared_ptr<pregame::TestFolderCopy>& copy) {
        ++calls;
        copy->result = static_cast<int>(TestFolderResult::kReady);
        return false;
    };
    pregame::ChooseServer(*screen);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(screen->waitingForTestCopy);
    EXPECT_EQ(screen->result, 1);
}

TEST_F(ChooseServerTest, ServerNamesWithControlBytesAreTracedAsOneLine) {
    screen->servers = {ServerEntry{"Evil\nforged line\r", "127.0.0.1", 4000}};
    pregame::ChooseServer(*screen);
    ASSERT_EQ(screen->result, 1);
    EXPECT_EQ(g_LoginServerName, "Evil\nforged line\r") << "the name itself is handed on unchanged";
    for (const std::string& line : traces) EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
}

}  // namespace
