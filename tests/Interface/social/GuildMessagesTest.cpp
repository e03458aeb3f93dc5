// The guild messages as the dispatcher hands them over: 126 read field by field into the window,
// 127, 133 of each kind, 239 and 259, and every message cut short changing nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Interface/social/GuildMessages.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Network/VRKPacket.h"
#include "tests/Interface/CharacterWindowSupport.h"

namespace {

void PutText(VRKPacket& p, const std::string& s) { p.Put16(uint32_t(s.size())).PutBytes(s); }

struct MemberBytes {
    std::string name;
    uint32_t rank, id, permissions;
    uint8_t online;
};

VRKPacket InfoMessage(const std::string& name, uint32_t own, const std::vector<MemberBytes>& members) {
    VRKPacket p;
    p.Put16(126);
    for (const char* r : {"R1", "R2", "R3", "R4", "R5"}) PutText(p, r);
    p.Put8(0xEE);
    PutText(p, name);
    p.Put32(own);
    PutText(p, "the note");
    PutText(p, "the description");
    for (uint8_t f : {1, 0, 2, 1}) p.Put8(f);
    p.Put16(uint32_t(members.size()));
    for (const MemberBytes& m : members) {
        PutText(p, m.name);
        p.Put32(m.rank).Put32(m.id).Put32(m.permissions).Put8(m.online);
    }
    p.Get16();
    return p;
}

// The bytes after the id, as a new packet cut to `length` of them.
VRKPacket Cut(const VRKPacket& whole, size_t length) {
    VRKPacket copy = whole;
    std::vector<uint8_t> bytes;
    while (copy.GetRemaining() > 0) bytes.push_back(copy.Get8());
    VRKPacket p;
    p.Put16(0).PutBytes(bytes.data(), length);
    p.Get16();
    return p;
}

class GuildMessagesTest : public CharacterWindowTest {
protected:
    void SetUp() override {
        CharacterWindowTest::SetUp();
        Guild().ResetForNewSession();
        V3_GuildListDlg::GetInstance().ResetForNewSession();
        Sent().clear();
    }
    void TearDown() override {
        V3_ConfirmDlg::GetInstance().Hide();
        Guild().ResetForNewSession();
        V3_GuildListDlg::GetInstance().ResetForNewSession();
        CharacterWindowTest::TearDown();
    }
    static V3_GuildDlg& Guild() { return V3_GuildDlg::GetInstance(); }
};

TEST_F(GuildMessagesTest, GuildDataFillTheWindow) {
    VRKPacket p = InfoMessage("Oaks", 0x1C6, {{"bob", 2, 10, 0x46, 1}, {"al", 5, 11, 511, 0}});
    HandleGuildInfoMessage(p);
    EXPECT_EQ(Guild().GuildName(), "Oaks");
    EXPECT_EQ(Guild().OwnPermissions(), 0x1C6u);
    EXPECT_EQ(Guild().Note(), "the note");
    EXPECT_EQ(Guild().Description(), "the description");
    EXPECT_EQ(Guild().RankNames()[4], "R5");
    ASSERT_EQ(Guild().MemberList().RowCount(), 2);
    auto* first = dynamic_cast<V3_GuildDlg::GuildMemberUI*>(Guild().MemberList().GetCell(0, 0));
    EXPECT_EQ(first->name, "al");
    EXPECT_EQ(first->rank, 5u);
    EXPECT_EQ(first->id, 11u);
    EXPECT_EQ(first->permissions, 511u);
    EXPECT_FALSE(first->online);
    Guild().OpenSettings();
    EXPECT_EQ(Guild().Settings().Flags(), (std::array<uint8_t, 4>{1, 0, 2, 1}));
    Guild().Settings().Hide();
}

TEST_F(GuildMessagesTest, MessagesCutShortChangeNothing) {
    const VRKPacket info = InfoMessage("Oaks", 0x80, {{"bob", 2, 10, 0x46, 1}});
    VRKPacket list;
    list.Put16(259).Put16(2);
    for (const char* n : {"a", "b"}) {
        PutText(list, n);
        list.Put16(3);
        PutText(list, "t");
    }
    list.Get16();
    VRKPacket copy = info;
    const size_t infoLength = copy.GetRemaining();
    for (size_t n = 0; n < infoLength; ++n) {
        VRKPacket cut = Cut(info, n);
        EXPECT_THROW(HandleGuildInfoMessage(cut), VRKPacketException) << n;
        EXPECT_EQ(Guild().GuildName(), "") << n;
        EXPECT_EQ(Guild().MemberList().RowCount(), 0) << n;
    }
    VRKPacket listCopy = list;
    const size_t listLength = listCopy.GetRemaining();
    for (size_t n = 0; n < listLength; ++n) {
        VRKPacket cut = Cut(list, n);
        EXPECT_THROW(HandleGuildListMessage(cut), VRKPacketException) << n;
        EXPECT_FALSE(V3_GuildListDlg::GetInstance().IsVisible()) << n;
    }
    for (size_t n = 0; n < 9; ++n) {
        VRKPacket invitation;
        invitation.Put16(127).Put32(1);
        PutText(invitation, "ann");
        invitation.Get16();
        VRKPacket cut = Cut(invitation, n);
        EXPECT_THROW(HandleGuildInvitationMessage(cut), VRKPacketException) << n;
    }
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(V3_ConfirmDlg::GetInstance().IsVisible());
}

TEST_F(GuildMessagesTest, AHugeCountWithoutItsBytesIsRefused) {
    VRKPacket p;
    p.Put16(259).Put16(0xFFFF);
    PutText(p, "a");
    p.Get16();
    EXPECT_THROW(HandleGuildListMessage(p), VRKPacketException);
    EXPECT_FALSE(V3_GuildListDlg::GetInstance().IsVisible());
}

TEST_F(GuildMessagesTest, LogMessagesClearAddAndShow) {
    auto log = [](uint8_t kind, const char* first = nullptr, const char* second = nullptr) {
        VRKPacket p;
        p.Put16(133).Put8(kind);
        if (first) PutText(p, first);
        if (second) PutText(p, second);
        p.Get16();
        HandleGuildLogMessage(p);
    };
    Guild().AddLog("old", "line");
    log(0);
    EXPECT_EQ(Guild().Logs().List().RowCount(), 0);
    log(1, "a", "b");
    log(7, "c", "d");
    EXPECT_EQ(Guild().Logs().List().RowCount(), 2);
    EXPECT_FALSE(Guild().Logs().IsVisible());
    log(2);
    EXPECT_TRUE(Guild().Logs().IsVisible());
    EXPECT_EQ(GetModalBox(), &Guild().Logs());
    Guild().Logs().Hide();
    VRKPacket cut;
    cut.Put16(133).Put8(1);
    PutText(cut, "only one");
    cut.Get16();
    EXPECT_THROW(HandleGuildLogMessage(cut), VRKPacketException);
    EXPECT_EQ(Guild().Logs().List().RowCount(), 2);
}

TEST_F(GuildMessagesTest, InvitationAndSettingsMessagesReachTheWindow) {
    ASSERT_TRUE(LocalizedTextTable::Instance().LoadFromText(R"({"en": {"616": "%s: join %s?"}})", 0));
    VRKPacket p;
    p.Put16(127).Put32(99);
    PutText(p, "ann");
    PutText(p, "Oaks");
    p.Get16();
    HandleGuildInvitationMessage(p);
    V3_ConfirmDlg& box = V3_ConfirmDlg::GetInstance();
    ASSERT_TRUE(box.IsVisible());
    EXPECT_EQ(box.GetMessage(), "ann: join Oaks?");
    box.Hide();
    EXPECT_EQ(SentIds(), std::vector<uint16_t>{129});

    VRKPacket settings;
    settings.Put16(239);
    settings.Get16();
    HandleGuildSettingsMessage(settings);
    EXPECT_TRUE(Guild().Settings().IsVisible());
    Guild().Settings().Hide();
}

TEST_F(GuildMessagesTest, TheHandlersAreRegistered) {
    static std::vector<uint16_t> ids;
    ids.clear();
    RegisterGuildHandlers([](uint16_t id, void (*)(VRKPacket&)) { ids.push_back(id); });
    EXPECT_EQ(ids, (std::vector<uint16_t>{126, 127, 133, 239, 259}));
}

}  // namespace
