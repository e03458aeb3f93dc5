// Names, name labels, chat lines and speech lines of the world objects, and the character figures
// that windows draw with the world's skins: scripted objects, a fake clock and a recording link.
#include <gtest/gtest.h>

#include "display/TextFont.h"

#include <chrono>
#include <future>
#include <thread>
#include <algorithm>
#include <string>
#include <vector>

#include "Network/VRKPacket.h"
#include "core/CharacterOptions.h"
#include "core/Clock.h"
#include "core/ConversationPartner.h"
#include "world/TalkBox.h"
#include "sprites/BasicSprite.h"
#include "sprites/TextLabel.h"
#include "world/ObjectServices.h"
#include "world/SkinCatalogue.h"
#include "world/VisualObjectList.h"

namespace {

// The list's services with a clock the test sets and a record of the requests sent.
class RecordingServices : public DetachedObjectServices {
public:
    void Send(const VRKPacket& packet) override { packets.push_back(packet.Bytes()); }
    uint32_t Now() override { return now; }
    uint32_t now = 5000;
    std::vector<std::vector<uint8_t>> packets;
};

// The list's clock: the services' time.
class ServicesClock : public IClock {
public:
    explicit ServicesClock(const RecordingServices& s) : s_(s) {}
    uint32_t NowMs() const override { return s_.now; }
    uint64_t NowMs64() const override { return s_.now; }
    void SleepMs(uint32_t) const override {}

private:
    const RecordingServices& s_;
};

std::vector<uint8_t> NameRequestBytes(uint32_t id, uint16_t x, uint16_t y, uint16_t mode) {
    VRKPacket p;
    p.Put16(152).Put32(id).Put16(x).Put16(y).Put16(mode);
    return p.Bytes();
}

class ObjectNamesTest : public ::testing::Test {
protected:
    ObjectNamesTest() {
        list.SetServices(&services);
        list.SetClock(&clock);
        list.SetOwnId(1);
        list.SetCentre(100, 200);
        list.AddObject({7, 14000, 103, 198});  // a monster at view (3, -2)
        list.AddObject({8, 14000, 99, 201});
        list.AddObject({9, 10011, 101, 200});  // a player character
        services.packets.clear();              // its appearance request
    }
    ~ObjectNamesTest() override {
        CharacterOptions::Instance().SetRadarMonsters(0);
        list.SetServices(nullptr);
        list.SetClock(nullptr);
    }
    VRKObject& O(uint32_t id) { return *list.Find(id); }
    RecordingServices services;
    ServicesClock clock{services};
    VisualObjectList list;
};

TEST_F(ObjectNamesTest, SingleNameRequestsAreHeldBackForASecondUnlessForced) {
    list.RequestObjectName(7, false);
    ASSERT_EQ(services.packets.size(), 1u);
    EXPECT_EQ(services.packets[0], NameRequestBytes(7, 103, 198, 1)) << "the world cell: view offset + own cell";
    struct Step {
        uint32_t at;
        uint32_t id;
        bool force;
        bool sent;
    };
    const Step steps[] = {
        {5500, 8, false, false},                         // another unnamed object does not get around the pause
        {6000, 8, false, false},                         // exactly 1000 ms: still held back
        {6001, 8, false, true},  {6002, 7, true, true},  // forced: at once
        {6003, 99, true, false},                         // no such object
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        services.now = s.at;
        const size_t before = services.packets.size();
        list.RequestObjectName(s.id, s.force);
        EXPECT_EQ(services.packets.size(), before + (s.sent ? 1 : 0));
    }
    EXPECT_EQ(services.packets.back(), NameRequestBytes(7, 103, 198, 1));
}

TEST_F(ObjectNamesTest, ANamedObjectShowsItsLabelsInsteadOfAsking) {
    list.SetObjectName(7, "Wolf", 0, 0x78BEFF, 0);
    CharacterOptions::Instance().SetOldText(0);
    O(7).Say("grr", 0xFFFFFF);
    ASSERT_TRUE(O(7).HasNameLabel());
    services.now = 7777;
    list.RequestObjectName(7, false);
    EXPECT_TRUE(services.packets.empty());
    EXPECT_TRUE(O(7).HasLabels());
    EXPECT_FALSE(O(7).HasNameLabel()) << "the chat line gives way to the name";
    EXPECT_EQ(O(7).m_nameTime, 7777u);
    list.ResetObjectLabels(7);
    EXPECT_FALSE(O(7).HasLabels());
}

TEST_F(ObjectNamesTest, MissingNamesAreAskedInBatchesTwoSecondsApart) {
    list.SetObjectName(9, "Ann", 0, 0xFFFFFF, 0);
    list.RequestMissingNames();
    ASSERT_EQ(services.packets.size(), 2u);
    std::vector<std::vector<uint8_t>> expected = {NameRequestBytes(7, 103, 198, 2), NameRequestBytes(8, 99, 201, 2)};
    std::sort(services.packets.begin(), services.packets.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(services.packets, expected);
    EXPECT_TRUE(O(9).HasLabels()) << "the named one shows its name";
    EXPECT_EQ(O(9).m_nameTime, 5000u);

    services.packets.clear();
    services.now = 7000;  // 2000 ms: held back
    list.RequestMissingNames();
    EXPECT_TRUE(services.packets.empty());
    services.now = 7001;
    list.RequestMissingNames();
    EXPECT_EQ(services.packets.size(), 2u);
}

TEST_F(ObjectNamesTest, NameMessageShowsLabelsByItsShowValue) {
    // With the monster radar filter on, a monster's labels show only with the label flag.
    CharacterOptions::Instance().SetRadarMonsters(1);
    O(7).m_kind = 4;
    O(8).m_kind = 4;
    list.SetObjectName(7, "Wolf", 0, 0x112233, 0x0004);
    EXPECT_EQ(O(7).m_name, "Wolf");
    EXPECT_EQ(O(7).m_nameColor, 0x112233u);
    EXPECT_EQ(O(7).m_nameFlags, 0x0004);
    EXPECT_FALSE(O(7).HasLabels()) << "show 0 only stores";
    services.now = 6000;
    list.SetObjectName(7, "Wolf", 1, 0x112233, 0);
    EXPECT_TRUE(O(7).HasLabels()) << "show 1: built with the label flag";
    EXPECT_EQ(O(7).m_nameTime, 6000u);
    list.SetObjectName(8, "Bear", 2, 0x112233, 0);
    EXPECT_FALSE(O(8).HasLabels()) << "show 2: built without it, so the filter hides them";
    CharacterOptions::Instance().SetRadarMonsters(0);
    list.SetObjectName(8, "Bear", 2, 0x112233, 0);
    EXPECT_TRUE(O(8).HasLabels());
    list.SetObjectName(99, "Nobody", 1, 0, 0);  // no such object: nothing
}

TEST_F(ObjectNamesTest, GuildLineIsStoredWithItsColour) {
    list.SetObjectGuild(9, "[Wardens]", 0x00FF00);
    EXPECT_EQ(O(9).m_guildName, "[Wardens]");
    EXPECT_EQ(O(9).m_guildColor, 0x00FF00u);
    list.SetObjectName(9, "Ann", 1, 0xFFFFFF, 0);
    ASSERT_TRUE(O(9).HasLabels());
    EXPECT_EQ(O(9).GuildLabel()->GetText(), "[Wardens]");
    EXPECT_EQ(O(9).NameLabel()->GetText(), "Ann");
}

TEST_F(ObjectNamesTest, NameLabelsExpireAfterThreeAndAHalfSeconds) {
    list.SetObjectName(9, "Ann", 1, 0xFFFFFF, 0);
    ASSERT_TRUE(O(9).HasLabels());
    VisualObjectList::ExpireNameLabels(O(9), 5000 + 3500);
    EXPECT_TRUE(O(9).HasLabels());
    VisualObjectList::ExpireNameLabels(O(9), 5000 + 3501);
    EXPECT_FALSE(O(9).HasLabels());
}

TEST_F(ObjectNamesTest, SpeechGoesToTheOwnCharacterAndTheObjectOfTheId) {
    list.ShowSpeech(7, "", 0xFFFFFF);
    EXPECT_EQ(O(7).SpeechLineCount(), 0u) << "an empty text is ignored";
    list.ShowSpeech(7, "Ouch", 0xFFFFFF);
    EXPECT_EQ(O(7).SpeechLineCount(), 1u);
    EXPECT_EQ(list.GetOwnObject()->SpeechLineCount(), 0u);
    list.ShowSpeech(1, "Me", 0xFFFFFF);
    EXPECT_EQ(list.GetOwnObject()->SpeechLineCount(), 1u);
    list.ShowSpeech(99, "Nobody", 0xFFFFFF);  // no such object: nothing, no fault
}

TEST_F(ObjectNamesTest, ChatLinesOfTalkingCharactersAndOthers) {
    CharacterOptions::Instance().SetOldText(0);
    O(9).m_kind = 2;
    services.now = 8000;
    std::string shown = "x";
    EXPECT_TRUE(list.ObjectSays(9, "Buy a @sword@", 0xC0C000, 0, shown, 0));
    EXPECT_EQ(shown, "Buy a @sword@") << "the named form gives the text as its box shows it";
    EXPECT_EQ(O(9).m_speechTime, 8000u);
    EXPECT_TRUE(O(9).m_actions.IsEmpty()) << "no facing given: no turn";
    EXPECT_TRUE(list.ObjectSays(7, "grr", 0xC0C000, 3, shown, 0));
    EXPECT_TRUE(shown.empty()) << "the plain form gives no text back";
    ASSERT_EQ(O(7).m_actions.GetCount(), 1);
    EXPECT_EQ(O(7).m_actions.Peek()->kind, ObjectAction::Turn);
    EXPECT_EQ(O(7).m_actions.Peek()->direction, 3);
    EXPECT_TRUE(list.ObjectSays(7, "grr", 0xC0C000, 10, shown, 0));
    EXPECT_EQ(O(7).m_actions.GetCount(), 1) << "not a facing";
    // A flood of lines with facings: the turns stop at the bound.
    for (int i = 0; i < 200; ++i) list.ObjectSays(7, "grr", 0xC0C000, 2, shown, 0);
    EXPECT_EQ(O(7).m_actions.GetCount(), VisualObjectList::kMaxQueuedTurns);
    EXPECT_FALSE(list.ObjectSays(99, "?", 0, 2, shown, 0));
}

// Over a player character the line shows as typed: the talk box gets it as a literal piece, so
// its tags, quotes, braces and at-signs stay characters. The game's own characters keep markup.
TEST_F(ObjectNamesTest, PlayersLinesGoToTheirBoxAsTyped) {
    CharacterOptions::Instance().SetOldText(0);
    const std::string typed = "x[:#00ff00:]y \"q\" {z} @k@";
    std::string shown;
    for (uint8_t kind : {uint8_t(1), uint8_t(2)}) {
        O(9).m_kind = kind;
        ASSERT_TRUE(list.ObjectSays(9, typed, 0xC0C000, 0, shown, 0));
        ASSERT_NE(O(9).DialogBox(), nullptr);
        EXPECT_EQ(O(9).DialogBox()->GetText(), EncodeMixedText({{typed, true}})) << int(kind);
        EXPECT_EQ(O(9).GetTalkText(), typed);
    }
    EXPECT_EQ(shown, typed) << "the named form gives back the text as typed";
    ASSERT_TRUE(list.ObjectSays(7, "[:red:]grr", 0xC0C000, 0, shown, 0));
    EXPECT_EQ(O(7).DialogBox()->GetText(), "[:red:]grr") << "a creature's line is the game's text";
}

// A talk box that lays every text out on four lines.
class FourLineBox : public TalkBox {
public:
    void ParseText(const std::string& text, uint32_t, int, int, std::string& shown) override { text_ = shown = text; }
    void SetText(const std::string& text, uint32_t, int, int) override { text_ = text; }
    void Draw(int32_t, int32_t, const RECT*) override {}
    bool HitKeyword(uint32_t, int32_t, int32_t, std::string&, int32_t&) override { return false; }
    const std::string& GetText() const override { return text_; }
    int32_t BoxWidth() override { return 0; }
    int32_t BoxHeight() override { return 0; }
    uint32_t LineCount() const override { return 4; }

private:
    std::string text_;
};

TEST_F(ObjectNamesTest, TheConversationPartnerKeepsTheLineCountOfItsNewText) {
    CharacterOptions::Instance().SetOldText(0);
    SetTalkBoxFactory([]() -> std::unique_ptr<TalkBox> { return std::make_unique<FourLineBox>(); });
    ConversationPartner::Set({9, 101, 200, 0, 0});
    O(9).m_kind = 2;
    std::string shown;
    list.ObjectSays(7, "not the partner", 0, 0, shown, 0);
    EXPECT_EQ(ConversationPartner::Get().lineCount, 0);
    list.ObjectSays(9, "Welcome, traveller", 0, 0, shown, 0);
    EXPECT_EQ(ConversationPartner::Get().lineCount, 4);
    EXPECT_EQ(ConversationPartner::Get().objectId, 9u);
    SetTalkBoxFactory(nullptr);
    ConversationPartner::Clear();
}

// ---- Character figures ----

// The own character of type 10011 wears the layered character skin; nothing else is known.
class FigureCatalogue : public SkinCatalogue {
public:
    void BuildSkin(VisualObjectList&, int32_t) override {}
    void ReleaseSound(uint16_t, bool) override {}
    int32_t SkinIndexOfType(int32_t type) override { return type == 10011 ? 71 : 0; }
    void SetupCreature(VisualObjectList&, int32_t, VRKObject&) override {}
    void SetAppearance(VRKObject&, const std::array<uint16_t, 9>&) override {}
};

// A skin that records its standing draws.
class FigureSkin : public BasicSprite {
public:
    struct Call {
        int direction, frame, x, y;
        uint8_t action;
        const RECT* clip;
        const SpriteSubject* object;
    };
    explicit FigureSkin(std::vector<Call>* calls) : calls_(calls) {}
    void Draw(int direction, int frame, int x, int y, uint8_t action, const RECT* clip, uint8_t, uint8_t, DDrawSurface*,
              uint8_t, const SpriteSubject* object, const Sprite3D*) override {
        calls_->push_back({direction, frame, x, y, action, clip, object});
    }

private:
    std::vector<Call>* calls_;
};

class FigureTest : public ::testing::Test {
protected:
    FigureTest() {
        Place(VisualObjectList::kLayeredCharacterSkin, &layered);
        Place(5, &creature);
        Place(12, &own);
        list.SetSkinCatalogue(&catalogue);
        list.GetOwnObject()->m_type = 0;
    }
    ~FigureTest() override {
        list.ReleaseSkins(true);
        list.SetSkinCatalogue(nullptr);
    }
    void Place(int slot, std::vector<FigureSkin::Call>* calls) {
        list.Skin(slot) = new FigureSkin(calls);
        list.SkinLoaded(slot) = 1;
    }
    FigureCatalogue catalogue;
    VisualObjectList list;
    std::vector<FigureSkin::Call> layered, creature, own;
};

TEST_F(FigureTest, CharacterFigureOffsetsBySkinAndFacing) {
    const RECT clip{0, 0, 800, 600};
    struct Case {
        int32_t skin;
        int direction;
        std::vector<FigureSkin::Call>* drawnBy;
        int x, y;
    };
    const Case cases[] = {
        {71, 2, &layered, 300, 200},  // the layered character skin stands on the point
        {71, 3, &layered, 310, 200},  // facing 3: 10 to the right
        {5, 2, &creature, 300, 160},  // other skins 40 higher
        {5, 3, &creature, 310, 160}, {5, 7, &creature, 300, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "skin " << c.skin << " facing " << c.direction);
        VRKObject figure;
        figure.m_skinIndex = c.skin;
        c.drawnBy->clear();
        list.DrawCharacterFigure(300, 200, c.direction, &clip, &figure);
        ASSERT_EQ(c.drawnBy->size(), 1u);
        const FigureSkin::Call& d = c.drawnBy->front();
        EXPECT_EQ(d.x, c.x);
        EXPECT_EQ(d.y, c.y);
        EXPECT_EQ(d.direction, c.direction);
        EXPECT_EQ(d.frame, 0);
        EXPECT_EQ(d.action, 1) << "standing";
        EXPECT_EQ(d.clip, &clip);
        EXPECT_EQ(d.object, figure.Subject());
    }
}

TEST_F(FigureTest, FiguresWithoutASkinOrASlotToDrawWith) {
    VRKObject figure;
    figure.m_skinIndex = 40;  // a slot with no loaded skin: nothing
    list.DrawCharacterFigure(300, 200, 3, nullptr, &figure);
    list.SkinLoaded(5) = 0;
    figure.m_skinIndex = 5;  // made but not loaded: nothing
    list.DrawCharacterFigure(300, 200, 3, nullptr, &figure);
    EXPECT_TRUE(creature.empty());
    // Without a skin of its own (0 or less) the own skin draws it on the point, whatever the facing;
    // the own skin here is none, so nothing is drawn.
    figure.m_skinIndex = -1;
    list.DrawCharacterFigure(300, 200, 3, nullptr, &figure);
    list.DrawCharacterFigure(300, 200, 3, nullptr, nullptr);
    EXPECT_TRUE(layered.empty());
    EXPECT_TRUE(own.empty());
}

TEST_F(FigureTest, OwnSkinFiguresAndTheNullObject) {
    // The own character of type 10011 wears the layered character skin.
    list.GetOwnObject()->m_type = 10011;
    list.UpdateOwnSkin(true);
    ASSERT_EQ(list.OwnSkinIndex(), VisualObjectList::kLayeredCharacterSkin);
    list.DrawOwnFigure(50, 60, 2);
    ASSERT_EQ(layered.size(), 1u);
    EXPECT_EQ(layered[0].x, 50);
    EXPECT_EQ(layered[0].y, 60);
    EXPECT_EQ(layered[0].object, list.GetOwnObject()->Subject());
    EXPECT_EQ(layered[0].clip, nullptr);

    VRKObject preview;
    list.DrawFigureFor(70, 80, 3, &preview);
    ASSERT_EQ(layered.size(), 2u);
    EXPECT_EQ(layered[1].x, 70) << "the own skin: no offsets";
    EXPECT_EQ(layered[1].object, preview.Subject());

    VRKObject skinless;
    skinless.m_skinIndex = 0;
    list.DrawCharacterFigure(90, 100, 3, nullptr, &skinless);
    ASSERT_EQ(layered.size(), 3u);
    EXPECT_EQ(layered[2].x, 90);
    EXPECT_EQ(layered[2].y, 100);

    // No object: nothing, and the Objects lock is not even taken (another thread holds it here).
    std::promise<void> held, release;
    std::thread holder([&] {
        list.Lock();
        held.set_value();
        release.get_future().wait();
        list.Unlock();
    });
    held.get_future().wait();
    auto call = std::async(std::launch::async, [&] { list.DrawFigureFor(1, 2, 3, nullptr); });
    const bool returned = call.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    release.set_value();
    holder.join();
    call.wait();
    EXPECT_TRUE(returned);
    EXPECT_EQ(layered.size(), 3u);
}

TEST(ObjectAppearanceRecord, TheSkinReadsTheTypeAndTheWornBytes) {
    VRKObject o;
    o.m_type = 10012;
    o.m_layerSprites[8] = 33;  // the weapon
    o.m_layerSprites[15] = 4;  // the hair
    o.m_layerSprites[31] = 9;
    AppearanceRecord& record = o.GetAppearanceRecord();
    EXPECT_EQ(record.m_type, 10012);
    EXPECT_EQ(record.m_appearance[8], 33);
    EXPECT_EQ(record.m_appearance[15], 4);
    EXPECT_EQ(record.m_appearance[31], 9);
    const VRKObject& c = o;
    EXPECT_EQ(&c.GetAppearanceRecord(), &record);
}

}  // namespace
