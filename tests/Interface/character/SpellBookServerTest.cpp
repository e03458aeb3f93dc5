// The spell book against the test server's script: its answer to request 62 fills the book in
// book order, and a spell cast from the book without a target reaches the server as request 32
// with zeros.
#include <gtest/gtest.h>

#include "Interface/character/V3_SpellDlg.h"
#include "Interface/character/SpellBookMessages.h"
#include "Interface/character/SpellCasting.h"
#include "tests/Interface/CharacterWindowSupport.h"
#include "tests/Interface/character/ScriptExchange.h"
#include "tools/testserver/LoginScript.h"
#include "tools/testserver/Spells.h"

namespace {

class SpellBookServerTest : public CharacterWindowTest {
protected:
    void SetUp() override {
        CharacterWindowTest::SetUp();
        VRKPacket enter;
        enter.Put16(13).Put8(3).PutBytes(std::string("Ann")).Put32(7);
        script.Handle(enter);
        testspells::TakeCasts();
    }
    void TearDown() override {
        V3_SpellDlg::GetInstance().SetSpells({});
        CharacterWindowTest::TearDown();
    }
    // Every request the client sent since the last call goes to the script; its replies come back
    // through the client's handlers.
    void Exchange() { ExchangeWithScript(script, Sent(), 62, HandleKnownSpellsMessage); }

    LoginScript script{LoginScriptOptions{}};
};

}  // namespace

TEST_F(SpellBookServerTest, TheServersListFillsTheBookAndANoTargetCastReachesIt) {
    V3_SpellDlg& book = V3_SpellDlg::GetInstance();
    book.RequestSpells();
    Exchange();
    const spellbook::SpellPages pages = book.Pages();
    ASSERT_FALSE(pages.Spells().empty());
    for (size_t i = 1; i < pages.Spells().size(); ++i)
        EXPECT_LE(pages.Spells()[i - 1].element, pages.Spells()[i].element) << i;
    EXPECT_EQ(pages.Spells().front().element, spellbook::kFire);

    const spellbook::SpellInfo* noTarget = nullptr;
    for (const spellbook::SpellInfo& s : pages.Spells())
        if (s.targetKind == 5) noTarget = &s;
    ASSERT_NE(noTarget, nullptr);
    book.CastSpell(*noTarget, false, false);
    Exchange();
    const std::vector<uint8_t> expected{0, 32, uint8_t(noTarget->id >> 8), uint8_t(noTarget->id), 0, 0, 0, 0, 0, 0,
                                        0, 0};
    EXPECT_EQ(testspells::TakeCasts(), std::vector<std::vector<uint8_t>>{expected});
}
