// The on-screen party display: rows rebuilt from the party window at most every 100 ms (the own
// character left out, at most eight rows), their colours, bars and arrows, the hit test on the
// drawn rows, moving inside the view and pinning, and the party order's moves.
#include "Interface/hud/V3_GroupOSDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Interface/social/V3_GroupeDlg.h"
#include "core/CharacterOptions.h"
#include "core/LocalizedTextTable.h"
#include "sprites/TextLabel.h"
#include "tests/Interface/WindowTestSupport.h"
#include "tests/display/RecordingTextDevice.h"
#include "tests/game/OwnProcess.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/world/ViewFixture.h"
#include "world/VRKPlayer.h"

namespace {

constexpr uint32_t kPartyDisplayOwn = 500;

class PartyDisplayTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        guiPath_ = std::filesystem::temp_directory_path() / ("party_gui_" + std::to_string(::getpid()) + ".ini");
        WindowLayout::Instance().UseFile([this] { return guiPath_.string(); });
        LocalizedTextTable::Instance().LoadFromText("{\"en\": {\"848\": \"PV\"}}", 0);
        CharacterOptions& o = CharacterOptions::Instance();
        o.SetGroupMembers(1);
        o.SetShowHpMpValues(0);
        o.SetCustomizableInterfaces(1);
        VRKPlayer::Instance().m_id = kPartyDisplayOwn;
        // The display's clock only moves forward, across the tests too, past the last rebuild time
        // (which a suite before may have taken from the system clock).
        partyClock.Set(std::max(partyClock.NowMs64(), SystemClock().NowMs64()) + 1000);
        V3_GroupOSDlg::SetClock(&partyClock);
        V3_GroupOSDlg::SetInViewTest([this](uint32_t id) { return inView.count(id) != 0; });
        WindowLayout::Instance().SetGroupPinned(false);
        WindowLayout::Instance().SetGroupPos(100, 100);
        party().SetMembers({}, false, false);
        if (OpensInSetUp()) d().Open();
    }
    // A case that must build the display itself (the first use in its process) opens it.
    virtual bool OpensInSetUp() const { return true; }
    void TearDown() override {
        if (d().IsMoving()) d().EndMove();
        d().Hide();
        party().SetMembers({}, false, false);
        V3_GroupOSDlg::SetClock(nullptr);
        V3_GroupOSDlg::SetInViewTest(nullptr);
        WindowLayout::Instance().UseFile(nullptr);
        std::filesystem::remove(guiPath_);
        UiTest::TearDown();
    }
    static V3_GroupOSDlg& d() { return V3_GroupOSDlg::GetInstance(); }
    static V3_GroupeDlg& party() { return V3_GroupeDlg::GetInstance(); }
    static PartyMemberRow Member(uint32_t id, const std::string& name, uint8_t life = 100, bool leader = false) {
        PartyMemberRow m;
        m.id = id;
        m.name = name;
        m.leader = leader;
        m.lifePercent = life;
        m.manaPercent = 50;
        return m;
    }
    void Rebuild() {
        partyClock.Advance(101);
        d().Draw(nullptr);
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (size_t r = 0; r < d().RowCount(); ++r) names.push_back(Text(d().RowName(int(r))));
        return names;
    }
    // A text field's text and colour; a field never given a text fails the case (and reads empty).
    static std::string Text(StaticTextUI& field) {
        TextLabel* label = field.GetLabel();
        EXPECT_NE(label, nullptr) << "a text field never given its text";
        return label ? label->GetText() : std::string();
    }
    static uint32_t Colour(StaticTextUI& field) {
        TextLabel* label = field.GetLabel();
        EXPECT_NE(label, nullptr) << "a text field never given its text";
        return label ? label->GetColors().Top() : 0;
    }

    static inline ManualClock partyClock{1000};
    HeadlessView view{1024, 768};
    std::set<uint32_t> inView;
    std::filesystem::path guiPath_;
};

TEST_F(PartyDisplayTest, OwnCharacterFirstAndThreeOthers) {
    party().SetMembers({Member(kPartyDisplayOwn, "Me"), Member(1, "Ann"), Member(2, "Bo"), Member(3, "Cy")}, false,
                       false);
    d().ShowAtSavedPosition();
    Rebuild();
    ASSERT_EQ(d().RowCount(), 3u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Bo", "Cy"}));
    for (int r = 0; r < 3; ++r) EXPECT_EQ(d().RowBackground(r).GetRect().top, 100 + 46 * r);
    for (int r = 0; r < 3; ++r) EXPECT_TRUE(DrawsTextAsItComes(d().RowName(r).GetLabel())) << "names draw as they come";
    EXPECT_EQ(d().GetRect(), UIRect(100, 100, 236, 238)) << "136 x 138";
    EXPECT_EQ(d().DragArea().GetRect(), UIRect(120, 100, 236, 238)) << "right of the 20-pixel strip";
    EXPECT_EQ(d().PinOffButton().GetRect(), UIRect(100, 100, 120, 120));
    uint32_t id = 0;
    ASSERT_TRUE(d().MemberAtPoint({101, 100 + 46 + 1}, id)) << "the strip is still the member's";
    EXPECT_EQ(id, 2u);
    EXPECT_FALSE(d().UpArrow(0).IsVisible());
    EXPECT_TRUE(d().DownArrow(0).IsVisible());
    EXPECT_TRUE(d().UpArrow(2).IsVisible());
    EXPECT_FALSE(d().DownArrow(2).IsVisible());
}

TEST_F(PartyDisplayTest, OwnCharacterInTheMiddleIsSkippedAndHitsMatchTheDrawnRows) {
    // Seen by a character of another id, kPartyDisplayOwn is an ordinary member.
    VRKPlayer::Instance().m_id = 99;
    party().SetMembers({Member(1, "Ann"), Member(2, "Bo"), Member(3, "Cy")}, false, false);
    party().SetMembers({Member(1, "Ann"), Member(kPartyDisplayOwn, "Me"), Member(2, "Bo"), Member(3, "Cy")}, false,
                       false);
    ASSERT_EQ(party().MemberOrder(), (std::vector<uint32_t>{1, 2, 3, kPartyDisplayOwn}));
    party().MoveMemberUp(3);
    party().MoveMemberUp(2);
    ASSERT_EQ(party().MemberOrder(), (std::vector<uint32_t>{1, kPartyDisplayOwn, 2, 3}));
    VRKPlayer::Instance().m_id = kPartyDisplayOwn;
    Rebuild();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Bo", "Cy"}));
    for (int r = 0; r < 3; ++r) {
        uint32_t id = 0;
        ASSERT_TRUE(d().MemberAtPoint({105, 100 + 46 * r + 10}, id)) << r;
        EXPECT_EQ(id, std::vector<uint32_t>({1, 2, 3})[size_t(r)]) << "row " << r << " names the member drawn there";
    }
    uint32_t id = 0;
    EXPECT_FALSE(d().MemberAtPoint({99, 110}, id));
    EXPECT_EQ(d().UpArrow(1).GetEvent() != nullptr, true);
    d().UpArrow(1).GetEvent()->LeftClicked();  // Bo is at position 2 of the order
    // The swap puts Bo before the own id; the rebuild then puts the own id first again.
    EXPECT_EQ(party().MemberOrder(), (std::vector<uint32_t>{kPartyDisplayOwn, 1, 2, 3}));
    Rebuild();
    d().UpArrow(1).GetEvent()->LeftClicked();  // Bo, now right behind Ann, passes her
    ASSERT_EQ(party().MemberOrder(), (std::vector<uint32_t>{kPartyDisplayOwn, 2, 1, 3}));
    ASSERT_TRUE(d().MemberAtPoint({105, 110}, id));
    EXPECT_EQ(id, 1u) << "until the next rebuild the first row still shows Ann";
    Rebuild();
    ASSERT_TRUE(d().MemberAtPoint({105, 110}, id));
    EXPECT_EQ(id, 2u) << "then Bo, as drawn";
    EXPECT_EQ(Names(), (std::vector<std::string>{"Bo", "Ann", "Cy"}));
}

TEST_F(PartyDisplayTest, ColoursFollowLeaderAndView) {
    party().SetMembers(
        {Member(1, "Lead", 100, true), Member(2, "Away", 100, true), Member(3, "Near"), Member(4, "Far")}, false,
        false);
    inView = {1, 3};
    Rebuild();
    ASSERT_EQ(d().RowCount(), 4u);
    const uint32_t expected[] = {0xFFFF00, 0x7F7F00, 0xFFFFFF, 0x808080};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(Colour(d().RowName(r)), expected[r]) << r;
        EXPECT_EQ(Colour(d().RowCaption(r)), expected[r]) << r;
    }
}

TEST_F(PartyDisplayTest, BarsAndPercentages) {
    struct Case {
        uint8_t life;
        int32_t lit;
    } cases[] = {{50, 50}, {1, 1}, {0, 0}, {99, 99}, {100, 99}};
    CharacterOptions::Instance().SetShowHpMpValues(1);
    for (const Case& c : cases) {
        party().SetMembers({Member(1, "Ann", c.life)}, false, false);
        Rebuild();
        const UIRect clip = d().LifeClip(0);
        EXPECT_EQ(clip.right - clip.left, c.lit) << int(c.life);
        EXPECT_EQ(Text(d().RowPercentage(0)), std::to_string(c.life) + " %");
        EXPECT_EQ(Colour(d().RowPercentage(0)), 0xC0C0C0u);
    }
    d().ClearMemberTexts();
    CharacterOptions::Instance().SetShowHpMpValues(0);
    Rebuild();
    EXPECT_EQ(Text(d().RowPercentage(0)), "") << "switched off the texts stay empty";
}

TEST_F(PartyDisplayTest, RebuildsEveryTenthOfASecondAndAtMostEightRows) {
    std::vector<PartyMemberRow> members;
    for (uint32_t id = 1; id <= 10; ++id) members.push_back(Member(id, "M" + std::to_string(id)));
    party().SetMembers({Member(1, "A")}, false, false);
    Rebuild();
    EXPECT_EQ(d().RowCount(), 1u);
    EXPECT_EQ(d().GetRect().bottom - d().GetRect().top, 46) << "one row: 46 high";
    party().SetMembers(members, false, false);
    partyClock.Advance(50);
    d().Draw(nullptr);
    EXPECT_EQ(d().RowCount(), 1u) << "no rebuild within 100 ms";
    Rebuild();
    EXPECT_EQ(d().RowCount(), 8u) << "ten others never overrun the eight rows";
    uint32_t id = 0;
    EXPECT_FALSE(d().MemberAtPoint({110, 100 + 46 * 8 + 5}, id)) << "no hit below the drawn rows";
    party().SetMembers({Member(kPartyDisplayOwn, "Me")}, false, false);
    Rebuild();
    EXPECT_EQ(d().RowCount(), 0u) << "only the own character: no row";
    CharacterOptions::Instance().SetGroupMembers(0);
    Rebuild();
    EXPECT_FALSE(d().IsVisible()) << "GROUP_MEMBERS off hides it at its next rebuild";
}

TEST_F(PartyDisplayTest, MovesStayInsideTheViewAndPinningStopsThem) {
    party().SetMembers({Member(1, "Ann"), Member(2, "Bo")}, false, false);
    Rebuild();
    d().BeginMove({150, 110});
    ASSERT_TRUE(d().IsMoving());
    Mouse::SetPosition(5000, 5000);
    d().Draw(nullptr);
    EXPECT_EQ(d().RowBackground(0).GetRect().left, 888) << "follows the pointer while drawing";
    EXPECT_EQ(WindowLayout::Instance().GetGroupX(), 100) << "gui.ini is written only at the release";
    d().EndMove();
    EXPECT_EQ(d().StoredPosition(), (UIPoint{888, 722}));
    EXPECT_EQ(WindowLayout::Instance().GetGroupY(), 722);
    d().BeginMove({888, 722});
    Mouse::SetPosition(-5000, -5000);
    d().EndMove();
    EXPECT_EQ(d().StoredPosition(), (UIPoint{0, 0}));

    d().PinOffButton().GetEvent()->LeftClicked();
    EXPECT_TRUE(d().IsPinned());
    EXPECT_TRUE(WindowLayout::Instance().IsGroupPinned());
    EXPECT_TRUE(d().PinOnButton().IsVisible());
    d().BeginMove({10, 10});
    EXPECT_FALSE(d().IsMoving());
    d().PinOnButton().GetEvent()->LeftClicked();
    CharacterOptions::Instance().SetCustomizableInterfaces(0);
    d().BeginMove({10, 10});
    EXPECT_FALSE(d().IsMoving());
}

// The display built while its clock reads 0 (the process's clock starts there): its first draw
// still rebuilds the rows, and so does every draw 100 ms after the last rebuild.
class PartyDisplayBuiltAtClockZero : public PartyDisplayTest {
protected:
    bool OpensInSetUp() const override { return false; }
};

TEST_F(PartyDisplayBuiltAtClockZero, RebuildsItsRowsAtTheFirstDraw) {
    RunInAProcessOfItsOwn([&] {
        partyClock.Set(0);
        d().Open();
        party().SetMembers({Member(1, "Ann"), Member(2, "Bo")}, false, false);
        d().Draw(nullptr);
        EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Bo"})) << "the first draw";
        party().SetMembers({Member(3, "Cy")}, false, false);
        Rebuild();
        EXPECT_EQ(Names(), (std::vector<std::string>{"Cy"})) << "101 ms later";
    });
}

TEST_F(PartyDisplayTest, OrderMovesOutOfRangeChangeNothing) {
    party().SetMembers({Member(1, "A"), Member(2, "B"), Member(3, "C")}, false, false);
    const std::vector<uint32_t> start = party().MemberOrder();
    for (int64_t i : {int64_t(-1), int64_t(0), int64_t(3), int64_t(99)}) party().MoveMemberUp(i);
    for (int64_t i : {int64_t(-1), int64_t(2), int64_t(3)}) party().MoveMemberDown(i);
    EXPECT_EQ(party().MemberOrder(), start);
    party().MoveMemberDown(0);
    EXPECT_EQ(party().MemberOrder(), (std::vector<uint32_t>{2, 1, 3}));
    party().SetMembers({Member(3, "C"), Member(4, "D"), Member(2, "B")}, false, false);
    EXPECT_EQ(party().MemberOrder(), (std::vector<uint32_t>{2, 3, 4})) << "kept order first, then the new";
}

}  // namespace
