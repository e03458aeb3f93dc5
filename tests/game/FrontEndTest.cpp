// The character screens' state machine: transitions by keys, clicks and replies, the typing
// rules, the creation request, and the list replies at the record's limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/AccountCharacters.h"
#include "game/FrontEnd.h"
#include "game/GameFlow.h"

namespace {

using C = FrontEndClick;

class FrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetGameFlow().characterChosen = false;
        GetPlayer().SetName("");
        GetPlayer().gender = 0;
        FrontEndEnvironment env;
        env.send = [this](const VRKPacket& p) { sent.push_back(p); };
        env.mnemonic = [](int id) -> char {
            switch (id) {
                case 2: return 'C';  // characters
                case 3: return 'i';
                case 5: return 'v';
                case 6: return 'q';
                case 4: return 'n';
                case 7: return 'd';
                case 105: return 'e';
                case 20: return 'x';
                case 21: return 'b';
                default: return 0;
            }
        };
        env.text = [](int id) {
            return id == 178 ? std::string("Men") : id == 179 ? "Women" : "T" + std::to_string(id);
        };
        env.random = [this](int lo, int hi) {
            return lo + static_cast<int>(next++ % static_cast<unsigned>(hi - lo + 1));
        };
        env.lastPlayer = [this] { return lastPlayer; };
        env.playClick = [this] { ++clicks; };
        env.closeWindow = [this](uint32_t m) { closed = m; };
        env.sleep = [this](uint32_t ms) { slept += ms; };
        env.setOwnType = [this](int16_t t) { ownType = t; };
        fe = std::make_unique<FrontEnd>(env);
        fe->Enter(kScreenMessagePage);
    }
    void Key(uint8_t k) { fe->HandleInput({k, C::None, 0}); }
    void Press(C c, int index = 0) { fe->HandleInput({0, c, index}); }
    void Reply(VRKPacket p) { fe->HandleReply(p); }
    static VRKPacket List(int n, const char* prefix = "Hero") {
        VRKPacket p;
        p.Put16(26).Put8(static_cast<uint32_t>(n));
        for (int i = 0; i < n; ++i) {
            const std::string name = prefix + std::string(1, static_cast<char>('a' + i % 26));
            p.Put8(static_cast<uint32_t>(name.size())).PutBytes(name).Put16(10011 + i % 2).Put16(i + 1).Put16(0);
        }
        return p;
    }
    std::vector<uint16_t> Ids() const {
        std::vector<uint16_t> ids;
        for (const auto& p : sent) ids.push_back(p.PeekId());
        return ids;
    }

    std::unique_ptr<FrontEnd> fe;
    std::vector<VRKPacket> sent;
    unsigned next = 0;
    std::string lastPlayer;
    int clicks = 0;
    uint32_t closed = 0;
    uint32_t slept = 0;
    int16_t ownType = 0;
};

TEST_F(FrontEndTest, TransitionsByKeysAndClicks) {
    struct Step {
        int8_t from;
        uint8_t key;
        C click;
        int8_t to;
        std::vector<uint16_t> sends;
        int clicks;
    };
    const Step steps[] = {
        {kScreenMessagePage, 32, C::None, kScreenMainMenu, {}, 0},
        {kScreenIntroPage, 0, C::Elsewhere, kScreenMainMenu, {}, 0},
        {kScreenVersionPage, 27, C::None, kScreenMainMenu, {}, 0},
        {kScreenMainMenu, 13, C::None, kScreenCharacterList, {26}, 0},
        {kScreenMainMenu, 'c', C::None, kScreenCharacterList, {26}, 0},
        {kScreenMainMenu, 'i', C::None, kScreenIntroPage, {}, 0},
        {kScreenMainMenu, 'v', C::None, kScreenVersionPage, {}, 0},
        {kScreenMainMenu, 27, C::None, kScreenMessagePage, {}, 0},
        {kScreenMainMenu, 0, C::Elsewhere, kScreenMessagePage, {}, 0},
        {kScreenOpenList, 0, C::None, kScreenCharacterList, {26}, 0},
        {kScreenCharacterList, 27, C::None, kScreenMainMenu, {}, 0},
        {kScreenCharacterList, 0, C::CornerBack, kScreenMainMenu, {}, 1},
        {kScreenCharacterList, 0, C::Create, kScreenStartCreation, {}, 1},
        {kScreenCharacterList, 'd', C::None, kScreenDeleteCharacter, {}, 0},
        {kScreenStartCreation, 0, C::None, kScreenCreateName, {}, 0},
        {kScreenCreateName, 27, C::None, kScreenCharacterList, {}, 0},
        {kScreenCreateGender, 'b', C::None, kScreenMainMenu, {}, 0},
        {kScreenCreateGender, 0, C::PanelBack, kScreenCreateName, {}, 1},
        {kScreenCreateGender, 13, C::None, kScreenCreateQuestions, {}, 0},
        {kScreenCreateQuestions, 0, C::PanelBack, kScreenCreateGender, {}, 1},
        {kScreenCreateQuestions, 27, C::None, kScreenMainMenu, {}, 0},
        {kScreenCreateStatistics, 27, C::None, kScreenMainMenu, {15}, 0},
        {kScreenCreateStatistics, 0, C::PanelBack, kScreenCreateQuestions, {15}, 1},
        {kScreenCreateStatistics, 0, C::Reroll, kScreenCreateStatistics, {31}, 1},
        {kScreenCreateStatistics, 13, C::None, kScreenInGame, {26}, 0},
        {kScreenError, 'a', C::None, kScreenMainMenu, {}, 0},
        {kScreenDeleteCharacter, 0, C::Cancel, kScreenCharacterList, {}, 1},
    };
    for (const Step& s : steps) {
        SetUp();
        Reply(List(2));
        sent.clear();
        clicks = 0;
        GetPlayer().SetName("Zed");
        fe->SetState(s.from);
        fe->HandleInput({s.key, s.click, 0});
        EXPECT_EQ(fe->State(), s.to) << "from " << int(s.from) << " key " << int(s.key);
        EXPECT_EQ(Ids(), s.sends) << "from " << int(s.from) << " key " << int(s.key);
        EXPECT_EQ(clicks, s.clicks) << "from " << int(s.from);
    }
}

TEST_F(FrontEndTest, MenuQuitAndConnectionLostClose) {
    fe->SetState(kScreenMainMenu);
    Press(C::MenuButton, 3);
    EXPECT_EQ(closed, FrontEnd::kCloseQuit);
    closed = 0;
    fe->ConnectionLost();
    EXPECT_EQ(fe->ErrorLine1(), "T497");
    Key('x');
    EXPECT_EQ(closed, FrontEnd::kCloseLost);
}

TEST_F(FrontEndTest, ChoosingFromTheListLeavesWithTheName) {
    lastPlayer = "HEROB";
    fe->SetState(kScreenCharacterList);
    Reply(List(3));
    EXPECT_EQ(fe->Selection(), 1);  // the last played name, in another case
    Key(200);
    EXPECT_EQ(fe->Selection(), 2);
    Key('5');  // no fifth entry
    EXPECT_EQ(fe->Selection(), 2);
    Key(13);
    EXPECT_EQ(fe->State(), kScreenInGame);
    EXPECT_TRUE(fe->Leave());
    EXPECT_TRUE(GetGameFlow().characterChosen.load());
    EXPECT_EQ(GetChosenCharacterName(), "Heroc");
    EXPECT_EQ(ownType, 10011);
}

TEST_F(FrontEndTest, ListScrollsAfterTheEleventhRow) {
    fe->SetState(kScreenCharacterList);
    Reply(List(12));
    for (int i = 0; i < 11; ++i) Key(200);
    EXPECT_EQ(fe->Selection(), 11);
    EXPECT_EQ(fe->FirstRow(), 1);
}

TEST_F(FrontEndTest, ASelectionBeyondAShorterListFallsBackToTheFirstEntry) {
    fe->SetState(kScreenCharacterList);
    Reply(List(12));
    for (int i = 0; i < 11; ++i) Key(200);
    Reply(List(3));  // no last played name in it
    EXPECT_EQ(fe->Selection(), 0);
    EXPECT_EQ(fe->FirstRow(), 0);
    Key(13);
    EXPECT_EQ(GetChosenCharacterName(), "Heroa");
}

TEST_F(FrontEndTest, EmptyListLeadsIntoCreationOnlyOnTheListScreen) {
    fe->SetState(kScreenMainMenu);
    Reply(List(0));
    EXPECT_EQ(fe->State(), kScreenMainMenu);
    fe->SetState(kScreenCharacterList);
    Reply(List(0));
    EXPECT_EQ(fe->State(), kScreenCreateName);
    Key('d');
    EXPECT_EQ(GetPlayer().GetName(), "D");
}

TEST_F(FrontEndTest, DeletionNeedsTheExactName) {
    fe->SetState(kScreenCharacterList);
    Reply(List(2, "Bob"));  // Boba, Bobb
    Key('d');
    sent.clear();
    ASSERT_EQ(fe->State(), kScreenDeleteCharacter);
    for (char c : std::string("BOBA")) Key(static_cast<uint8_t>(c));
    Press(C::Confirm);
    EXPECT_EQ(fe->State(), kScreenDeleteCharacter);
    EXPECT_TRUE(sent.empty());
    for (int i = 0; i < 4; ++i) Key(8);
    for (char c : std::string("Boba")) Key(static_cast<uint8_t>(c));
    Press(C::Confirm);
    EXPECT_EQ(fe->State(), kScreenCharacterList);
    EXPECT_EQ(Ids(), (std::vector<uint16_t>{15, 26}));
    const std::vector<uint8_t> del = {0, 15, 4, 'B', 'o', 'b', 'a'};
    EXPECT_EQ(sent[0].Bytes(), del);
    EXPECT_EQ(slept, 100u);
    EXPECT_EQ(fe->Selection(), 0);
}

TEST(NameTyping, Rules) {
    struct Case {
        std::string keys;
        std::string expected;
    };
    const Case cases[] = {
        {" bob", "Bob"},
        {"-a", "A"},
        {"\xE9"
         "a",
         "A"},
        {"a-\xE9", "A-\xE9"},
        {"a  b", "A b"},
        {"abcdefghijklmnopqrstuvwxyz", "Abcdefghijklmnopqrstu"},
        {"ab1c", "Abc"},
        {std::string("ab\x08", 3), "A"},
        {std::string("ab\xC8", 3), "Ab"},  // arrow and Tab codes are not letters
    };
    for (const Case& c : cases) {
        std::string name;
        for (char k : c.keys) ApplyNameKey(name, static_cast<uint8_t>(k));
        EXPECT_EQ(name, c.expected) << c.keys;
    }
}

TEST_F(FrontEndTest, CreationSendsRequest25WithTheCountersInTheirOrder) {
    fe->SetState(kScreenCharacterList);
    Reply(List(1));
    Press(C::Create);
    Key(0);  // StartCreation -> CreateName
    for (char c : std::string("zed")) Key(static_cast<uint8_t>(c));
    Key(13);
    ASSERT_EQ(Ids(), (std::vector<uint16_t>{90}));
    const std::vector<uint8_t> check = {0, 90, 0, 3, 'Z', 'e', 'd'};
    EXPECT_EQ(sent[0].Bytes(), check);
    VRKPacket ok;
    ok.Put16(90).Put8(0);
    Reply(ok);
    EXPECT_EQ(fe->State(), kScreenCreateGender);
    Press(C::Women);
    Key(13);
    ASSERT_EQ(fe->State(), kScreenCreateQuestions);
    // Answer in each question the box that shows answer index 2.
    for (int p = 0; p < 4; ++p) {
        const auto& row = fe->AnswerOrder()[static_cast<size_t>(p)];
        const int box = static_cast<int>(std::find(row.begin(), row.end(), 2) - row.begin());
        Press(C::AnswerBox, box);
        Key(13);
    }
    ASSERT_EQ(sent.back().PeekId(), 25);
    const std::vector<uint8_t> create = {0, 25, 0, 4, 0, 0, 0, 1, 0, 0, 3, 'Z', 'e', 'd'};
    EXPECT_EQ(sent.back().Bytes(), create);
    EXPECT_EQ(ownType, 10012);
    Key(13);  // waits for the reply
    EXPECT_EQ(sent.size(), 2u);

    VRKPacket stats;
    stats.Put16(25).Put8(0);
    for (int i = 1; i <= 7; ++i) stats.Put8(i);
    stats.Put32(90).Put32(80).Put16(40).Put16(30);
    Reply(stats);
    EXPECT_EQ(fe->State(), kScreenCreateStatistics);
    EXPECT_EQ(GetPlayer().agility.load(), 1);
    EXPECT_EQ(GetPlayer().strength.load(), 5);
    EXPECT_EQ(GetPlayer().wisdom.load(), 7);
    EXPECT_EQ(GetPlayer().maxHitPoints.load(), 90);
    EXPECT_EQ(GetPlayer().mana.load(), 30);

    Key(13);  // commit
    EXPECT_TRUE(fe->AwaitingNewCharacter());
    Reply(List(2));  // not read
    EXPECT_TRUE(fe->Leave());
    EXPECT_EQ(GetChosenCharacterName(), "Zed");
    EXPECT_EQ(AccountCharacters::Instance().Count(), 2);
    EXPECT_EQ(AccountCharacters::Instance().Entry(1).level, 1);
}

TEST_F(FrontEndTest, Reply25ErrorsShowTheirTexts) {
    struct Case {
        uint8_t status;
        const char* line1;
        const char* line2;
    };
    for (const Case& c : {Case{1, "T429", ""}, Case{4, "T489", "T490"}, Case{8, "T495", "T496"}}) {
        fe->SetState(kScreenCreateQuestions);
        VRKPacket r;
        r.Put16(25).Put8(c.status);
        Reply(r);
        EXPECT_EQ(fe->State(), kScreenError);
        EXPECT_EQ(fe->ErrorLine1(), c.line1);
        EXPECT_EQ(fe->ErrorLine2(), c.line2);
    }
    fe->SetState(kScreenCreateQuestions);
    VRKPacket two;
    two.Put16(25).Put8(2);
    Reply(two);
    EXPECT_EQ(fe->State(), kScreenCreateQuestions);
}

TEST_F(FrontEndTest, ShuffleGivesPermutations) {
    for (int round = 0; round < 5; ++round) {
        fe->ShuffleCreationQuestions();
        auto q = fe->QuestionOrder();
        std::sort(q.begin(), q.end());
        EXPECT_EQ(q, (std::array<int, 8>{0, 1, 2, 3, 4, 5, 6, 7}));
        for (auto row : fe->AnswerOrder()) {
            std::sort(row.begin(), row.end());
            EXPECT_EQ(row, (std::array<int, 5>{0, 1, 2, 3, 4}));
        }
    }
}

TEST(CharacterListReplies, ZeroOneFiftyAndFiftyOneEntries) {
    for (int n : {0, 1, 50, 51}) {
        VRKPacket list;
        list.Put8(static_cast<uint32_t>(n));
        for (int i = 0; i < n; ++i)
            list.Put8(2).PutBytes(std::string("N") + char('A' + i % 26)).Put16(10012).Put16(i).Put16(0);
        list.Put8(0xEE);  // whatever follows is left
        const CharacterListReply r = DecodeCharacterList(list);
        EXPECT_EQ(r.announced, n);
        EXPECT_EQ(r.entries.size(), static_cast<size_t>(std::min(n, 50)));
        EXPECT_EQ(list.GetRemaining(), 1u) << "every announced entry is read";
        AccountCharacters::Instance().SetList(r);
        EXPECT_EQ(AccountCharacters::Instance().Count(), std::min(n, 50));
        EXPECT_EQ(AccountCharacters::Instance().SwitchIndex(), -1);

        VRKPacket looks;
        looks.Put8(static_cast<uint32_t>(n));
        for (int i = 0; i < n; ++i)
            for (int w = 0; w < 18; ++w) looks.Put16(static_cast<uint32_t>(i * 100 + w));
        const AppearanceReply a = DecodeAppearanceList(looks);
        EXPECT_EQ(a.entries.size(), static_cast<size_t>(std::min(n, 50)));
        EXPECT_EQ(looks.GetRemaining(), 0u);
        AccountCharacters::Instance().SetAppearance(a);
        if (n >= 50) {
            EXPECT_EQ(AccountCharacters::Instance().Entry(49).appearance[3], 49 * 100 + 3);
            EXPECT_EQ(AccountCharacters::Instance().Entry(49).extraAppearance, 49 * 100 + 17);
        }
        VRKPacket cut(list.Data(), list.Size() > 2 ? list.Size() - 2 : 0);
        if (n > 0) {
            EXPECT_THROW(DecodeCharacterList(cut), VRKPacketException);
        }
    }
}

}  // namespace
