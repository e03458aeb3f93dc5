// The test server's world entry: after the enter-game reply come the first world update, enter
// world, the area links, a teleport, a chat line, the equipment, the clock and the own light, each readable by
// the client's decoders.
#include <gtest/gtest.h>

#include <tuple>

#include "game/AreaLinkMessage.h"
#include "game/GameFlow.h"
#include "game/ObjectMessages.h"
#include "game/WorldMessages.h"
#include "Interface/chat/ChatWindowMessages.h"
#include "Interface/chat/WorldChatMessages.h"
#include "tools/testserver/LoginScript.h"
#include "tests/Network/ClientEquipment.h"
#include "tests/Network/ServerRequests.h"

namespace {

TEST(LoginScriptWorld, EnterGameIsFollowedByTheWorldMessagesInOrder) {
    LoginScriptOptions options;
    options.startX = 10;
    options.startY = 20;
    options.teleportX = 3072;
    options.teleportY = 5;
    LoginScript script(options);
    std::vector<VRKPacket> replies = script.Handle(nettest::EnterRequest("Ann"));
    ASSERT_EQ(replies.size(), 12u);
    std::vector<uint16_t> ids;
    for (const VRKPacket& r : replies) ids.push_back(r.PeekId());
    EXPECT_EQ(ids, (std::vector<uint16_t>{13, 16, 46, 189, 57, 27, 19, 45, 69, 43, 53, 154}));
    VRKPacket light = replies[8];
    light.Get16();
    const ObjectStatusMessage own = DecodeObjectStatus(light);
    EXPECT_EQ(own.objectId, LoginScript::kOwnId);
    EXPECT_EQ(own.light, 1) << "the character carries a light";
    EXPECT_EQ(own.gate, 0);
    EXPECT_EQ(light.GetRemaining(), 0u);
    VRKPacket clock = replies[7];
    clock.Get16();
    const uint8_t second = clock.Get8(), minute = clock.Get8(), hour = clock.Get8();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(minute, 58);
    EXPECT_EQ(hour, 18) << "a little before dusk";

    // The enter-game reply carries the same clock and the winter flag.
    VRKPacket entered = replies[0];
    entered.Get16();
    const EnterGameReply reply = DecodeEnterGameReply(entered);
    EXPECT_EQ(entered.GetRemaining(), 0u);
    EXPECT_EQ(reply.x, 10);
    EXPECT_EQ(reply.y, 20);
    ASSERT_TRUE(reply.worldState.has_value());
    EXPECT_EQ(*reply.worldState,
              (EnterGameWorldState{
                  .winter = 0, .second = 0, .minute = 58, .hour = 18, .day = 0, .week = 0, .month = 0, .year = 1203}));
    // And the character's values, as the status and the gold message tell them later.
    ASSERT_TRUE(reply.character.has_value());
    EXPECT_EQ(reply.character->lifeMax, 200u);
    EXPECT_EQ(reply.character->manaMax, 100u);
    EXPECT_EQ(reply.character->attributeBase, (std::array<uint16_t, 7>{16, 14, 13, 10, 16, 9, 11}));
    EXPECT_EQ(reply.character->gold, 1234567);
    EXPECT_EQ(reply.character->experienceNext, int64_t(reply.character->level) * reply.character->level * 1000);
    options.winter = true;
    options.clockYear = 1204;
    LoginScript winter(options);
    VRKPacket winterReply = winter.Handle(nettest::EnterRequest("Ann"))[0];
    winterReply.Get16();
    const EnterGameReply snowy = DecodeEnterGameReply(winterReply);
    ASSERT_TRUE(snowy.worldState.has_value());
    EXPECT_EQ(snowy.worldState->winter, 1);
    EXPECT_EQ(snowy.worldState->year, 1204);

    // The area links come before the teleport, whose placement loads the map that shows them.
    VRKPacket links = replies[3];
    links.Get16();
    const AreaLinkMessage linked = DecodeAreaLinks(links);
    EXPECT_EQ(links.GetRemaining(), 0u);
    EXPECT_EQ(linked.world, 0);
    ASSERT_EQ(linked.links.size(), 2u);
    EXPECT_EQ(std::make_tuple(linked.links[0].x, linked.links[0].y, linked.links[0].world),
              std::make_tuple(100, 345, 0));
    EXPECT_EQ(std::make_tuple(linked.links[1].x, linked.links[1].y, linked.links[1].world),
              std::make_tuple(100, 346, 0));

    VRKPacket teleport = replies[4];
    teleport.Get16();
    EXPECT_EQ(teleport.GetSigned16(), 3072);
    EXPECT_EQ(teleport.GetSigned16(), 5);
    EXPECT_EQ(teleport.GetSigned16(), 0);
    EXPECT_EQ(teleport.GetRemaining(), 0u);

    VRKPacket chat = replies[5];
    chat.Get16();
    const ChatLineMessage line = DecodeChatLine(chat);
    EXPECT_EQ(line.speakerId, options.guideId);
    EXPECT_EQ(line.name, options.guideName);
    EXPECT_EQ(line.text, options.greeting);
    EXPECT_EQ(line.forceLog, 1);
    EXPECT_EQ(chat.GetRemaining(), 0u);

    const WornEquipment items = ClientEquipment(replies[6]);
    EXPECT_EQ(items.ids[0], 5001u);
    EXPECT_EQ(items.names[0], "Short Sword");
    for (size_t i = 1; i < items.ids.size(); ++i) EXPECT_EQ(items.ids[i], 0u) << i;
}

// The view request (60) brings a world update (16), and the client's acknowledgement of it (46)
// brings the enter-world message (46); neither before the world is entered.
TEST(LoginScriptWorld, ViewRequestAndItsAcknowledgementAreAnsweredOnlyInTheWorld) {
    LoginScript script;
    VRKPacket view, acknowledgement;
    view.Put16(60);
    acknowledgement.Put16(46);
    EXPECT_TRUE(script.Handle(view).empty()) << "not entered yet";
    EXPECT_TRUE(script.Handle(acknowledgement).empty()) << "not entered yet";
    script.Handle(nettest::EnterRequest("Ann"));
    std::vector<VRKPacket> replies = script.Handle(view);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].PeekId(), 16);
    replies = script.Handle(acknowledgement);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].PeekId(), 46);
}

TEST(LoginScriptWorld, WorldEntryCanBeLeftOut) {
    LoginScriptOptions options;
    options.enterWorld = false;
    LoginScript script(options);
    EXPECT_EQ(script.Handle(nettest::EnterRequest("Ann")).size(), 1u);
}

}  // namespace

namespace {

TEST(LoginScriptWorld, StepsAreAnsweredWithTheNewPositionWithinTheMap) {
    LoginScriptOptions options;
    options.teleportX = 3071;
    options.teleportY = 1;
    LoginScript script(options);
    const auto step = [&](uint16_t id) {
        VRKPacket p;
        p.Put16(id);
        return script.Handle(p);
    };
    EXPECT_TRUE(step(213).empty()) << "not in the world yet";
    script.Handle(nettest::EnterRequest("Ann"));
    const struct {
        uint16_t id;
        int16_t x, y;  // -1: no answer
    } cases[] = {{217, 3070, 1}, {213, 3071, 1}, {213, -1, -1}, {211, 3071, 0}, {211, -1, -1},
                 {215, 3071, 1}, {4, 3072, 2},   {8, 3070, 0},  {216, 3069, 1}};
    for (const auto& c : cases) {
        std::vector<VRKPacket> replies = step(c.id);
        if (c.x < 0 || c.x >= 3072) {
            EXPECT_TRUE(replies.empty()) << c.id << ": off the map";
            continue;
        }
        ASSERT_EQ(replies.size(), 1u) << c.id;
        VRKPacket r = replies[0];
        EXPECT_EQ(r.Get16(), 9);
        EXPECT_EQ(r.GetSigned16(), c.x) << c.id;
        EXPECT_EQ(r.GetSigned16(), c.y) << c.id;
        EXPECT_EQ(r.GetRemaining(), 0u);
    }
}

}  // namespace

namespace {

VRKPacket Speech(uint16_t id, uint32_t npc, const std::string& text, uint16_t declaredLength) {
    VRKPacket p;
    p.Put16(id).Put16(10).Put16(20).Put32(npc).Put8(8).Put32(0xDCFF).Put32(1).Put16(declaredLength);
    p.PutBytes(text);
    return p;
}

TEST(LoginScriptWorld, CharactersAnswerTalkAndFarewellAndObjectsAreNamed) {
    LoginScriptOptions options;
    LoginScript script(options);
    VRKPacket name;
    name.Put16(152).Put32(options.guideId).Put16(1).Put16(2).Put16(1);
    EXPECT_TRUE(script.Handle(name).empty()) << "nothing before the world";
    script.Handle(nettest::EnterRequest("Ann"));

    std::vector<VRKPacket> replies = script.Handle(Speech(30, options.guideId, "", 0));
    ASSERT_EQ(replies.size(), 1u);
    replies[0].Get16();
    ChatLineMessage line = DecodeChatLine(replies[0]);
    EXPECT_EQ(line.speakerId, options.guideId);
    EXPECT_EQ(line.text, options.npcGreeting);

    replies = script.Handle(Speech(50, options.guideId, "Bye Adieu", 9));
    ASSERT_EQ(replies.size(), 1u);
    replies[0].Get16();
    EXPECT_EQ(DecodeChatLine(replies[0]).text, options.npcFarewell);
    EXPECT_TRUE(script.Handle(Speech(50, options.guideId, "Bye", 200)).empty())
        << "a text shorter than its length gets no answer";

    replies = script.Handle(name);
    ASSERT_EQ(replies.size(), 1u);
    VRKPacket r = replies[0];
    EXPECT_EQ(r.Get16(), 152);
    EXPECT_EQ(r.Get32(), options.guideId);
    const uint16_t n = r.Get16();
    std::string text(n, '\0');
    for (char& c : text) c = static_cast<char>(r.Get8());
    EXPECT_EQ(text, options.guideName);
}

VRKPacket NameRequest(uint32_t id, uint16_t mode) {
    VRKPacket p;
    p.Put16(152).Put32(id).Put16(120).Put16(340).Put16(mode);
    return p;
}

TEST(LoginScriptWorld, NameRequestsAreAnsweredWithTheClientsNameMessage) {
    LoginScript script;
    EXPECT_TRUE(script.Handle(NameRequest(2000, 1)).empty()) << "not in the world yet";
    script.Handle(nettest::EnterRequest("Ann"));
    struct Case {
        uint32_t id;
        const char* name;
        const char* guild;
    };
    const Case cases[] = {
        {2000, "Guide", "Wardens"}, {3002, "Wolf 2", ""}, {3101, "Short Sword", ""}, {9, "Stranger 9", ""}};
    for (const Case& c : cases) {
        std::vector<VRKPacket> replies = script.Handle(NameRequest(c.id, 2));
        ASSERT_EQ(replies.size(), 1u) << c.id;
        VRKPacket r = replies[0];
        EXPECT_EQ(r.Get16(), 152);
        const ObjectNameMessage m = DecodeObjectName(r);
        EXPECT_EQ(r.GetRemaining(), 0u);
        EXPECT_EQ(m.objectId, c.id);
        EXPECT_EQ(m.name, c.name);
        EXPECT_EQ(m.guild, c.guild);
    }
    VRKPacket shortRequest;
    shortRequest.Put16(152).Put32(2000);
    EXPECT_TRUE(script.Handle(shortRequest).empty());
}

// A line the character says comes back as its own speech, which the client logs.
TEST(LoginScriptWorld, SpeechAndColonMessagesAreHeardBack) {
    LoginScript script{LoginScriptOptions{}};
    VRKPacket before;
    before.Put16(27).Put8(0).Put32(1000).Put32(7).Put32(0xDCFF).Put16(2).PutBytes("hi");
    EXPECT_TRUE(script.Handle(before).empty()) << "nothing before the world";
    script.Handle(nettest::EnterRequest("Ann"));
    struct Case {
        VRKPacket request;
        std::string heard;
    };
    VRKPacket colon;
    colon.Put16(28).Put16(3).PutBytes("Ann").Put32(0xDCFF).Put16(5).PutBytes("hello");
    VRKPacket cut;
    cut.Put16(27).Put8(0).Put32(1000);
    for (auto& [request, heard] : std::vector<Case>{{before, "hi"}, {colon, ":hello"}, {cut, ""}}) {
        const std::vector<VRKPacket> replies = script.Handle(request);
        if (heard.empty()) {
            EXPECT_TRUE(replies.empty()) << "a request cut short gets no answer";
            continue;
        }
        ASSERT_EQ(replies.size(), 1u);
        VRKPacket reply = replies[0];
        EXPECT_EQ(reply.Get16(), 27);
        const ChatLineMessage line = DecodeChatLine(reply);
        EXPECT_EQ(line.speakerId, LoginScript::kOwnId);
        EXPECT_EQ(line.name, "Ann");
        EXPECT_EQ(line.text, heard);
        EXPECT_EQ(reply.GetRemaining(), 0u);
    }
}

// Saying "seraph" brings the character in as a white seraph where it stands (message 98 about its
// own id, which the client takes once per entry).
TEST(LoginScriptWorld, SayingSeraphSendsTheOwnCharacterAsASeraph) {
    LoginScript script{LoginScriptOptions{}};
    script.Handle(nettest::EnterRequest("Ann"));
    VRKPacket step;
    step.Put16(215);
    script.Handle(step);
    VRKPacket say;
    say.Put16(27).Put8(0).Put32(1000).Put32(7).Put32(0xDCFF).Put16(6).PutBytes("seraph");
    const std::vector<VRKPacket> replies = script.Handle(say);
    ASSERT_EQ(replies.size(), 2u) << "the speech heard back, then the arrival";
    VRKPacket arrival = replies[1];
    EXPECT_EQ(arrival.Get16(), objmsg::kCharacter);
    const CharacterMessage m = DecodeCharacter(arrival);
    EXPECT_EQ(arrival.GetRemaining(), 0u);
    EXPECT_EQ(m.id, LoginScript::kOwnId);
    const LoginScriptOptions defaults;
    EXPECT_EQ(m.x, defaults.teleportX);
    EXPECT_EQ(m.y, defaults.teleportY + 1) << "where the step south took it";
    ASSERT_NE(SeraphFormsOf(m.appearance), nullptr);
    EXPECT_EQ(SeraphFormsOf(m.appearance)->own, 30128);
}

TEST(LoginScriptWorld, ChatWindowGetsChannelsAndUsers) {
    LoginScriptOptions options;
    LoginScript script(options);
    auto join = [](const std::string& name, bool last) {
        VRKPacket p;
        p.Put16(48).Put8(0).Put8(last ? 1 : 0).Put16(uint32_t(name.size())).PutBytes(name).Put16(0);
        return p;
    };
    EXPECT_TRUE(script.Handle(join("Guild", true)).empty()) << "nothing before the world";
    script.Handle(nettest::EnterRequest("Ann"));
    EXPECT_TRUE(script.Handle(join("Guild", false)).empty()) << "the list follows the last join of a batch";
    std::vector<VRKPacket> replies = script.Handle(join("Market", true));
    ASSERT_EQ(replies.size(), 1u);
    VRKPacket list = replies[0];
    EXPECT_EQ(list.Get16(), 75);
    std::vector<std::string> names;
    for (uint16_t n = list.Get16(); n > 0; --n) {
        names.push_back(list.GetString());
        EXPECT_EQ(list.Get8(), 1);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Guild", "Market", "Main", "Trade"}));

    VRKPacket ask;
    ask.Put16(51).Put16(4).PutBytes(std::string("Main"));
    replies = script.Handle(ask);
    ASSERT_EQ(replies.size(), 1u);
    VRKPacket users = replies[0];
    EXPECT_EQ(users.Get16(), 51);
    EXPECT_EQ(users.GetString(), "Main");
    EXPECT_EQ(users.Get16(), options.channelUsers.size());
    EXPECT_EQ(users.GetString(), options.channelUsers[0]);
}

}  // namespace

namespace {

// A few seconds into the world the passer-by whispers, in a form the client's decoder reads; a
// page to anybody is answered by its addressee, and nothing comes before the world.
TEST(LoginScriptWorld, PrivateMessagesWhisperAndAnswerPages) {
    LoginScript script{LoginScriptOptions{}};
    VRKPacket page;
    page.Put16(29).Put16(4).PutBytes("Mira").Put16(6).PutBytes("thanks");
    EXPECT_TRUE(script.Handle(page).empty()) << "nothing before the world";
    EXPECT_TRUE(script.WhisperBeat(LoginScript::kWhisperBeat).empty());
    script.Handle(nettest::EnterRequest("Ann"));
    EXPECT_TRUE(script.WhisperBeat(LoginScript::kWhisperBeat - 1).empty());
    const std::vector<VRKPacket> whisper = script.WhisperBeat(LoginScript::kWhisperBeat);
    ASSERT_EQ(whisper.size(), 1u);
    VRKPacket w = whisper[0];
    EXPECT_EQ(w.Get16(), chatmsg::kPrivateMessage);
    const PrivateMessage m = DecodePrivateMessage(w);
    EXPECT_EQ(m.sender, "Mira");
    EXPECT_EQ(m.colour, LoginScript::kWhisperColour);
    EXPECT_NE(m.text.find(".r"), std::string::npos);
    EXPECT_EQ(w.GetRemaining(), 0u);

    const std::vector<VRKPacket> answer = script.Handle(page);
    ASSERT_EQ(answer.size(), 1u);
    VRKPacket a = answer[0];
    EXPECT_EQ(a.Get16(), chatmsg::kPrivateMessage);
    const PrivateMessage back = DecodePrivateMessage(a);
    EXPECT_EQ(back.sender, "Mira");
    EXPECT_EQ(back.text, "I got your message: \"thanks\"");
    VRKPacket cut(page.Bytes().data(), page.Bytes().size() - 2);
    EXPECT_TRUE(script.Handle(cut).empty()) << "a page cut short gets no answer";
}

}  // namespace

namespace {

// The passer-by's line on "Trade" and a boss announcement come a little later than her whisper, in
// the form the client's decoder reads; a line the character sends to a channel comes back on it.
TEST(LoginScriptWorld, ChannelLinesComeFromThePasserbyAndEchoTheCharacter) {
    LoginScript script{LoginScriptOptions{}};
    VRKPacket said;
    said.Put16(49).Put16(5).PutBytes("Trade").Put16(5).PutBytes("hello");
    EXPECT_TRUE(script.Handle(said).empty()) << "nothing before the world";
    script.Handle(nettest::EnterRequest("Ann"));
    EXPECT_TRUE(script.ChannelBeat(LoginScript::kChannelBeat - 1).empty());
    struct Want {
        std::string channel, speaker;
    };
    const std::vector<Want> wants = {{"Trade", "Mira"}, {"Raids", ""}};
    const std::vector<VRKPacket> beat = script.ChannelBeat(LoginScript::kChannelBeat);
    ASSERT_EQ(beat.size(), wants.size());
    for (size_t i = 0; i < wants.size(); ++i) {
        VRKPacket p = beat[i];
        EXPECT_EQ(p.Get16(), chatmsg::kChannelLine);
        const ChannelLineMessage m = DecodeChannelLine(p);
        EXPECT_EQ(m.channel, wants[i].channel);
        EXPECT_EQ(m.speaker, wants[i].speaker);
        EXPECT_FALSE(m.text.empty());
        EXPECT_EQ(p.GetRemaining(), 0u);
    }
    const std::vector<VRKPacket> echo = script.Handle(said);
    ASSERT_EQ(echo.size(), 1u);
    VRKPacket e = echo[0];
    EXPECT_EQ(e.Get16(), chatmsg::kChannelLine);
    const ChannelLineMessage back = DecodeChannelLine(e);
    EXPECT_EQ(back.channel, "Trade");
    EXPECT_EQ(back.speaker, "Ann");
    EXPECT_EQ(back.text, "hello");
}

}  // namespace
