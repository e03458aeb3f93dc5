// The skill list against the test server's script: its answer to request 39 (sent when the
// statistics window opens) fills the rows, and a skill used at once reaches the server as
// request 42 with zeros.
#include <gtest/gtest.h>

#include "Interface/character/SkillMessages.h"
#include "Interface/character/Skills.h"
#include "tests/Interface/CharacterWindowSupport.h"
#include "tests/Interface/character/ScriptExchange.h"
#include "tools/testserver/LoginScript.h"
#include "tools/testserver/Skills.h"

namespace {

class SkillServerTest : public CharacterWindowTest {
protected:
    void SetUp() override {
        CharacterWindowTest::SetUp();
        VRKPacket enter;
        enter.Put16(13).Put8(3).PutBytes(std::string("Ann")).Put32(7);
        script.Handle(enter);
        testskills::TakeUses();
    }
    void TearDown() override {
        VRKPacket empty;
        empty.Put16(0);
        HandleSkillListMessage(empty);
        CharacterWindowTest::TearDown();
    }
    // Every request the client sent since the last call goes to the script; its skill lists come
    // back through the client's handler.
    void Exchange() { ExchangeWithScript(script, Sent(), skills::kSkillListMessage, HandleSkillListMessage); }

    LoginScript script{LoginScriptOptions{}};
};

}  // namespace

TEST_F(SkillServerTest, TheServersListFillsTheRowsAndAnAtOnceSkillReachesIt) {
    V3_StatsDlg& stats = V3_StatsDlg::GetInstance();
    stats.Toggle();
    Exchange();
    ListUI& rows = stats.Skills().SkillRows();
    ASSERT_EQ(rows.RowCount(), int32_t(skills::SkillList::Instance().Count()));
    ASSERT_GT(rows.RowCount(), 0);

    const skills::SkillInfo* atOnce = nullptr;
    std::vector<skills::SkillInfo> listed = skills::SkillList::Instance().Copy();
    for (const skills::SkillInfo& s : listed)
        if (s.kind == skills::kAtOnce) atOnce = &s;
    ASSERT_NE(atOnce, nullptr);
    stats.Skills().UseSkill(*atOnce);
    Exchange();
    const std::vector<uint8_t> expected{0, 42, uint8_t(atOnce->id >> 8), uint8_t(atOnce->id), 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(testskills::TakeUses(), std::vector<std::vector<uint8_t>>{expected});
}
