// End to end over the real transport on loopback: once the character is in the world the local
// test server makes it a game master (97). Each tab of the game-master panel sends its request
// with its exact bytes, and the server's answer (the items list in three parts) shows that page
// with its list; "Show PPos" brings the players' positions, a switch row says its line and asks
// for the options again a quarter second later, a flag box says its line and asks for the events
// five seconds later, and "Close" closes a request and asks for the list again. Saying "gm ..." in
// the chat line brings a tab's list unasked, which opens the panel on its page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Interface/chat/ChatInput.h"
#include "Interface/gm/GmListFiles.h"
#include "Interface/gm/V3_GMDlg.h"
#include "Network/Comm.h"
#include "core/ConversationPartner.h"
#include "core/Global.h"
#include "tests/TestPaths.h"
#include "tests/TestServerProcess.h"
#include "tests/game/FreshFlow.h"
#include "tools/testserver/GameMasterDesk.h"
#include "ui/RootBoxUI.h"

#ifdef MORVANE_HAS_TESTSERVER

namespace {

namespace fs = std::filesystem;
using GmMessage = std::vector<uint8_t>;

// The messages of the panel that the client sent, whole (id first), in order.
class PanelMessages {
public:
    void Note(uint16_t id, const uint8_t* payload, size_t length) {
        if (!IsPanels(id)) return;
        GmMessage m = {uint8_t(id >> 8), uint8_t(id & 0xFF)};
        m.insert(m.end(), payload, payload + length);
        std::lock_guard<std::mutex> l(mutex_);
        messages_.push_back(std::move(m));
    }
    std::vector<GmMessage> Get() {
        std::lock_guard<std::mutex> l(mutex_);
        return messages_;
    }
    void Clear() {
        std::lock_guard<std::mutex> l(mutex_);
        messages_.clear();
    }

private:
    // The panel's requests and its lines of speech.
    static bool IsPanels(uint16_t id) { return id == 27 || id == 233 || (id >= 187 && id <= 197); }
    std::mutex mutex_;
    std::vector<GmMessage> messages_;
};

// The real transport, with the panel's messages noted.
class NotingTransport : public KWTransport {
public:
    NotingTransport(std::unique_ptr<KWTransport> inner, PanelMessages& noted)
        : inner_(std::move(inner)), noted_(noted) {}
    bool StartConnecting(const std::string& host, uint16_t port, KWReceiveCallback callback, void* context) override {
        return inner_->StartConnecting(host, port, callback, context);
    }
    void SendUDPPacket(uint16_t id, const uint8_t* payload, size_t length, const KWDeliveryClass& d) override {
        noted_.Note(id, payload, length);
        inner_->SendUDPPacket(id, payload, length, d);
    }
    void Shutdown() override { inner_->Shutdown(); }
    std::string ResolvedAddress() const override { return inner_->ResolvedAddress(); }
    int32_t DeliveryBacklog() const override { return inner_->DeliveryBacklog(); }
    void SetTransientTest(KWTransientTest test) override { inner_->SetTransientTest(test); }

private:
    std::unique_ptr<KWTransport> inner_;
    PanelMessages& noted_;
};

GmMessage GmLoopbackBytes(const VRKPacket& p) { return GmMessage(p.Data(), p.Data() + p.Size()); }
GmMessage Bare(uint16_t id) { return GmLoopbackBytes(VRKPacket::Bare(id)); }
// The character's own speech as the chat input sends it.
GmMessage Speech(const std::string& text) {
    VRKPacket p;
    p.Put16(27).Put8(0).Put32(GetPlayer().ownId.load()).Put32(GetPlayer().loginReplyValue.load());
    p.Put32(SpeechColour.load()).Put16(uint32_t(text.size())).PutBytes(text);
    return GmLoopbackBytes(p);
}

template <class F>
auto OnUi(F f) {
    CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
    return f();
}

V3_GMDlg& Panel() { return V3_GMDlg::GetInstance(); }

// The rows of a page's list once drawn (the draw takes the lists the dispatcher stored).
int Rows(int page) {
    return OnUi([page] {
        V3_GMDlg& panel = Panel();
        panel.Draw(nullptr);
        if (!panel.IsVisible() || panel.GetPage() != page) return -1;
        switch (page) {
            case V3_GMDlg::kOptionPage: return panel.OptionList().RowCount();
            case V3_GMDlg::kRequestPage: return panel.RequestList().RowCount();
            case V3_GMDlg::kEventPage: return panel.EventList().RowCount();
            default: return panel.NameList().RowCount();
        }
    });
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// Clicks the box of a row of the option or event list.
void ClickBox(ListUI& list, int row) {
    OnUi([&] {
        const UIRect r = list.GetRect();
        list.SelectAt({r.left + 250, r.top + 20 * row + 5});
    });
}

class GmPanelLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        StartFromAFreshFlow();
        GetPlayer().gameMaster = false;
        server_ = std::make_unique<TestServerProcess>(
            morvane_test::TestServerProgram(),
            std::vector<std::string>{"--time-limit", "90", "--idle-limit", "30", "--gm", "1", "--world-life", "0",
                                     "--trade-beat", "0"});
        ASSERT_NE(server_->Port(), 0);
        Global::GetInstance().SetViewSize(1024, 768);
        // No operator files: the map page stays empty.
        const fs::path none = fs::temp_directory_path() / ("morvane-gm-loopback-none-" + std::to_string(::getpid()));
        gmfiles::SetFileLocator(
            [none](const std::string& file) { return std::vector<std::string>{(none / file).string()}; });
        OnUi([] {
            BoxUi::ClearModalBox();
            Panel().Hide();
        });
        Comm& comm = Comm::Get();
        comm.mode = Comm::kModeLogin;
        comm.Close();
        comm.SetTransportFactory(
            [this] { return std::make_unique<NotingTransport>(Comm::DefaultTransportFactory()(), sent_); });
        ASSERT_TRUE(EnterTheWorldAt(comm, server_->Port()));
        ASSERT_TRUE(WaitUntil([] { return GetGameFlow().enterWorldCount.load() >= 1; }, 20)) << "never in the world";
    }
    void TearDown() override {
        OnUi([] { Panel().Hide(); });
        Comm& comm = Comm::Get();
        LeaveTheWorld(comm);
        comm.SetTransportFactory(Comm::DefaultTransportFactory());
        gmfiles::SetFileLocator(nullptr);
        GetPlayer().gameMaster = false;
        server_.reset();
    }

    // Waits until the panel has sent exactly these messages since the last Clear.
    bool SentExactly(const std::vector<GmMessage>& expected, int seconds = 5) {
        return WaitUntil([&] { return sent_.Get() == expected; }, seconds);
    }

    std::unique_ptr<TestServerProcess> server_;
    PanelMessages sent_;
};

TEST_F(GmPanelLoopback, EachTabSendsItsRequestAndShowsTheServersList) {
    ASSERT_TRUE(WaitUntil([] { return GetPlayer().gameMaster.load(); }, 20)) << "the game-master flag never came";
    OnUi([] { Panel().ShowPage(true, V3_GMDlg::kMapPage, GetPlayer().world.load()); });  // what F9 does

    GameMasterDesk desk;
    const struct {
        const char* caption;
        uint16_t request;
        int page;
        int rows;
    } tabs[] = {
        {"Flags", 197, 1, int(GameMasterDesk::NamesFor(197).size())},
        {"Skins", 196, 2, int(GameMasterDesk::NamesFor(196).size())},
        {"Items", 195, 3, int(GameMasterDesk::NamesFor(195).size())},
        {"Monsters", 194, 4, int(GameMasterDesk::NamesFor(194).size())},
        {"Spells", 193, 5, int(GameMasterDesk::NamesFor(193).size())},
        {"Npcs", 192, 6, int(GameMasterDesk::NamesFor(192).size())},
        {"Options", 191, V3_GMDlg::kOptionPage, int(desk.Options().size())},
        {"Events", 233, V3_GMDlg::kEventPage, int(desk.Events().size())},
        {"GM Request", 187, V3_GMDlg::kRequestPage, int(desk.Requests().size())},
    };
    for (const auto& tab : tabs) {
        sent_.Clear();
        OnUi([&] { Panel().Button(tab.caption)->GetEvent()->LeftClicked(); });
        EXPECT_TRUE(SentExactly({Bare(tab.request)})) << tab.caption;
        EXPECT_TRUE(WaitUntil([&] { return Rows(tab.page) == tab.rows; }, 10))
            << tab.caption << ": page " << Panel().GetPage() << " with " << Rows(Panel().GetPage()) << " rows";
        if (tab.page >= 1 && tab.page <= 6) {
            std::vector<std::string> shown, served;
            for (const GmNameEntry& e : Panel().DisplayedNames()) shown.push_back(e.name);
            for (const auto& [id, name] : GameMasterDesk::NamesFor(tab.request)) served.push_back(name);
            EXPECT_EQ(Sorted(shown), Sorted(served)) << tab.caption << ": every part, every name";
        }
    }
    EXPECT_EQ(PacketDispatcher::Instance().Failed(), 0u);
}

TEST_F(GmPanelLoopback, PositionsSwitchesFlagsAndClosingGoThroughTheServer) {
    ASSERT_TRUE(WaitUntil([] { return GetPlayer().gameMaster.load(); }, 20)) << "the game-master flag never came";
    GameMasterDesk desk;

    // The players' positions on the map of world 0.
    OnUi([] { Panel().ShowPage(true, V3_GMDlg::kMapPage, 0); });
    sent_.Clear();
    OnUi([] { Panel().PositionsTab().GetEvent()->LeftClicked(); });
    EXPECT_TRUE(SentExactly({Bare(190)}));
    EXPECT_TRUE(WaitUntil([] { return Panel().PlayerPositions().size() == 4; }, 10));
    EXPECT_EQ(OnUi([] { return Panel().PositionLabels(); }), (std::vector<std::string>{"- Mira", "- Olin", "- Tess"}));

    // A switch row: its line, then the options again, which come back with the row turned off.
    sent_.Clear();
    OnUi([] { Panel().Button("Options")->GetEvent()->LeftClicked(); });
    ASSERT_TRUE(WaitUntil([&] { return Rows(V3_GMDlg::kOptionPage) == int(desk.Options().size()); }, 10));
    ASSERT_TRUE(desk.Options()[0].on);
    sent_.Clear();
    ClickBox(Panel().OptionList(), 0);
    EXPECT_TRUE(SentExactly({Speech(desk.Options()[0].name + " off"), Bare(191)}));
    EXPECT_TRUE(WaitUntil([] { return !Panel().Options().empty() && !Panel().Options()[0].IsOn(); }, 10))
        << "the server's options never showed the switch";

    // A flag box of an event that is on: its reset value, then the events five seconds later.
    sent_.Clear();
    OnUi([] { Panel().Button("Events")->GetEvent()->LeftClicked(); });
    ASSERT_TRUE(WaitUntil([&] { return Rows(V3_GMDlg::kEventPage) == int(desk.Events().size()); }, 10));
    const GameMasterDesk::Event& harvest = desk.Events()[0];
    ASSERT_GT(harvest.state, 0);
    sent_.Clear();
    ClickBox(Panel().EventList(), 0);
    const std::string flagLine =
        "#setglobalflag " + std::to_string(harvest.flag) + " to " + std::to_string(harvest.reset);
    EXPECT_TRUE(SentExactly({Speech(flagLine)}, 2));
    EXPECT_TRUE(SentExactly({Speech(flagLine), Bare(233)}, 10));
    EXPECT_TRUE(WaitUntil([] { return !Panel().Events().empty() && !Panel().Events()[0].IsOn(); }, 10));

    // Close: the selected request's id, then the list again, without it.
    OnUi([] { Panel().Button("GM Request")->GetEvent()->LeftClicked(); });
    ASSERT_TRUE(WaitUntil([&] { return Rows(V3_GMDlg::kRequestPage) == int(desk.Requests().size()); }, 10));
    const int32_t closed = Panel().DisplayedRequests().at(0).id;
    sent_.Clear();
    OnUi([] {
        Panel().RequestList().SelectRow(0);
        Panel().Button("Close")->GetEvent()->LeftClicked();
    });
    VRKPacket close;
    close.Put16(188).Put32(uint32_t(closed));
    EXPECT_TRUE(SentExactly({GmLoopbackBytes(close), Bare(187)}));
    EXPECT_TRUE(WaitUntil([&] { return Rows(V3_GMDlg::kRequestPage) == int(desk.Requests().size()) - 1; }, 10));
    for (const GmRequestEntry& r : Panel().DisplayedRequests()) EXPECT_NE(r.id, closed);
    EXPECT_EQ(PacketDispatcher::Instance().Failed(), 0u);
}

TEST_F(GmPanelLoopback, SayingGmOpensThePanelOnTheNamedList) {
    ASSERT_TRUE(WaitUntil([] { return GetPlayer().gameMaster.load(); }, 20)) << "the game-master flag never came";
    ASSERT_FALSE(Panel().IsVisible());
    ConversationPartner::Clear();  // the line is speech, not words to someone
    sent_.Clear();
    ProcessChatInput("gm monsters");
    EXPECT_TRUE(SentExactly({Speech("gm monsters")}));
    EXPECT_TRUE(WaitUntil([] { return Rows(4) == int(GameMasterDesk::NamesFor(194).size()); }, 10))
        << "the panel never opened on the monsters";
}

}  // namespace

#endif
