// The lines said in the world (27) and the private messages (29) as the chat family decodes them:
// over the world objects, into the real chat log and the chat window's reply target.
#include "Interface/chat/WorldChatMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Interface/chat/ChatIgnoreList.h"
#include "Interface/chat/ChatReplyTarget.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "core/CharacterOptions.h"
#include "core/ConversationPartner.h"
#include "core/LocalizedTextTable.h"
#include "game/PlayerRecord.h"
#include "input/Mouse.h"
#include "tests/Interface/ChatTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "world/TalkBox.h"
#include "world/VRKObject.h"
#include "world/LockOrder.h"
#include "world/VisualObjectList.h"

namespace {

// The text the next talk box gives back for the log (a box of a character that talks in keywords
// gives the line as it shows it).
std::string& LogTextToGive() {
    static std::string text;
    return text;
}

// The talk box over an object: it keeps the line it was given, as a reader sees it, and its colour.
class RecordingBox : public TalkBox {
public:
    void ParseText(const std::string& text, uint32_t colour, int, int, std::string& logText) override {
        text_ = text;
        colour_ = colour;
        logText = LogTextToGive();
    }
    void SetText(const std::string& text, uint32_t colour, int, int) override {
        text_ = text;
        colour_ = colour;
    }
    void Draw(int32_t, int32_t, const RECT*) override {}
    bool HitKeyword(uint32_t, int32_t, int32_t, std::string&, int32_t&) override { return false; }
    const std::string& GetText() const override { return text_; }
    int32_t BoxWidth() override { return 0; }
    int32_t BoxHeight() override { return 0; }
    uint32_t colour_ = 0;

private:
    std::string text_;
};

struct Shown {
    std::string text;
    uint32_t colour = 0;
    bool operator==(const Shown&) const = default;
};
void PrintTo(const Shown& s, std::ostream* os) { *os << "{\"" << s.text << "\", " << std::hex << s.colour << "}"; }

struct Logged {
    std::string sender, text;
    uint32_t colour = 0;
    bool operator==(const Logged&) const = default;
};
void PrintTo(const Logged& l, std::ostream* os) {
    *os << "{\"" << l.sender << "\", \"" << l.text << "\", " << std::hex << l.colour << "}";
}

constexpr uint32_t kOwn = 0x01020304;
constexpr uint32_t kSpeaker = 5, kOther = 6, kMonster = 8, kPlayer = 9;

VRKPacket ChatPacket(uint32_t speaker, const std::string& name, const std::string& text, int8_t speechOnly = 0,
                     int optionalBytes = 0, uint8_t forceLog = 0, uint8_t monster = 0, uint8_t facing = 6) {
    VRKPacket p;
    p.Put8(facing).Put8(static_cast<uint8_t>(speechOnly)).Put32(speaker).Put32(0x123456).Put32(7);
    p.Put16(static_cast<uint32_t>(name.size())).PutBytes(name);
    p.Put16(static_cast<uint32_t>(text.size())).PutBytes(text);
    if (optionalBytes >= 1) p.Put8(forceLog);
    if (optionalBytes >= 2) p.Put8(monster);
    return p;
}

VRKPacket PagePacket(const std::string& sender, uint32_t colour, const std::string& text) {
    VRKPacket p;
    p.Put16(uint16_t(sender.size())).PutBytes(sender).Put32(colour).Put16(uint16_t(text.size())).PutBytes(text);
    return p;
}

class WorldChatMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetChatWorld();
        ASSERT_TRUE(
            LocalizedTextTable::Instance().LoadFromText(R"({"en": {"529": "<529>", "1373": "T1373 %s>%s"}})", 0));
        CharacterOptions& o = CharacterOptions::Instance();
        o.SetOldText(0);
        o.SetShowMonsterMessages(1);
        o.SetLogUser(1);
        o.SetLogNpc(1);
        o.SetLogNpcPersonal(1);
        HoveredObjectId = 0;
        LogTextToGive().clear();
        SetTalkBoxFactory([]() -> std::unique_ptr<TalkBox> { return std::make_unique<RecordingBox>(); });
        ChatReplyTarget::Set("");
        {
            ObjectsHold held(objects);
            objects.Reset();
            objects.SetOwnId(kOwn);
            objects.SetCentre(100, 200);
            Add(kSpeaker, 20001, 102, 200);
            Add(kOther, 20001, 98, 201);
            Add(kMonster, 14000, 100, 203);
            // The speakers are no monsters (the relation kind the object messages give), the
            // monster is one.
            objects.Find(kSpeaker)->m_kind = 0;
            objects.Find(kOther)->m_kind = 0;
            objects.Find(kMonster)->m_kind = 4;
            Add(kPlayer, objtype::kMan, 101, 199);
        }
        V3_ChatLogDlg::GetInstance().Clear();
        DeleteAllScreenCopies();
    }
    void TearDown() override {
        {
            ObjectsHold held(objects);
            objects.Reset();
        }
        SetTalkBoxFactory(nullptr);
        ChatReplyTarget::Set("");
        HoveredObjectId = 0;
        LogTextToGive().clear();
        ResetChatWorld();
        givenBack_.GiveBack();  // the view the chat world sets
    }
    GivenBackInterface givenBack_;
    void Add(uint32_t id, uint16_t type, int32_t x, int32_t y) {
        ObjectSpawn s;
        s.id = id;
        s.type = type;
        s.x = x;
        s.y = y;
        ASSERT_TRUE(objects.AddObject(s));
    }
    // What the object shows over itself (the own character for kOwn); nothing: an empty text.
    Shown ShownOver(uint32_t id) {
        ObjectsHold held(objects);
        const VRKObject* o = id == kOwn ? objects.GetOwnObject() : objects.Find(id);
        if (!o || !o->DialogBox()) return {};
        // A box made before this suite's factory (the own character's lives on) has no colour.
        const auto* box = dynamic_cast<const RecordingBox*>(o->DialogBox());
        return {JoinPieces(DecodeMixedText(o->DialogBox()->GetText())), box ? box->colour_ : 0};
    }
    // Every object's talk box empties (the speech of a message before).
    void ClearSpeech() {
        ObjectsHold held(objects);
        objects.GetOwnObject()->ClearTalk();
        for (uint32_t id : {kSpeaker, kOther, kMonster, kPlayer}) objects.Find(id)->ClearTalk();
    }
    bool NothingShown() {
        for (uint32_t id : {kOwn, kSpeaker, kOther, kMonster, kPlayer})
            if (!ShownOver(id).text.empty()) return false;
        return true;
    }
    // The chat log's lines since the last call, which takes them away.
    static std::vector<Logged> TakeLog() {
        std::vector<Logged> out;
        for (const TextPageUI::Entry& e : V3_ChatLogDlg::GetInstance().Page().GetEntries())
            out.push_back({e.sender, e.text, e.colour});
        V3_ChatLogDlg::GetInstance().Clear();
        return out;
    }
    static MixedText LastPieces() {
        const auto entries = V3_ChatLogDlg::GetInstance().Page().GetEntries();
        return entries.empty() ? MixedText{} : entries.back().pieces;
    }
    static int Copies() { return ChatScreenCopies().GetCount(); }

    VisualObjectList& objects = VisualObjectList::Instance();
};

// ---- Decoding ----

TEST(WorldChatDecoders, ChatLineFieldsAndOptionalFlags) {
    VRKPacket p = ChatPacket(0x0A0B0C0D, "Ann", "hi", -1, 2, 1, 1, 4);
    ChatLineMessage m = DecodeChatLine(p);
    EXPECT_EQ(m.facing, 4);
    EXPECT_EQ(m.speechOnly, -1);
    EXPECT_EQ(m.speakerId, 0x0A0B0C0Du);
    EXPECT_EQ(m.colour, 0x123456u);
    EXPECT_EQ(m.value, 7);
    EXPECT_EQ(m.name, "Ann");
    EXPECT_EQ(m.text, "hi");
    EXPECT_EQ(m.forceLog, 1);
    EXPECT_EQ(m.monsterSpeech, 1);
    for (int optional : {0, 1}) {
        VRKPacket q = ChatPacket(1, "A", "b", 0, optional, 1, 1);
        ChatLineMessage n = DecodeChatLine(q);
        EXPECT_EQ(n.forceLog, optional >= 1 ? 1 : 0);
        EXPECT_EQ(n.monsterSpeech, 0);
    }
}

// A message cut anywhere throws and changes nothing: no speech, no log line, no on-screen copy, the
// reply target as it was.
TEST_F(WorldChatMessagesTest, EveryShortMessageThrowsAndChangesNothing) {
    ChatReplyTarget::Set("Earlier");
    TakeLog();
    DeleteAllScreenCopies();
    struct Case {
        const char* what;
        VRKPacket full;
        void (*handler)(VRKPacket&);
    };
    const Case cases[] = {
        {"a line of another", ChatPacket(kSpeaker, "Bob", "hello"), &HandleChatLine},
        {"the own line", ChatPacket(kOwn, "Hero", "hello"), &HandleChatLine},
        {"a private message", PagePacket("Mira", 0xFF80FF, "psst"), &HandlePrivateMessage},
    };
    for (const Case& c : cases) {
        const auto& bytes = c.full.Bytes();
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            VRKPacket p(bytes.data(), cut);
            EXPECT_THROW(c.handler(p), VRKPacketException) << c.what << " cut at " << cut;
            EXPECT_TRUE(NothingShown()) << c.what << " cut at " << cut;
            EXPECT_TRUE(TakeLog().empty()) << c.what << " cut at " << cut;
            EXPECT_EQ(Copies(), 0) << c.what << " cut at " << cut;
            EXPECT_EQ(ChatReplyTarget::Get(), "Earlier") << c.what << " cut at " << cut;
        }
        VRKPacket whole(bytes.data(), bytes.size());
        EXPECT_NO_THROW(c.handler(whole)) << c.what;
        EXPECT_FALSE(TakeLog().empty()) << c.what << " whole";
        ClearSpeech();
        DeleteAllScreenCopies();
        ChatReplyTarget::Set("Earlier");
        TakeLog();
    }
}

// ---- Lines said in the world ----

// The own line shows over the own character in the own speech colour, turned to the line's facing,
// and goes to the log after the lead-in while LOG/USER is on; an ignore entry of the same name
// changes nothing.
TEST_F(WorldChatMessagesTest, TheOwnLineIsNeverIgnoredAndLogsWithItsLeadIn) {
    ASSERT_TRUE(ChatIgnoreList::Add("Me"));
    for (const bool logUser : {true, false}) {
        SCOPED_TRACE(logUser ? "LOG/USER on" : "LOG/USER off");
        CharacterOptions::Instance().SetLogUser(logUser ? 1 : 0);
        VRKPacket p = ChatPacket(kOwn, "Me", logUser ? "hello" : "quiet", 1, 0, 0, 0, 4);
        HandleChatLine(p);
        EXPECT_EQ(ShownOver(kOwn), (Shown{logUser ? "hello" : "quiet", chatmsg::kOwnSpeechColour}));
        EXPECT_EQ(objects.GetOwnObject()->m_direction, 4);
        const std::vector<Logged> expected =
            logUser ? std::vector<Logged>{{"", "<529>hello", chatmsg::kOwnLogColour}} : std::vector<Logged>{};
        EXPECT_EQ(TakeLog(), expected);
        EXPECT_EQ(Copies(), 0) << "no on-screen copy";
    }
}

// Ignored speakers, lines without a name or a text, and monster speech while monsters' messages
// are hidden show nothing and log nothing.
TEST_F(WorldChatMessagesTest, IgnoredEmptyAndMonsterLinesAreDropped) {
    ASSERT_TRUE(ChatIgnoreList::Add("Troll"));
    {
        ObjectsHold held(objects);
        ASSERT_TRUE(objects.IsMonster(kMonster));
        ASSERT_FALSE(objects.IsMonster(kOther));
    }
    struct Case {
        const char* what;
        VRKPacket packet;
        bool showMonsters;
    } cases[] = {
        {"an ignored name (any letter case)", ChatPacket(kSpeaker, "tROLL", "hi"), true},
        {"no text", ChatPacket(kSpeaker, "Bob", ""), true},
        {"no name", ChatPacket(kSpeaker, "", "hi"), true},
        {"a monster, monsters hidden", ChatPacket(kMonster, "Wolf", "grr"), false},
        {"monster speech, monsters hidden", ChatPacket(kOther, "Imp", "hee", 0, 2, 0, 1), false},
        {"the own line with monster speech, monsters hidden", ChatPacket(kOwn, "Hero", "hm", 0, 2, 0, 1), false},
    };
    for (Case& c : cases) {
        CharacterOptions::Instance().SetShowMonsterMessages(c.showMonsters ? 1 : 0);
        HandleChatLine(c.packet);
        EXPECT_TRUE(NothingShown()) << c.what;
        EXPECT_TRUE(TakeLog().empty()) << c.what;
    }
    // With monsters' messages shown the monster speaks and is logged.
    CharacterOptions::Instance().SetShowMonsterMessages(1);
    VRKPacket wolf = ChatPacket(kMonster, "Wolf", "grr");
    HandleChatLine(wolf);
    EXPECT_EQ(ShownOver(kMonster), (Shown{"grr", chatmsg::kWorldLineColour}));
    EXPECT_EQ(TakeLog(), (std::vector<Logged>{{"Wolf", "{Wolf}\":\" grr", chatmsg::kWorldLineColour}}));
}

// Speech only lines are logged when they come from the conversation partner or are forced, as long
// as LOG/NPC (the speaker not under the pointer) and LOG/NPC_PERSONAL (under it) allow; the
// speaker shows the line in every case.
TEST_F(WorldChatMessagesTest, LogDecisionTable) {
    struct Case {
        int8_t speechOnly;
        uint8_t forceLog;
        bool talkTarget, mouseTarget, logNpc, logNpcPersonal, logged;
    } cases[] = {
        {0, 0, false, false, true, true, true},    // plain speech always logs
        {0, 0, false, false, false, false, true},  // plain speech, whatever the options
        {1, 0, false, false, true, true, false},   // speech only
        {1, 1, false, false, true, true, true},    // forced
        {1, 0, true, false, true, true, true},     // the NPC being talked to
        {1, 0, true, false, false, true, false},   // LOG/NPC off, not under the pointer
        {1, 0, true, true, false, true, true},     // LOG/NPC off, under the pointer
        {1, 0, true, true, true, false, false},    // LOG/NPC_PERSONAL off, under the pointer
        {1, 1, false, false, true, false, true},   // LOG/NPC_PERSONAL off, not under the pointer
    };
    CharacterOptions& options = CharacterOptions::Instance();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << n);
        ConversationPartner::Clear();
        if (c.talkTarget) ConversationPartner::Set({kSpeaker, 101, 200, 0, 0});
        HoveredObjectId = c.mouseTarget ? int32_t(kSpeaker) : 0;
        options.SetLogNpc(c.logNpc ? 1 : 0);
        options.SetLogNpcPersonal(c.logNpcPersonal ? 1 : 0);
        const std::string text = "hi " + std::to_string(n++);
        VRKPacket p = ChatPacket(kSpeaker, "Bob", text, c.speechOnly, 1, c.forceLog);
        HandleChatLine(p);
        EXPECT_EQ(ShownOver(kSpeaker), (Shown{text, chatmsg::kWorldLineColour}));
        const std::vector<Logged> expected =
            c.logged ? std::vector<Logged>{{"Bob", "{Bob}\":\" " + text, 0xC0C000}} : std::vector<Logged>{};
        EXPECT_EQ(TakeLog(), expected);
    }
    ConversationPartner::Clear();
}

// The log takes the text as the speaker's box gives it back, when it does (a character that talks
// in keywords), else the line as sent; neither has an on-screen copy.
TEST_F(WorldChatMessagesTest, TheLogTakesTheTextTheSpeakersBoxGivesBack) {
    {
        ObjectsHold held(objects);
        objects.Find(kSpeaker)->m_kind = 2;
    }
    LogTextToGive() = "translated";
    VRKPacket p = ChatPacket(kSpeaker, "Bob", "hi @there@");
    HandleChatLine(p);
    EXPECT_EQ(ShownOver(kSpeaker).text, "hi @there@");
    EXPECT_EQ(TakeLog(), (std::vector<Logged>{{"Bob", "{Bob}\":\" translated", 0xC0C000}}));
    LogTextToGive().clear();
    VRKPacket q = ChatPacket(kSpeaker, "Bob", "plain");
    HandleChatLine(q);
    EXPECT_EQ(TakeLog(), (std::vector<Logged>{{"Bob", "{Bob}\":\" plain", 0xC0C000}}));
    EXPECT_EQ(Copies(), 0);
}

// Names and speech are player text: they reach the log as typed, as literal pieces between the
// line's own tagged braces and quotes, and the speaker as typed.
TEST_F(WorldChatMessagesTest, NamesAndSpeechGoOnAsTypedInLiteralPieces) {
    const std::pair<std::string, std::string> cases[] = {
        {"[:red:]Bob", "x[:#00ff00:]y[/]z"},
        {"Bo\"b", "say \"hi\" {there}"},
        {"{Ann}", "[/] closes nothing [: opens nothing"},
    };
    for (const auto& [name, text] : cases) {
        VRKPacket p = ChatPacket(kPlayer, name, text);
        HandleChatLine(p);
        EXPECT_EQ(ShownOver(kPlayer).text, text) << name;
        const MixedText expected = {{"{", false}, {name, true}, {"}\":\" ", false}, {text, true}};
        EXPECT_EQ(LastPieces(), expected) << name;
        const std::vector<Logged> logged = TakeLog();
        ASSERT_EQ(logged.size(), 1u) << name;
        EXPECT_EQ(logged[0].sender, name);
    }
    VRKPacket own = ChatPacket(kOwn, "Me", "[:red:]mine");
    HandleChatLine(own);
    EXPECT_EQ(ShownOver(kOwn).text, "[:red:]mine");
    const MixedText ownLine = {{"<529>", false}, {"[:red:]mine", true}};
    EXPECT_EQ(LastPieces(), ownLine);
}

// The first object of the facing type turns down to speak, whatever facing the line gives; any
// other speaker turns to the line's facing.
TEST_F(WorldChatMessagesTest, TheFirstObjectOfTheFacingTypeSpeaksFacingDown) {
    {
        ObjectsHold held(objects);
        objects.RemoveObject(kSpeaker);
    }
    Add(kSpeaker, chatmsg::kFacingSpeakerType, 102, 200);
    VRKPacket p = ChatPacket(kSpeaker, "Bob", "hi", 0, 0, 0, 0, 8);
    HandleChatLine(p);
    VRKPacket q = ChatPacket(kOther, "Cy", "hi", 0, 0, 0, 0, 8);
    HandleChatLine(q);
    ObjectsHold held(objects);
    ASSERT_NE(objects.Find(kSpeaker)->m_actions.Peek(), nullptr);
    EXPECT_EQ(objects.Find(kSpeaker)->m_actions.Peek()->kind, ObjectAction::Turn);
    EXPECT_EQ(objects.Find(kSpeaker)->m_actions.Peek()->direction, 2);
    ASSERT_NE(objects.Find(kOther)->m_actions.Peek(), nullptr);
    EXPECT_EQ(objects.Find(kOther)->m_actions.Peek()->direction, 8);
}

// Another thread's change of the objects, made at the end of one of the line's holds of the
// Objects lock (the outermost ones of this thread, counted from 1): the speaker is replaced the way
// the object messages replace one, removed and added again under its id as another type.
thread_local int t_objectsDepth = 0, t_objectsReleases = 0, t_replaceAt = 0;
void ReplaceTheSpeakerAtARelease(WorldLockId lock, bool taken) {
    if (lock != WorldLockId::Objects) return;
    if (taken) {
        ++t_objectsDepth;
        return;
    }
    if (--t_objectsDepth != 0 || ++t_objectsReleases != t_replaceAt) return;
    VisualObjectList& objects = VisualObjectList::Instance();
    objects.RemoveObject(kSpeaker);
    ObjectSpawn s;
    s.id = kSpeaker;
    s.type = 20001;
    s.x = 102;
    s.y = 200;
    if (objects.AddObject(s)) objects.Find(kSpeaker)->m_kind = 0;  // no monster
}

// A change of the objects that comes while a line is handled lands before the whole line or after
// it: the line is said by one object with the facing that object calls for (the new one, of no
// facing type, turns to the line's facing; the one of the facing type turns down), whichever hold
// of the Objects lock the change follows.
TEST_F(WorldChatMessagesTest, AChangeOfTheObjectsMeanwhileLandsBeforeOrAfterTheWholeLine) {
    for (const bool showMonsters : {true, false})
        for (int at = 1; at <= 3; ++at) {
            SCOPED_TRACE(testing::Message()
                         << "replaced at the end of hold " << at << (showMonsters ? "" : ", monsters hidden"));
            CharacterOptions::Instance().SetShowMonsterMessages(showMonsters ? 1 : 0);
            {
                ObjectsHold held(objects);
                objects.RemoveObject(kSpeaker);
            }
            Add(kSpeaker, chatmsg::kFacingSpeakerType, 102, 200);
            {
                ObjectsHold held(objects);
                objects.Find(kSpeaker)->m_kind = 0;
            }
            t_objectsDepth = t_objectsReleases = 0;
            t_replaceAt = at;
            SetWorldLockObserver(&ReplaceTheSpeakerAtARelease);
            VRKPacket p = ChatPacket(kSpeaker, "Bob", "hi", 0, 0, 0, 0, 8);
            HandleChatLine(p);
            SetWorldLockObserver(nullptr);
            EXPECT_EQ(TakeLog(), (std::vector<Logged>{{"Bob", "{Bob}\":\" hi", chatmsg::kWorldLineColour}}));
            ObjectsHold held(objects);
            VRKObject* speaker = objects.Find(kSpeaker);
            ASSERT_NE(speaker, nullptr);
            const bool facingType = speaker->m_type == chatmsg::kFacingSpeakerType;
            if (const ObjectAction* turn = speaker->m_actions.Peek()) {
                EXPECT_EQ(turn->kind, ObjectAction::Turn);
                EXPECT_EQ(turn->direction, facingType ? 2 : 8) << (facingType ? "the first one" : "the new one");
            } else {
                EXPECT_FALSE(facingType) << "the first one said nothing";
            }
        }
}

// ---- Private messages ----

// The sender (when there is one) becomes the chat window's reply target (the log says so when it
// changes) and the line is logged in the message's colour with an on-screen copy; an ignored
// sender is dropped whole; a long name is cut.
TEST_F(WorldChatMessagesTest, PrivateMessagesSetTheReplyTargetAndLogTheLine) {
    ASSERT_TRUE(ChatIgnoreList::Add("Pest"));
    constexpr uint32_t kChanged = ChatReplyTarget::kChangedColour;
    const std::string longName(chatmsg::kMaxSenderBytes, 'n');
    struct Case {
        const char* what;
        std::string sender, text;
        std::string target;
        std::vector<Logged> lines;
    } cases[] = {
        {"a page",
         "Mira",
         "hi [:red]",
         "Mira",
         {{"", "T1373 >Mira", kChanged}, {"Mira", "{Mira}\":\" hi [:red]", 0xAB80FF}}},
        {"no sender: logged, no target", "", "server says", "", {{"", "server says", 0xAB80FF}}},
        {"no text: target only", "Brom", "", "Brom", {{"", "T1373 >Brom", kChanged}}},
        {"ignored (any letter case)", "pEST", "buy gold", "", {}},
        {"a long name is cut",
         std::string(300, 'n'),
         "x",
         longName,
         {{"", "T1373 >" + longName, kChanged}, {longName, "{" + longName + "}\":\" x", 0xAB80FF}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChatReplyTarget::Set("");
        TakeLog();
        DeleteAllScreenCopies();
        // The colour's top byte is not a colour.
        VRKPacket p = PagePacket(c.sender, 0x7FAB80FF, c.text);
        HandlePrivateMessage(p);
        EXPECT_EQ(ChatReplyTarget::Get(), c.target);
        EXPECT_EQ(TakeLog(), c.lines);
        EXPECT_EQ(Copies(), int(c.lines.size())) << "every line has its on-screen copy";
    }
    // The same sender again: the target stays, the log says nothing about it.
    ChatReplyTarget::Set("Mira");
    TakeLog();
    VRKPacket again = PagePacket("Mira", 0xFFFFFF, "again");
    HandlePrivateMessage(again);
    EXPECT_EQ(TakeLog(), (std::vector<Logged>{{"Mira", "{Mira}\":\" again", 0xFFFFFF}}));
    EXPECT_TRUE(NothingShown()) << "a private message shows over nobody";
}

}  // namespace
