// The character sheet's server messages: the power values and the mana are kept whole or not at
// all, the shown sheet's mana tooltip follows the mana, and the default-macros message leaves the
// three default item macros.
#include <gtest/gtest.h>

#include "Interface/character/CharacterSheetMessages.h"
#include "Interface/items/V3_InvDlg.h"
#include "app/wiring/Wiring.h"
#include "game/Packet.h"
#include "sprites/TextLabel.h"
#include "tests/Interface/CharacterWindowSupport.h"
#include "world/VRKPlayer.h"

namespace {

class CharacterSheetMessagesTest : public CharacterWindowTest {
protected:
    void SetUp() override {
        CharacterWindowTest::SetUp();
        ASSERT_TRUE(LocalizedTextTable::Instance().LoadFromText(
            R"({"en": {"434": "Healing potion", "435": "Remedy", "436": "Mana potion"}})", 0));
        VRKPlayer& p = VRKPlayer::Instance();
        for (size_t i = 0; i < 6; ++i) p.m_prLeftBase[i] = 0, p.m_prRightCurrent[i] = 0;
        p.m_iconFlag = 0;
        p.m_mana = 0, p.m_manaMax = 0, p.m_baseManaMax = 0;
    }
    void TearDown() override {
        V3_MacroDlg::GetInstance().ClearMacroButtons();
        CharacterWindowTest::TearDown();
    }
    static VRKPacket Body(const std::vector<uint16_t>& values) {
        VRKPacket p;
        for (uint16_t v : values) p.Put16(v);
        p.SetPosition(0);
        return p;
    }
};

TEST_F(CharacterSheetMessagesTest, PowerValuesAreKeptWholeOrNotAtAll) {
    std::vector<uint16_t> values;
    for (uint16_t i = 1; i <= 24; ++i) values.push_back(i);
    values.push_back(0x0101);
    std::vector<uint16_t> cut(values.begin(), values.end() - 1);
    VRKPacket shortBody = Body(cut);
    EXPECT_ANY_THROW(HandlePowersMessage(shortBody));
    const VRKPlayer& p = VRKPlayer::Instance();
    EXPECT_EQ(p.m_prLeftBase[0].load(), 0) << "a message cut short changes nothing";

    VRKPacket whole = Body(values);
    HandlePowersMessage(whole);
    EXPECT_EQ(p.m_prLeftBase[0].load(), 1);
    EXPECT_EQ(p.m_prLeftCurrent[0].load(), 7);
    EXPECT_EQ(p.m_prRightBase[0].load(), 13);
    EXPECT_EQ(p.m_prRightCurrent[5].load(), 24);
    EXPECT_EQ(p.m_iconFlag.load(), 0x0101);
}

TEST_F(CharacterSheetMessagesTest, ManaReachesTheShownSheetsTooltip) {
    VRKPlayer& p = VRKPlayer::Instance();
    p.m_manaMax = 60, p.m_baseManaMax = 50;
    V3_StatsDlg& stats = V3_StatsDlg::GetInstance();
    stats.Toggle();
    VRKPacket empty;
    empty.SetPosition(0);
    EXPECT_ANY_THROW(HandleManaMessage(empty));
    VRKPacket mana = Body({45});
    HandleManaMessage(mana);
    EXPECT_EQ(p.m_mana.load(), 45u);
    ASSERT_NE(stats.RightValue(4).GetTooltipLabel(), nullptr);
    EXPECT_EQ(stats.RightValue(4).GetTooltipLabel()->GetText(), "45 / 60(50)");
}

// Message 199 as the program receives it: through the dispatcher the character family filled.
TEST_F(CharacterSheetMessagesTest, ARenameReachesThePlayerAndTheSheet) {
    PacketDispatcher& dispatcher = PacketDispatcher::Instance();
    dispatcher.Reset();
    startup::InstallInterfaceMessages(
        [](uint16_t id, MessageHandler h) { PacketDispatcher::Instance().Register(id, h); });
    VRKPlayer::Instance().m_name = "Old";
    V3_StatsDlg& stats = V3_StatsDlg::GetInstance();
    stats.Toggle();
    VRKPacket cut;
    cut.Put16(sheetmsg::kRename).Put16(9).PutBytes("Ne");
    cut.SetPosition(0);
    dispatcher.Process(cut);
    EXPECT_EQ(VRKPlayer::Instance().m_name, "Old") << "a name cut short renames nothing";
    VRKPacket rename;
    rename.Put16(sheetmsg::kRename).Put16(6).PutBytes("Newt[b");
    rename.SetPosition(0);
    dispatcher.Process(rename);
    EXPECT_EQ(VRKPlayer::Instance().m_name, "Newt[b");
    ASSERT_NE(stats.NameValue().GetLabel(), nullptr);
    EXPECT_NE(stats.NameValue().GetLabel()->GetText().find("Newt"), std::string::npos);
    startup::UninstallInterfaceModules();
    dispatcher.Reset();
}

TEST_F(CharacterSheetMessagesTest, DefaultMacrosLeaveTheThreeItemMacros) {
    V3_InvDlg::GetInstance();  // the source of the default macros, built at start-up in the program
    VRKPacket none;
    HandleDefaultMacrosMessage(none);
    V3_MacroDlg& macros = V3_MacroDlg::GetInstance();
    ASSERT_EQ(macros.RowCount(), 3);
    EXPECT_EQ(macros.Row(0)->GetIcon()->key, HotKey::Make(113, false, false, false));
}

}  // namespace
