// The web client against our own HTTP server on 127.0.0.1: each kind of answer gives its outcome
// values and its one log line; addresses outside loopback over plain http are refused before any
// connection is tried.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "launcher/WebClient.h"
#include "tests/launcher/PatchTestSupport.h"
#include "tools/loopbackhttp/LoopbackHttpServer.h"

namespace {

std::mutex g_linesMutex;
std::vector<std::string> g_lines;

void CaptureLine(const char* text) {
    std::lock_guard<std::mutex> lock(g_linesMutex);
    g_lines.emplace_back(text);
}

std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> lock(g_linesMutex);
    return g_lines;
}

class WebClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        {
            std::lock_guard<std::mutex> lock(g_linesMutex);
            g_lines.clear();
        }
        SetWebLogSink(&CaptureLine);
    }
    void TearDown() override {
        SetWebLogSink(nullptr);
        server.Stop();
    }

    loopback_http::Response Body(std::string body, int status = 200) {
        loopback_http::Response r;
        r.status = status;
        r.body = std::move(body);
        return r;
    }

    loopback_http::Server server;
};

struct Case {
    const char* name;
    loopback_http::Response response;
    bool ok;
    uint32_t error, status;
    uint64_t bytes;
    const char* logTail;  // after "http: <address>"
};

TEST_F(WebClientTest, EachAnswerGivesItsOutcomeValuesAndLogLine) {
    loopback_http::Response redirect;
    redirect.status = 302;
    redirect.location = server.Base() + "empty";
    loopback_http::Response stallBefore;
    stallBefore.stallBeforeHeaderMs = 20000;
    loopback_http::Response stallAfter;
    stallAfter.body = "late";
    stallAfter.stallAfterHeaderMs = 20000;
    server.Route("/empty", Body(""));
    const std::vector<Case> cases = {
        {"empty", Body(""), true, 0, 200, 0, " ok, 0 bytes"},
        {"missing", Body("nothing here", 404), false, 0, 404, 0,
         " failed, curl error 0, http status 404, after 0 bytes"},
        {"nocontent", Body("", 204), false, 0, 204, 0, " failed, curl error 0, http status 204, after 0 bytes"},
        {"hello", Body("hello"), true, 0, 200, 5, " ok, 5 bytes"},
        // A redirect to plain http is not followed.
        {"moved", redirect, false, 1, 302, 0, " failed, curl error 1, http status 302, after 0 bytes"},
        {"stall-before", stallBefore, false, 28, 0, 0, " failed, curl error 28, http status 0, after 0 bytes"},
        {"stall-after", stallAfter, false, 28, 200, 0, " failed, curl error 28, http status 200, after 0 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Route(std::string("/") + c.name, c.response);
        const std::string url = server.Base() + c.name;
        uint32_t error = 99, status = 99;
        uint64_t bytes = 99;
        std::string body;
        EXPECT_EQ(HttpRequest(
                      url,
                      [&](const char* d, size_t n) {
                          body.append(d, n);
                          return true;
                      },
                      500, error, status, bytes),
                  c.ok);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(body.size(), c.ok ? c.bytes : 0u);

        std::string text = "x";
        EXPECT_EQ(HttpGetString(url, text, 500), c.ok);
        EXPECT_EQ(text, c.ok ? c.response.body : "");
        const std::vector<std::string> lines = Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "http: " + url + c.logTail);
    }
    // Nothing reached the server but the addresses asked for.
    for (const std::string& target : server.Targets()) EXPECT_EQ(target.find("//"), std::string::npos);
}

TEST_F(WebClientTest, TextCapAcceptsExactlyEightMebibytes) {
    server.Route("/full", Body(std::string(kHttpStringLimit, 'a')));
    server.Route("/over", Body(std::string(kHttpStringLimit + 1, 'b')));
    std::string text;
    EXPECT_TRUE(HttpGetString(server.Base() + "full", text, 5000));
    EXPECT_EQ(text.size(), kHttpStringLimit);
    EXPECT_EQ(Lines().back(), "http: " + server.Base() + "full ok, 8388608 bytes");

    EXPECT_FALSE(HttpGetString(server.Base() + "over", text, 5000));
    EXPECT_TRUE(text.empty());
    // The refused piece counts: the client received every byte.
    EXPECT_EQ(Lines().back(),
              "http: " + server.Base() + "over failed, curl error 0, http status 200, after 8388609 bytes");
}

TEST_F(WebClientTest, SinkSeesOnlyNonEmptyPiecesAndCanStopTheTransfer) {
    server.Route("/big", Body(std::string(3 << 20, 'z')));
    size_t pieces = 0, received = 0;
    uint32_t error = 0, status = 0;
    uint64_t bytes = 0;
    EXPECT_FALSE(HttpRequest(
        server.Base() + "big",
        [&](const char*, size_t n) {
            EXPECT_GT(n, 0u);
            ++pieces;
            received += n;
            return received < 100000;
        },
        5000, error, status, bytes));
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(status, 200u);
    EXPECT_EQ(bytes, received);
    EXPECT_GE(pieces, 1u);
}

TEST_F(WebClientTest, TimeOutBoundsStallsNotTheWholeTransfer) {
    loopback_http::Response slow = Body(std::string(4000, 's'));
    slow.pieces = 4;
    slow.pauseBetweenPiecesMs = 700;
    server.Route("/slow", slow);
    std::string text;
    EXPECT_TRUE(HttpGetString(server.Base() + "slow", text, 1500));
    EXPECT_EQ(text.size(), 4000u);
}

// A server that keeps a body moving just under the stall time-out cannot hold a request past the
// request's deadline (set short here): the request fails with the time-out code, and its line says
// the deadline passed.
TEST_F(WebClientTest, TheDeadlineEndsATrickleThatNeverStalls) {
    loopback_http::Response trickle = Body(std::string(200, 't'));
    trickle.pieces = 200;
    trickle.pauseBetweenPiecesMs = 100;  // 20 s in all, never 2 s without a byte
    server.Route("/trickle", trickle);
    SetRequestDeadline(400);
    EXPECT_EQ(RequestDeadline(), 400);
    std::string text = "x";
    const bool ok = HttpGetString(server.Base() + "trickle", text, 2000);
    SetRequestDeadline(0);
    EXPECT_EQ(RequestDeadline(), kHttpDefaultDeadlineMs);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(text.empty());
    const std::string line = Lines().back();
    EXPECT_EQ(line.rfind("http: " + server.Base() + "trickle failed, curl error 28, http status 200, after ", 0), 0u)
        << line;
    EXPECT_NE(line.find(" bytes, past the request's deadline"), std::string::npos) << line;
}

// The same trickle, with the deadline far away, is dropped once it has moved too few bytes a
// second for the floor's time (a second here, a minute by default); its line names the floor. A
// request's own deadline bounds it the same way as the process-wide one.
TEST_F(WebClientTest, TheFloorRateAndAPerRequestDeadlineEndATrickle) {
    loopback_http::Response trickle = Body(std::string(200, 't'));
    trickle.pieces = 200;
    trickle.pauseBetweenPiecesMs = 100;
    server.Route("/trickle", trickle);
    EXPECT_EQ(FloorBytesPerSecond(), kHttpDefaultFloorBytesPerSecond);
    EXPECT_EQ(FloorSeconds(), kHttpDefaultFloorSeconds);

    SetFloorRate(1000, 1);
    const auto start = std::chrono::steady_clock::now();
    std::string text;
    const bool ok = HttpGetString(server.Base() + "trickle", text, 2000);
    const auto took = std::chrono::steady_clock::now() - start;
    SetFloorRate(0, 0);
    EXPECT_EQ(FloorBytesPerSecond(), kHttpDefaultFloorBytesPerSecond);
    EXPECT_FALSE(ok);
    EXPECT_LT(took, std::chrono::seconds(15));  // far from both: the trickle lasts 20 s
    std::string line = Lines().back();
    EXPECT_EQ(line.rfind("http: " + server.Base() + "trickle failed, curl error 28, http status 200, after ", 0), 0u)
        << line;
    EXPECT_NE(line.find(" bytes, below the floor rate of 1000 bytes a second over 1 s"), std::string::npos) << line;

    EXPECT_FALSE(HttpGetString(server.Base() + "trickle", text, 2000, 300));
    line = Lines().back();
    EXPECT_NE(line.find(" bytes, past the request's deadline"), std::string::npos) << line;
}

TEST_F(WebClientTest, LogLineLeavesTheQueryOut) {
    server.Route("/tools.php", Body("true"));
    std::string text;
    EXPECT_TRUE(HttpGetString(server.Base() + "tools.php?data=AB-CD-EF-01-02-03", text, 2000));
    EXPECT_EQ(server.Targets().back(), "/tools.php?data=AB-CD-EF-01-02-03");
    EXPECT_EQ(Lines().back(), "http: " + server.Base() + "tools.php ok, 4 bytes");
}

TEST_F(WebClientTest, BytesAboveAsciiArePercentEncoded) {
    server.Route("/caf%C3%A9", Body("ok"));
    std::string text;
    EXPECT_TRUE(HttpGetString(server.Base() + "caf\xC3\xA9", text, 2000));
    EXPECT_EQ(server.Targets().back(), "/caf%C3%A9");
    EXPECT_EQ(EscapeUrlBytes("a b\x7F\x80~"), "a%20b%7F%80~");
}

TEST_F(WebClientTest, RefusedAddressesFailBeforeAnyConnection) {
    const std::string port = std::to_string(server.Port());
    struct Refused {
        std::string url;
        uint32_t error;
    };
    const std::vector<Refused> cases = {
        {"http://192.0.2.1:" + port + "/", 1},          // plain http beyond this machine
        {"ftp://127.0.0.1:" + port + "/", 1},           // another scheme
        {"127.0.0.1:" + port + "/", 3},                 // no scheme at all
        {"https://" + std::string(256, 'h') + "/", 3},  // host name too long
        {"https://example.invalid/" + std::string(2048, 'p'), 3},
        {"https://example.invalid/x?" + std::string(2048, 'q'), 3},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.url.substr(0, 40));
        uint32_t error = 0, status = 0;
        uint64_t bytes = 0;
        EXPECT_FALSE(HttpRequest(
            c.url, [](const char*, size_t) { return true; }, 500, error, status, bytes));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(status, 0u);
    }
    EXPECT_TRUE(server.Targets().empty());
}

// A GET from a byte on: the start callback learns, before the first byte, where the body begins,
// whichever answer the server gives.
TEST_F(WebClientTest, ARangedGetTellsWhereTheBodyBegins) {
    const std::string body = "0123456789abcdefghij";
    loopback_http::Response parts = Body(body), whole = Body(body), claimsAnother = Body(body),
                            claimsNothing = Body(body);
    parts.ranges = claimsAnother.ranges = claimsNothing.ranges = true;
    claimsAnother.contentRange = "bytes 3-19/20";
    claimsNothing.contentRange = "pieces";
    struct RangeCase {
        const char* name;
        loopback_http::Response response;
        uint64_t from;
        bool ok;
        std::vector<uint64_t> starts;
        std::string received, range, logTail;
    };
    const std::vector<RangeCase> cases = {
        {"the rest", parts, 5, true, {5}, body.substr(5), "bytes=5-", " from byte 5 ok, 15 bytes"},
        {"the whole from the start", parts, 0, true, {0}, body, "", " ok, 20 bytes"},
        {"a server that ignores ranges", whole, 5, true, {0}, body, "bytes=5-", " from byte 5 ok, 20 bytes"},
        {"another part than asked", claimsAnother, 5, false, {3}, "", "bytes=5-", ""},
        {"an unreadable part", claimsNothing, 5, false, {kHttpUnknownStart}, "", "bytes=5-", ""},
        {"past the end",
         parts,
         20,
         false,
         {kHttpUnknownStart},
         "",
         "bytes=20-",
         " from byte 20 failed, curl error 0, http status 416, after 0 bytes"},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        server.Route("/r", c.response);
        {
            std::lock_guard<std::mutex> lock(g_linesMutex);
            g_lines.clear();
        }
        std::vector<uint64_t> starts;
        std::string received;
        const bool ok = HttpGetFrom(
            server.Base() + "r", c.from,
            [&](uint64_t at) {
                starts.push_back(at);
                return c.ok;  // a caller refuses a part it did not ask for
            },
            [&](const char* data, size_t size) {
                received.append(data, size);
                return true;
            },
            2000);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(received, c.received);
        EXPECT_EQ(server.Ranges().back(), c.range);
        if (!c.logTail.empty()) {
            EXPECT_EQ(Lines(), std::vector<std::string>{"http: " + server.Base() + "r" + c.logTail});
        }
    }
}

TEST(WebClientRanges, ContentRangeValues) {
    struct RangeValue {
        const char* text;
        bool ok;
        uint64_t first, last, length;
    };
    const std::vector<RangeValue> values = {
        {"bytes 5-19/20", true, 5, 19, 20},
        {" Bytes 0-0/1\r\n", true, 0, 0, 1},
        {"bytes 7-9/*", true, 7, 9, kHttpUnknownStart},
        {"bytes 5-19/19", false, 0, 0, 0},
        {"bytes 9-5/20", false, 0, 0, 0},
        {"bytes */20", false, 0, 0, 0},
        {"bytes 5-/20", false, 0, 0, 0},
        {"bytes -5/20", false, 0, 0, 0},
        {"bytes 5-19", false, 0, 0, 0},
        {"bytes 5-19/20x", false, 0, 0, 0},
        {"items 5-19/20", false, 0, 0, 0},
        {"bytes 99999999999999999999-1/2", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const RangeValue& v : values) {
        SCOPED_TRACE(v.text);
        uint64_t first = 0, last = 0, length = 0;
        EXPECT_EQ(ParseContentRange(v.text, first, last, length), v.ok);
        if (v.ok) {
            EXPECT_EQ(first, v.first);
            EXPECT_EQ(last, v.last);
            EXPECT_EQ(length, v.length);
        }
    }
}

TEST(WebClientAddresses, LoopbackHostsAndLoggedAddress) {
    for (const char* host : {"127.0.0.1", "127.1.2.3", "localhost", "LocalHost", "[::1]", "::1"})
        EXPECT_TRUE(IsLoopbackHost(host)) << host;
    for (const char* host : {"", "128.0.0.1", "127.0.0", "127.0.0.256", "127.0.0.1.example", "localhost.example",
                             "10.0.0.1", "[::2]", "127..0.1"})
        EXPECT_FALSE(IsLoopbackHost(host)) << host;
    EXPECT_EQ(UrlForLog("https://a.invalid/launcher/tools.php?data=xyz"), "https://a.invalid/launcher/tools.php");
    EXPECT_EQ(UrlForLog("https://a.invalid/p#frag"), "https://a.invalid/p");
}

TEST(WebClientLog, NoSinkMeansNoLineAndTheSameResult) {
    SetWebLogSink(nullptr);
    std::string text = "x";
    EXPECT_FALSE(HttpGetString("ftp://127.0.0.1/", text, 100));
    EXPECT_TRUE(text.empty());
}

}  // namespace

namespace {

TEST_F(WebClientTest, AStallOnAReusedConnectionEndsTheRequestToo) {
    patch_test::TempFolder folder;
    patch_test::Put(folder / "file.bin", "kept open");
    server.ServeFolder("/files/", folder.Path());
    loopback_http::Response stall;
    stall.stallBeforeHeaderMs = 20000;
    server.Route("/stall", stall);
    std::string text;
    ASSERT_TRUE(HttpGetString(server.Base() + "files/file.bin", text, 500));
    // The same thread asks again: the connection of the file answer is reused.
    uint32_t error = 0, status = 0;
    uint64_t bytes = 0;
    EXPECT_FALSE(HttpRequest(
        server.Base() + "stall", [](const char*, size_t) { return true; }, 500, error, status, bytes));
    EXPECT_EQ(error, 28u);
    EXPECT_EQ(status, 0u);
}

}  // namespace
