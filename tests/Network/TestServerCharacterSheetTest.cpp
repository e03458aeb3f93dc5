// The test server's character sheet: the power values answer request 151 and come once a little
// after the entry with a life and a mana change; the default macros come later; each message is
// sized as the client reads it.
#include <gtest/gtest.h>

#include "tools/testserver/CharacterSheet.h"
#include "tools/testserver/LoginScript.h"

namespace {

VRKPacket SheetEnterRequest(const std::string& name) {
    VRKPacket p;
    p.Put16(13).Put8(static_cast<uint32_t>(name.size())).PutBytes(name).Put32(7);
    return p;
}

TEST(TestServerCharacterSheet, PowerValuesAnswerTheirRequestWhole) {
    LoginScript script{LoginScriptOptions{}};
    script.Handle(SheetEnterRequest("Ann"));
    VRKPacket request;
    request.Put16(151);
    std::vector<VRKPacket> replies = script.Handle(request);
    ASSERT_EQ(replies.size(), 1u);
    VRKPacket reply = replies[0];
    EXPECT_EQ(reply.PeekId(), 151);
    reply.SetPosition(2);
    std::vector<uint16_t> values;
    while (reply.GetRemaining() >= 2) values.push_back(reply.Get16());
    ASSERT_EQ(values.size(), 25u) << "four rows of six, then the icon flag";
    EXPECT_EQ(values[0], 10) << "left base of row 1";
    EXPECT_EQ(values[23], 1) << "right current of row 6";
    EXPECT_EQ(values[24], 1) << "the icon flag";
    EXPECT_EQ(reply.GetRemaining(), 0u);

    request.Put8(0);
    EXPECT_TRUE(script.Handle(request).empty()) << "a request with more than its id";
}

TEST(TestServerCharacterSheet, BeatsBringValuesThenDefaultMacros) {
    std::vector<uint16_t> ids;
    for (uint32_t beat = 0; beat <= charsheet::kDefaultMacrosBeat; ++beat)
        for (const VRKPacket& m : charsheet::Beat(beat)) ids.push_back(m.PeekId());
    EXPECT_EQ(ids, (std::vector<uint16_t>{151, 33, 67, 100}));
}

}  // namespace
