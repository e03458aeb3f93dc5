// The quest book and the crafting window against the test server's answers: the page buttons'
// requests come back as the pages' messages and open them in turn; the crafting data and a craft
// come back whole.
#include <gtest/gtest.h>

#include "Interface/character/CraftingMessages.h"
#include "Interface/character/QuestBookMessages.h"
#include "Interface/character/QuestBookPages.h"
#include "Interface/character/V3_ProfessionDlg.h"
#include "sprites/TextLabel.h"
#include "tests/Interface/CharacterWindowSupport.h"
#include "tools/testserver/LoginScript.h"

namespace {

class QuestBookServerTest : public CharacterWindowTest {
protected:
    void TearDown() override {
        for (QuestBookPage* p : Pages()) p->Hide();
        V3_ProfessionDlg::GetInstance().Hide();
        VRKPlayer::Instance().ClearCrafting();
        CharacterWindowTest::TearDown();
    }
    static std::vector<QuestBookPage*> Pages() {
        return {&V3_QuestBookP1::GetInstance(), &V3_QuestBookP2::GetInstance(), &V3_QuestBookP3::GetInstance()};
    }
    // Every request sent so far goes to the server; its answers reach the client's handlers.
    void Exchange() {
        std::vector<nettest::Sent> sent;
        std::swap(sent, Sent());
        for (const nettest::Sent& s : sent) {
            VRKPacket request;
            request.Put16(s.id).PutBytes(s.payload.data(), s.payload.size());
            for (VRKPacket reply : script_.Handle(request)) {
                const uint16_t id = reply.Get16();
                if (id == 182) HandleQuestListMessage(reply);
                if (id == 183) HandleQuestTextMessage(reply);
                if (id == 184) HandleQuestDetailsMessage(reply);
                if (id == 185) HandleQuestThirdPageMessage(reply);
                if (id == 203) HandleCraftingDataMessage(reply);
                if (id == 205) HandleCraftedMessage(reply);
                EXPECT_EQ(reply.GetRemaining(), 0u) << id << " read whole";
            }
        }
    }
    // The frontmost page shown, as the root's exclusive rule keeps one.
    static int OpenPage() {
        for (int i = 0; i < 3; ++i)
            if (Pages()[size_t(i)]->IsVisible()) return i;
        return -1;
    }
    static void Front(int page) {
        for (int i = 0; i < 3; ++i)
            if (i != page) Pages()[size_t(i)]->Hide();
    }

    LoginScript script_{LoginScriptOptions{}};
};

TEST_F(QuestBookServerTest, PageButtonsOpenThePagesInTurn) {
    for (QuestBookPage* p : Pages()) p->Hide();
    Pages()[0]->PageButton(1).GetEvent()->LeftClicked();
    Exchange();
    ASSERT_EQ(OpenPage(), 1);
    const std::vector<std::pair<int, int>> path = {{1, 0}, {0, 2}, {2, 1}, {1, 2}, {2, 0}};
    for (auto [from, button] : path) {
        Pages()[size_t(from)]->PageButton(button).GetEvent()->LeftClicked();
        Exchange();
        EXPECT_TRUE(Pages()[size_t(button)]->IsVisible()) << from << " -> " << button;
        Front(button);
        Pages()[size_t(button)]->Draw(nullptr);
        EXPECT_GT(Pages()[size_t(button)]->QuestList().RowCount(), 0);
    }
    // A quest's text comes back for a click on the list page.
    V3_QuestBookP1& list = V3_QuestBookP1::GetInstance();
    list.QuestList().SelectRow(0);
    list.QuestClicked();
    Exchange();
    list.Draw(nullptr);
    EXPECT_FALSE(list.QuestText().GetLabel()->GetText().empty());
}

TEST_F(QuestBookServerTest, CraftingDataAndACraftComeBackWhole) {
    V3_ProfessionDlg& w = V3_ProfessionDlg::GetInstance();
    w.Hide();
    w.Toggle();
    Exchange();
    ASSERT_EQ(w.ProfessionList().RowCount(), 3);
    w.ProfessionList().SelectRow(0);
    w.ProfessionClicked();
    ASSERT_EQ(w.RecipeList().RowCount(), 2) << "the all-zero recipe is dropped";
    w.RecipeList().SelectRow(0);
    w.FillFormulaDetails();
    EXPECT_TRUE(w.CraftButton().IsVisible());
    w.CraftButton().GetEvent()->LeftClicked();
    Exchange();
    EXPECT_TRUE(w.Row(0).present);
}

}  // namespace
