#include "core/LauncherHandoff.h"
#include "tools/handoff/HandoffWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // 32 bytes
const std::string kIv = "fedcba9876543210";
const char* kPlain = "-servername Silver Coast -host play.example.net -port 5000 -account alice -password s3cret";

std::string Field(const std::string& bytes) { return handoffwriter::Field(bytes); }

std::string Encrypt(const std::string& plain, const std::string& key = kKey, const std::string& iv = kIv,
                    bool pad = true) {
    return handoffwriter::Encrypt(plain, key, iv, pad);
}

std::string Handoff(const std::string& plain, const std::string& key = kKey) {
    return handoffwriter::Write(plain, key, kIv);
}

struct Case {
    const char* name;
    std::function<std::string()> line;
    HandoffStatus status;
    const char* errorPart;  // for kMalformed
    LauncherHandoff expected;
};

LauncherHandoff Fields(const char* server, const char* host, const char* port, const char* account,
                       const char* password) {
    LauncherHandoff h;
    h.serverName = server;
    h.host = host;
    h.port = port;
    h.account = account;
    h.password = password;
    return h;
}

std::vector<Case> Cases() {
    return {
        {"valid", [] { return Handoff(kPlain); }, HandoffStatus::kOk, "",
         Fields("Silver Coast", "play.example.net", "5000", "alice", "s3cret")},
        {"valid_aes128_with_blanks_around", [] { return "  " + Handoff(kPlain, kKey.substr(0, 16)) + " \n"; },
         HandoffStatus::kOk, "", Fields("Silver Coast", "play.example.net", "5000", "alice", "s3cret")},
        {"missing_port", [] { return Handoff("-account bob -password pw -host 10.0.0.1 -servername Main"); },
         HandoffStatus::kOk, "", Fields("Main", "10.0.0.1", "11677", "bob", "pw")},
        {"empty", [] { return std::string(" \t "); }, HandoffStatus::kEmpty, "", LauncherHandoff{}},
        {"bad_padding",
         [] { return Field(Encrypt(std::string(31, 'x') + '\0', kKey, kIv, false)) + Field(kIv) + Field(kKey); },
         HandoffStatus::kMalformed,
         "padding",
         {}},
        {"truncated_length",
         [] {
             const std::string full = Handoff(kPlain);
             const std::string tail = Field(kKey);
             return full.substr(0, full.size() - tail.size() + 5);
         },
         HandoffStatus::kMalformed,
         "truncated length of the key",
         {}},
        {"length_beyond_the_text",
         [] {
             const std::string full = Handoff(kPlain);
             return full.substr(0, full.size() - 4);
         },
         HandoffStatus::kMalformed,
         "shorter than its length",
         {}},
        {"non_base64",
         [] {
             std::string full = Handoff(kPlain);
             full[10] = '*';
             return full;
         },
         HandoffStatus::kMalformed,
         "not Base64",
         {}},
        {"plain_words_not_encoded",
         [] { return std::string("-account alice -password s3cret"); },
         HandoffStatus::kMalformed,
         "length",
         {}},
        {"key_of_the_wrong_size",
         [] { return Field(Encrypt(kPlain)) + Field(kIv) + Field(kKey.substr(0, 20)); },
         HandoffStatus::kMalformed,
         "key is not",
         {}},
        {"ciphertext_not_whole_blocks",
         [] { return Field(Encrypt(kPlain).substr(0, 20)) + Field(kIv) + Field(kKey); },
         HandoffStatus::kMalformed,
         "whole blocks",
         {}},
        {"text_after_the_fields",
         [] { return Handoff(kPlain) + " -extra"; },
         HandoffStatus::kMalformed,
         "after the three fields",
         {}},
        {"port_not_a_number",
         [] { return Handoff("-account a -password s3cret -port 80x"); },
         HandoffStatus::kMalformed,
         "port",
         {}},
        {"port_out_of_range",
         [] { return Handoff("-account a -password s3cret -port 65536"); },
         HandoffStatus::kMalformed,
         "port",
         {}},
    };
}

class HandoffTableTest : public ::testing::TestWithParam<size_t> {};

TEST_P(HandoffTableTest, ParsesOrRefuses) {
    const Case c = Cases()[GetParam()];
    const HandoffResult r = ParseLauncherHandoff(c.line());
    EXPECT_EQ(r.status, c.status) << r.error;
    if (c.status == HandoffStatus::kMalformed) {
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
        EXPECT_TRUE(r.fields.account.empty());
        EXPECT_TRUE(r.fields.password.empty());
    } else {
        EXPECT_EQ(r.fields.serverName, c.expected.serverName);
        EXPECT_EQ(r.fields.host, c.expected.host);
        EXPECT_EQ(r.fields.port, c.expected.port);
        EXPECT_EQ(r.fields.account, c.expected.account);
        EXPECT_EQ(r.fields.password, c.expected.password);
    }
    // Whatever happens, the reason that gets logged never carries the secret.
    EXPECT_EQ(r.error.find("s3cret"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Table, HandoffTableTest, ::testing::Range<size_t>(0, Cases().size()),
                         [](const auto& info) { return std::string(Cases()[info.param].name); });

TEST(HandoffTest, ArgumentsAreJoinedAndWiped) {
    std::vector<std::string> storage = {"morvane", "AAAA", "BBBB CCC"};
    std::vector<char*> argv;
    for (auto& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(storage.size());
    EXPECT_EQ(JoinArguments(argc, argv.data()), "AAAA BBBB CCC");
    WipeArguments(argc, argv.data());
    EXPECT_STREQ(argv[0], "morvane");
    EXPECT_EQ(std::memcmp(storage[1].data(), "\0\0\0\0", 4), 0);
    EXPECT_EQ(std::memcmp(storage[2].data(), "\0\0\0\0\0\0\0\0", 8), 0);
}

TEST(HandoffTest, LoginStringsFollowTheHandoff) {
    const HandoffResult r = ParseLauncherHandoff(Handoff(kPlain));
    ASSERT_EQ(r.status, HandoffStatus::kOk);
    ApplyLoginStrings(r.fields);
    EXPECT_FALSE(IsLoginAccountEmpty());
    EXPECT_EQ(g_LoginAccount, "alice");
    EXPECT_EQ(g_LoginPassword, "s3cret");
    EXPECT_EQ(g_LoginServerName, "Silver Coast");
    ApplyLoginStrings(LauncherHandoff{});
    EXPECT_TRUE(IsLoginAccountEmpty());
}

TEST(HandoffTest, WipeClearsEveryField) {
    LauncherHandoff h = Fields("s", "h", "1", "a", "p");
    h.Wipe();
    EXPECT_TRUE(h.serverName.empty() && h.host.empty() && h.account.empty() && h.password.empty());
    EXPECT_EQ(h.port, "11677");
}

}  // namespace
