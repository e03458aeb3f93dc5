// The test server's game-master desk: the lines of speech that bring a tab's list unasked (which
// opens the client's panel on that page), and what brings nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/testserver/GameMasterDesk.h"
#include "tests/Network/ServerRequests.h"

namespace {

VRKPacket Say(const std::string& text, size_t statedLength) {
    VRKPacket p;
    p.Put16(27).Put8(0).Put32(1).Put32(7).Put32(0x00DCFF).Put16(uint32_t(statedLength)).PutBytes(text);
    return p;
}
VRKPacket Say(const std::string& text) { return Say(text, text.size()); }

TEST(GameMasterDesk, SayingGmBringsTheListOfTheNamedTab) {
    GameMasterDesk desk;
    const struct {
        const char* said;
        std::vector<uint16_t> replies;
    } cases[] = {
        {"gm", {187}},
        {"gm requests", {187}},
        {"gm flags", {197}},
        {"gm skins", {196}},
        {"gm items", {195, 195, 195}},  // 45 names, 20 to a part
        {"gm monsters", {194}},
        {"gm spells", {193}},
        {"gm npcs", {192}},
        {"gm options", {191}},
        {"gm events", {233}},
        {"gm Items", {}},
        {"gm items please", {}},
        {"hello", {}},
        {"SWITCH PVP DROPS on", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(nettest::ReplyIds(desk.Heard(Say(c.said))), c.replies) << c.said;
}

TEST(GameMasterDesk, OnlyWholeSpeechRequestsAreHeard) {
    GameMasterDesk desk;
    EXPECT_TRUE(desk.Heard(Say("gm", 5)).empty()) << "a stated length past the bytes";
    VRKPacket longer = Say("gm");
    longer.Put8('!');
    EXPECT_TRUE(desk.Heard(longer).empty()) << "bytes past the stated length";
    EXPECT_TRUE(desk.Heard(VRKPacket::Bare(187)).empty()) << "a request is answered by Handle, not heard";
    VRKPacket colon;
    colon.Put16(28).Put16(3).PutBytes("Ann").Put32(0).Put16(2).PutBytes("gm");
    EXPECT_TRUE(desk.Heard(colon).empty()) << "only speech";
}

}  // namespace
