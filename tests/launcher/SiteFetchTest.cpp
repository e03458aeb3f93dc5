// The login page's site fetch over a fake site: which requests are made, what is published, and
// records that outlive the page or are replaced by a retry.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "launcher/SiteFetch.h"
#include "tools/loopbackhttp/LoopbackHttpServer.h"

namespace {

constexpr const char* kSiteBase = "https://site.invalid/launcher/";

// Answers the site's requests from a table; a missing name fails. Records the names asked for.
class FakeSite {
public:
    std::map<std::string, std::string> replies;
    bool allowTestServers = false;

    SiteOverrides Overrides() {
        SiteOverrides o;
        o.siteBase = kSiteBase;
        o.webKey = "ABCDEFGHIJK";
        o.macAddresses = [] { return std::vector<std::string>{"AA-BB-CC-DD-EE-FF"}; };
        o.getString = [this](const std::string& url, std::string& text, int timeoutMs) {
            std::string name = url.substr(std::string(kSiteBase).size());
            if (name.rfind("tools.php?", 0) == 0) name = "tools.php";
            {
                std::lock_guard<std::mutex> lock(mutex_);
                asked_.emplace_back(name, timeoutMs);
            }
            if (name == "tools.php") {
                text = XorWithWebKey(allowTestServers ? "true" : "false");
                return true;
            }
            const auto it = replies.find(name);
            if (it == replies.end()) return false;
            text = it->second;
            return true;
        };
        return o;
    }
    std::vector<std::pair<std::string, int>> Asked() {
        std::lock_guard<std::mutex> lock(mutex_);
        return asked_;
    }

private:
    std::mutex mutex_;
    std::vector<std::pair<std::string, int>> asked_;
};

struct Published {
    bool done, listEmpty;
    std::vector<ServerEntry> servers;
    std::vector<NewsEntry> news;
};

Published Read(pregame::WebState& state) {
    std::lock_guard<std::mutex> lock(state.mutex);
    return {state.done, state.listEmpty, state.servers, state.news};
}

Published WaitDone(const std::shared_ptr<pregame::WebState>& state) {
    for (int i = 0; i < 6000; ++i) {
        const Published p = Read(*state);
        if (p.done) return p;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ADD_FAILURE() << "the fetch did not finish";
    return Read(*state);
}

class SiteFetchTest : public ::testing::Test {
protected:
    void TearDown() override {
        SetSiteOverridesForTesting({});
        pregame::SetSiteFetchThreadStarterForTesting(nullptr);
    }
    FakeSite site;
};

TEST_F(SiteFetchTest, FullFetchPublishesServersCountsAndNews) {
    site.replies["server-list.php"] = "Alpha|a.example|12000#Beta|b.example";
    site.replies["online-player.php"] = "alpha|12";
    site.replies["changelog.php"] = "2024-01-01|link|News";
    SetSiteOverridesForTesting(site.Overrides());
    const Published p = WaitDone(pregame::StartSiteFetch());
    EXPECT_FALSE(p.listEmpty);
    ASSERT_EQ(p.servers.size(), 2u);
    EXPECT_EQ(p.servers[0].players, 12);
    EXPECT_EQ(p.servers[1].players, -1);
    ASSERT_EQ(p.news.size(), 1u);
    EXPECT_EQ(site.Asked(), (std::vector<std::pair<std::string, int>>{
                                {"server-list.php", 6000}, {"online-player.php", 4000}, {"changelog.php", 4000}}));
}

TEST_F(SiteFetchTest, FailedListSkipsThePlayerCountsButAsksTheNews) {
    site.replies["online-player.php"] = "alpha|12";
    site.replies["changelog.php"] = "News";
    SetSiteOverridesForTesting(site.Overrides());
    const Published p = WaitDone(pregame::StartSiteFetch());
    EXPECT_TRUE(p.listEmpty);
    EXPECT_TRUE(p.servers.empty());
    EXPECT_EQ(p.news.size(), 1u);
    EXPECT_EQ(site.Asked(),
              (std::vector<std::pair<std::string, int>>{{"server-list.php", 6000}, {"changelog.php", 4000}}));
}

TEST_F(SiteFetchTest, TestServersStayOnlyWhereTheSiteAllowsThem) {
    site.replies["server-list.php"] = "Alpha|a.example#Beta Test|b.example|1|test#Gamma|c.example";
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        site.allowTestServers = allowed;
        SetSiteOverridesForTesting(site.Overrides());
        const Published p = WaitDone(pregame::StartSiteFetch());
        std::vector<std::string> names;
        for (const ServerEntry& s : p.servers) names.push_back(s.name);
        const std::vector<std::string> expected = allowed ? std::vector<std::string>{"Alpha", "Beta Test", "Gamma"}
                                                          : std::vector<std::string>{"Alpha", "Gamma"};
        EXPECT_EQ(names, expected);
        EXPECT_TRUE(p.news.empty());
    }
    // Only test servers, refused: the same as a failed list.
    site.allowTestServers = false;
    site.replies["server-list.php"] = "Beta Test|b.example|1|true";
    SetSiteOverridesForTesting(site.Overrides());
    const Published p = WaitDone(pregame::StartSiteFetch());
    EXPECT_TRUE(p.listEmpty);
    EXPECT_TRUE(p.servers.empty());
}

TEST_F(SiteFetchTest, ThreadThatCannotStartGivesAFinishedEmptyRecord) {
    pregame::SetSiteFetchThreadStarterForTesting([](std::shared_ptr<pregame::WebState>) { return false; });
    const auto state = pregame::StartSiteFetch();
    const Published p = Read(*state);
    EXPECT_TRUE(p.done);
    EXPECT_TRUE(p.listEmpty);
    EXPECT_TRUE(site.Asked().empty());
}

TEST_F(SiteFetchTest, RetryWhileFetchingLeavesTheOldRecordToItsThreadWhichFreesIt) {
    std::mutex gate;
    std::condition_variable opened;
    bool open = false;
    int waiting = 0;
    SiteOverrides o = site.Overrides();
    o.getString = [&](const std::string& url, std::string& text, int timeoutMs) {
        std::unique_lock<std::mutex> lock(gate);
        ++waiting;
        opened.notify_all();
        opened.wait(lock, [&] { return open; });
        lock.unlock();
        text = "Late|late.example";
        return true;
    };
    SetSiteOverridesForTesting(o);
    std::shared_ptr<pregame::WebState> first = pregame::StartSiteFetch();
    const std::weak_ptr<pregame::WebState> firstWatch = first;
    {
        std::unique_lock<std::mutex> lock(gate);
        opened.wait(lock, [&] { return waiting >= 1; });
    }
    // The page drops the first record and takes a new one; the first thread still runs.
    first.reset();
    const std::shared_ptr<pregame::WebState> second = pregame::StartSiteFetch();
    EXPECT_FALSE(Read(*second).done);
    EXPECT_FALSE(firstWatch.expired());
    {
        std::lock_guard<std::mutex> lock(gate);
        open = true;
    }
    opened.notify_all();
    EXPECT_TRUE(WaitDone(second).done);
    for (int i = 0; i < 6000 && !firstWatch.expired(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(firstWatch.expired());
}

// A site that trickles its texts (a byte now and then, never a stall) keeps the server list
// "loading" only for the site requests' deadline (short here), not for each text's whole trickle.
TEST(SiteFetchOverHttp, ATricklingSiteHoldsTheListOnlyForTheRequestsDeadline) {
    loopback_http::Server server;
    ASSERT_TRUE(server.Start());
    loopback_http::Response trickle;
    trickle.body = "Main|127.0.0.1|4000|0\n" + std::string(300, ' ');
    trickle.pieces = static_cast<int>(trickle.body.size());
    trickle.pauseBetweenPiecesMs = 100;
    for (const char* name : {"server-list.php", "online-player.php", "changelog.php"})
        server.Route(std::string("/launcher/") + name, trickle);
    SiteOverrides o;
    o.siteBase = server.Base() + "launcher/";
    o.webKey = "ABCDEFGHIJK";
    o.macAddresses = [] { return std::vector<std::string>{"AA-BB-CC-DD-EE-FF"}; };
    o.requestDeadlineMs = 400;
    SetSiteOverridesForTesting(o);
    const auto state = std::make_shared<pregame::WebState>();
    const auto start = std::chrono::steady_clock::now();
    pregame::FetchSiteData(state);
    const auto took = std::chrono::steady_clock::now() - start;
    SetSiteOverridesForTesting({});
    server.Stop();
    EXPECT_LT(took, std::chrono::seconds(20));  // far from both: a body trickles for 30 s
    const Published p = Read(*state);
    EXPECT_TRUE(p.done);
    EXPECT_TRUE(p.listEmpty);
}

}  // namespace
