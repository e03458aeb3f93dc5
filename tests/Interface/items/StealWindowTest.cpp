// The steal window: opening as the modal box with or without the steal button, a list dropped
// while another box is modal, stealing the picked item, the refusal with nothing picked, and the
// server's close leaving another window's drag alone.
#include "Interface/items/V3_VolDlg.h"

#include <gtest/gtest.h>

#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "core/LocalizedTextTable.h"
#include "sprites/CV2Sprite.h"
#include "sprites/TextLabel.h"
#include "tests/Interface/KeptPlace.h"
#include "tests/Interface/RecordingComm.h"
#include "ui/TextPageUI.h"
#include "ui/UiState.h"

namespace {

class StealSizedSprite : public CV2Sprite {
public:
    uint16_t GetWidth() const override { return 26; }
    uint16_t GetHeight() const override { return 26; }
};

std::string StealText(StaticTextUI& t) { return t.GetLabel() ? t.GetLabel()->GetText() : std::string(); }

StealItem Loot(uint32_t id, uint32_t quantity) {
    StealItem s;
    s.id = id;
    s.icon = 3;
    s.quantity = quantity;
    s.label = V3_VolDlg::Label("Coin", quantity);
    return s;
}

class StealWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(comm.connected);
        ASSERT_TRUE(LocalizedTextTable::Instance().LoadFromText(R"({"en": {"516": "Pick an item first"}})", 0));
        window.SetIconSource([this](uint16_t) -> CV2Sprite* { return &icon; });
        Reset();
    }
    void TearDown() override {
        Reset();
        window.SetIconSource({});
        LocalizedTextTable::Instance().Load();
    }
    void Reset() {
        window.Close();  // ends and deletes a drag of one of its own items
        UiDrag::End();
        BoxUi::ClearModalBox();
        V3_ChatLogDlg::GetInstance().Clear();
        sent.clear();
    }
    std::vector<GameUi*> Items() {
        std::vector<GameUi*> out;
        window.Grid().GetItems(out);
        return out;
    }
    void Pick(GameUi* item) {
        window.Grid().RemoveItem(item);
        UiDrag::Begin(item, window.Grid().GetEvent(), &window.Grid(),
                      {window.Grid().GetRect().left, window.Grid().GetRect().top});
    }
    size_t ChatLines() { return V3_ChatLogDlg::GetInstance().Page().GetLines().size(); }

    RecordingComm comm;
    std::vector<nettest::Sent>& sent = comm.sent;
    V3_VolDlg& window = V3_VolDlg::GetInstance();
    KeptPlace windowPlace{window};  // a list opens it in the view
    StealSizedSprite icon;
};

TEST_F(StealWindowTest, AListOpensTheWindowAsTheModalBoxWithTheButtonOnlyWhenAllowed) {
    for (bool allowed : {false, true}) {
        Reset();
        window.SetItems(allowed, "Old \"Gorm\"", {Loot(5, 3), Loot(6, 1)});
        EXPECT_TRUE(window.IsVisible());
        EXPECT_EQ(GetModalBox(), &window);
        EXPECT_EQ(window.StealButton().IsVisible(), allowed);
        EXPECT_EQ(StealText(window.TargetName()), "Old \"Gorm\"") << "the name as it stands";
        ASSERT_EQ(Items().size(), 2u);
        EXPECT_EQ(window.Grid().CellAt(0, 0).item, Items()[0]) << "first item in the first cell";
        EXPECT_EQ(Items()[0]->GetTooltipLabel()->GetText(), "Coin x3");
        // A double click steals only when allowed.
        Pick(Items()[0]);
        window.Grid().GetEvent()->LeftDoubleClicked();
        EXPECT_EQ(sent.size(), allowed ? 1u : 0u) << allowed;
    }
}

TEST_F(StealWindowTest, AnEmptyListOpensAnEmptyGridAndAListWhileModalIsDropped) {
    window.SetItems(true, "Gorm", {});
    EXPECT_TRUE(window.IsVisible());
    EXPECT_TRUE(Items().empty());
    window.SetItems(true, "Other", {Loot(1, 1)});
    EXPECT_TRUE(Items().empty()) << "the open window is the modal box: the list is lost";
    EXPECT_EQ(StealText(window.TargetName()), "Gorm");
}

TEST_F(StealWindowTest, StealingSendsThePickedItemAndClosesElseTheRefusalKeepsItOpen) {
    window.SetItems(true, "Gorm", {Loot(0x01020304, 2)});
    window.StealButton().GetEvent()->LeftClicked();
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(window.IsVisible());
    EXPECT_EQ(ChatLines(), 1u);
    Pick(Items()[0]);
    window.StealButton().GetEvent()->LeftClicked();
    EXPECT_EQ(sent, (std::vector<nettest::Sent>{{93, {1, 2, 3, 4}}}));
    EXPECT_FALSE(window.IsVisible());
    EXPECT_EQ(UiDrag::GetItem(), nullptr);
    EXPECT_EQ(GetModalBox(), nullptr);
}

TEST_F(StealWindowTest, TheServersCloseEndsOnlyADragOfItsOwnItems) {
    GridUI other(EmptyEvent::Instance());
    auto* foreign = new GraphUI;
    ASSERT_TRUE(UiDrag::Begin(foreign, EmptyEvent::Instance(), &other, {0, 0}));
    window.Close();
    EXPECT_EQ(UiDrag::GetItem(), foreign) << "another window's drag goes on";
    UiDrag::End();
    delete foreign;

    window.SetItems(true, "Gorm", {Loot(1, 1)});
    Pick(Items()[0]);
    window.Close();
    EXPECT_EQ(UiDrag::GetItem(), nullptr) << "its own picked item is dropped with the window";
    EXPECT_FALSE(window.IsVisible());
}

}  // namespace
