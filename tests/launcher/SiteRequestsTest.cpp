// The game site's replies, the scrambled query and its encodings, the adapter addresses, and the
// test-server question over a fake download.
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "core/UserSealing.h"
#include "launcher/SiteRequests.h"
#include "launcher/WebClient.h"
#include "tests/launcher/OnlinePlayersByHand.h"

namespace {

ServerEntry Server(std::string name, std::string host, int port = 11677, bool test = false, int players = -1) {
    ServerEntry e;
    e.name = std::move(name);
    e.host = std::move(host);
    e.port = port;
    e.isTest = test;
    e.players = players;
    return e;
}

TEST(SiteReplies, SplittingDropsEmptyPiecesAndLineBreaks) {
    EXPECT_EQ(SplitWebFields("a||b|\r\nc\rd|", '|'), (std::vector<std::string>{"a", "b", "cd"}));
    EXPECT_TRUE(SplitWebFields("\r\n||", '|').empty());
    EXPECT_EQ(TrimSpaces(" \t\r\nx y\n "), "x y");
    EXPECT_EQ(ToLowerAscii("AbC\xC9z"), "abc\xC9z");
}

TEST(SiteReplies, ServerList) {
    const std::string reply =
        "Alpha|alpha.example|12000|false#"
        "Beta | beta.example |0#"  // port 0 keeps the default
        "Gamma||gamma.example|7#"  // empty host field: the port text moves up
        "Delta|d.example|65536| TRUE #"
        "Eps|e.example|-5|Test#"
        "Zeta|z.example|300abc|prod#"
        "Eta|e.example|word|yes|more#"
        "OnlyName#"
        "|#"
        " |host#"                          // empty name after trimming: dropped
        "Alpha|alpha.example\r\n|12000#";  // duplicates stay
    const std::vector<ServerEntry> expected = {
        Server("Alpha", "alpha.example", 12000),
        Server("Beta", "beta.example"),
        Server("Gamma", "gamma.example", 7),
        Server("Delta", "d.example", 11677, true),
        Server("Eps", "e.example", 11677, true),
        Server("Zeta", "z.example", 300),
        Server("Eta", "e.example"),
        Server("Alpha", "alpha.example", 12000),
    };
    EXPECT_EQ(ParseServerList(reply), expected);
    EXPECT_TRUE(ParseServerList("").empty());
}

TEST(SiteReplies, OnlinePlayersMatchByPrefixEitherWay) {
    std::vector<ServerEntry> servers = {Server("Alpha", "a"), Server("Alpha Test", "b"), Server("Al", "c"),
                                        Server("Beta", "d")};
    ParseOnlinePlayers(servers, "alpha|42#beta|1|x#beta|7|x|y#gamma|3");
    EXPECT_EQ(servers[0].players, 42);
    EXPECT_EQ(servers[1].players, 42);
    EXPECT_EQ(servers[2].players, 42);  // "alpha" begins with "al"
    EXPECT_EQ(servers[3].players, 7);   // three fields skipped, four read

    std::vector<ServerEntry> all = {Server("One", "a"), Server("Two", "b")};
    ParseOnlinePlayers(all, "   |12");  // an empty key sets every count
    EXPECT_EQ(all[0].players, 12);
    EXPECT_EQ(all[1].players, 12);
    ParseOnlinePlayers(all, "one|lots");
    EXPECT_EQ(all[0].players, 0);  // what atol makes of a word
    ParseOnlinePlayers(all, "two|99999999999");
    EXPECT_EQ(all[1].players, 2147483647);
}

// The matching gives what the plain rule gives (every record against every server, a later match
// winning) over names and keys that share prefixes, repeat, differ in letter case or hold bytes
// above 0x7F, and keys made only of spaces.
TEST(SiteReplies, OnlinePlayersMatchLikeEveryRecordAgainstEveryServer) {
    const char alphabet[] = {'a', 'A', 'b', '\xC3', ' '};
    uint32_t seed = 7;
    const auto next = [&](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    const auto word = [&](uint32_t longest) {
        std::string w;
        for (uint32_t n = next(longest + 1); n > 0; --n) w.push_back(alphabet[next(sizeof alphabet)]);
        return w;
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<ServerEntry> servers;
        for (uint32_t n = next(8); n > 0; --n) servers.push_back(Server(word(4), "h"));
        std::string reply;
        for (uint32_t n = next(8); n > 0; --n) {
            reply += word(5) + "|" + std::to_string(next(1000));
            if (next(4) == 0) reply += "|extra";  // three fields: skipped
            reply += "#";
        }
        std::vector<ServerEntry> expected = servers;
        MatchOnlinePlayersByHand(expected, reply);
        ParseOnlinePlayers(servers, reply);
        ASSERT_EQ(servers, expected) << "reply: " << reply;
    }
}

TEST(SiteReplies, Changelog) {
    const std::vector<NewsEntry> news = ParseChangelog(
        "2024-01-02|https://x.example/n|New zone#"
        "2024-01-03| Fixed bugs |https://x.example/b#"
        "only text#"
        "date|second text#"
        "d|l|   #"
        "#");
    const std::vector<NewsEntry> expected = {
        {"2024-01-02", "New zone", "https://x.example/n"},
        {"2024-01-03", "Fixed bugs", "https://x.example/b"},
        {"", "only text", ""},
        {"", "second text", ""},
    };
    EXPECT_EQ(news, expected);
}

TEST(SiteQueryEncoding, Base64AndPercentEncoding) {
    EXPECT_EQ(Base64Encode(""), "");
    EXPECT_EQ(Base64Encode("f"), "Zg==");
    EXPECT_EQ(Base64Encode("fo"), "Zm8=");
    EXPECT_EQ(Base64Encode("foo"), "Zm9v");
    EXPECT_EQ(Base64Encode(std::string("\xFB\xFF\xBF", 3)), "+/+/");
    EXPECT_EQ(PercentEncode("aZ09-_.~+/= %\xFF"), "aZ09-_.~%2B%2F%3D%20%25%FF");
}

class SiteQuery : public ::testing::Test {
protected:
    void TearDown() override {
        SetSiteOverridesForTesting({});
        SetWebLogSink(nullptr);
    }
};

TEST_F(SiteQuery, ToolsRequestAndReplyWithATestKey) {
    SiteOverrides o;
    o.siteBase = "https://site.invalid/launcher/";
    o.webKey = "ABCDEFGHIJK";
    SetSiteOverridesForTesting(o);
    EXPECT_EQ(ToolsRequest({"get_test_servers_mac", "AA-BB-CC-DD-EE-FF"}),
              "https://site.invalid/launcher/tools.php?data=Jic3GzEjNDwWOS4zNCY2NhkqKSo2CgBvAQZoBQRlDQ5mBAduAgM%3D");
    EXPECT_EQ(XorWithWebKey(XorWithWebKey("round trip past eleven bytes")), "round trip past eleven bytes");
    EXPECT_EQ(DecodeToolsReply("506!\r\n"), "true");
    // "xyI" scrambles to a text ending in LF, which is dropped like a line end.
    EXPECT_EQ(XorWithWebKey("xyI").back(), '\n');
    EXPECT_EQ(DecodeToolsReply(XorWithWebKey("xyI")), "xy");
    EXPECT_EQ(DecodeToolsReply(""), "");
}

std::vector<std::string> g_webLines;
void CaptureWebLine(const char* text) { g_webLines.emplace_back(text); }

TEST_F(SiteQuery, TestServerQuestion) {
    struct Case {
        const char* name;
        std::vector<std::string> macs;
        bool downloads;
        std::string plainReply;
        bool allowed;
        bool asked;
    };
    const std::vector<Case> cases = {
        {"allowed", {"AA-BB-CC-DD-EE-FF", "11-22-33-44-55-66"}, true, "true#ignored", true, true},
        {"capitals and blanks", {"AA-BB-CC-DD-EE-FF"}, true, "  TRUE \r\n", true, true},
        {"refused", {"AA-BB-CC-DD-EE-FF"}, true, "false", false, true},
        {"empty reply", {"AA-BB-CC-DD-EE-FF"}, true, "", false, true},
        {"download failed", {"AA-BB-CC-DD-EE-FF"}, false, "true", false, true},
        {"no adapters", {}, true, "true", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> urls;
        SiteOverrides o;
        o.siteBase = "https://site.invalid/launcher/";
        o.webKey = "ABCDEFGHIJK";
        o.macAddresses = [&] { return c.macs; };
        o.getString = [&](const std::string& url, std::string& text, int timeoutMs) {
            urls.push_back(url);
            EXPECT_EQ(timeoutMs, 4000);
            text = XorWithWebKey(c.plainReply);
            return c.downloads;
        };
        SetSiteOverridesForTesting(o);
        g_webLines.clear();
        SetWebLogSink(&CaptureWebLine);
        EXPECT_EQ(AreTestServersAllowed(), c.allowed);
        ASSERT_EQ(urls.size(), c.asked ? 1u : 0u);
        if (!c.asked) continue;
        std::vector<std::string> fields{"get_test_servers_mac"};
        fields.insert(fields.end(), c.macs.begin(), c.macs.end());
        EXPECT_EQ(urls[0], ToolsRequest(fields));
        if (c.downloads)
            EXPECT_EQ(g_webLines, std::vector<std::string>{std::string("test servers: ") +
                                                           (c.allowed ? "allowed" : "not allowed") + " for this PC"});
        else
            EXPECT_TRUE(g_webLines.empty());
    }
}

// A fake adapter list as getifaddrs gives it.
class FakeAdapters {
public:
    void AddLink(std::vector<unsigned char> address) {
        auto link = std::make_unique<sockaddr_ll>();
        std::memset(link.get(), 0, sizeof *link);
        link->sll_family = AF_PACKET;
        link->sll_halen = static_cast<unsigned char>(address.size());
        std::memcpy(link->sll_addr, address.data(), std::min<size_t>(address.size(), sizeof link->sll_addr));
        Add(reinterpret_cast<sockaddr*>(link.get()));
        links_.push_back(std::move(link));
    }
    void AddInet() {
        auto in = std::make_unique<sockaddr_in>();
        std::memset(in.get(), 0, sizeof *in);
        in->sin_family = AF_INET;
        Add(reinterpret_cast<sockaddr*>(in.get()));
        inets_.push_back(std::move(in));
    }
    void AddWithoutAddress() { Add(nullptr); }
    const ifaddrs* Head() const { return nodes_.empty() ? nullptr : &nodes_.front(); }

private:
    void Add(sockaddr* address) {
        nodes_.emplace_back();
        std::memset(&nodes_.back(), 0, sizeof(ifaddrs));
        nodes_.back().ifa_addr = address;
        for (size_t i = 0; i + 1 < nodes_.size(); ++i) nodes_[i].ifa_next = &nodes_[i + 1];
    }
    std::deque<ifaddrs> nodes_;
    std::vector<std::unique_ptr<sockaddr_ll>> links_;
    std::vector<std::unique_ptr<sockaddr_in>> inets_;
};

TEST(SiteQueryAdapters, SixByteNonZeroAddressesOnceEachInOrder) {
    FakeAdapters adapters;
    adapters.AddLink({0, 0, 0, 0, 0, 0});  // loopback
    adapters.AddLink({0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f});
    adapters.AddInet();
    adapters.AddWithoutAddress();
    adapters.AddLink({1, 2, 3, 4, 5, 6, 7, 8});  // not 6 bytes
    adapters.AddLink({0xff, 0xee, 0xdd, 0xcc, 0xbb, 0xaa});
    adapters.AddLink({0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f});  // the same again
    EXPECT_EQ(MacAddressesFromInterfaces(adapters.Head()),
              (std::vector<std::string>{"0A-1B-2C-3D-4E-5F", "FF-EE-DD-CC-BB-AA"}));
    EXPECT_TRUE(MacAddressesFromInterfaces(nullptr).empty());
    // The machine's own list has the same form.
    for (const std::string& mac : GetMacAddresses()) EXPECT_EQ(mac.size(), 17u);
}

}  // namespace
