#include <gtest/gtest.h>

#include "core/Bookmarks.h"
#include "tests/core/SettingsFixtures.h"

namespace {

bool Same(const Bookmark& b, uint8_t w, int16_t x, int16_t y, const std::string& label) {
    return b.world == w && b.x == x && b.y == y && b.label == label;
}

TEST(Bookmarks, AddRemoveAndOrder) {
    ScratchFolder dir;
    Bookmarks b(dir.Sub("bookmarks.ini"));
    EXPECT_TRUE(b.Add(1, 100, 200, "Gate"));
    EXPECT_TRUE(b.Add(2, 100, 200, "Same place, other world"));
    EXPECT_TRUE(b.Add(1, -5, 32767, "Edge"));
    EXPECT_FALSE(b.Add(1, 100, 200, "Duplicate"));
    EXPECT_FALSE(b.Remove(3, 0, 0));
    ASSERT_EQ(b.Count(), 3u);
    EXPECT_TRUE(b.Remove(2, 100, 200));
    EXPECT_FALSE(b.Remove(2, 100, 200));
    const auto e = b.Entries();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_TRUE(Same(e[0], 1, 100, 200, "Gate"));
    EXPECT_TRUE(Same(e[1], 1, -5, 32767, "Edge"));
    EXPECT_FALSE(b.Add(4, 1, 1, "two\nlines"));
    EXPECT_EQ(b.Count(), 2u);
}

TEST(Bookmarks, AtMost256) {
    ScratchFolder dir;
    std::string text = "[BOOKMARKS]\nCOUNT = 256\n";
    for (int i = 0; i < 256; ++i) {
        const std::string k = "BOOKMARK_" + std::to_string(i) + "_";
        text += k + "WORLD = 0\n" + k + "X = " + std::to_string(i) + "\n" + k + "Y = 0\n" + k + "LABEL = m\n";
    }
    WriteText(dir.Sub("bookmarks.ini"), text);
    Bookmarks b(dir.Sub("bookmarks.ini"));
    ASSERT_EQ(b.Count(), 256u);
    EXPECT_FALSE(b.Add(0, 999, 0, "one too many"));
    EXPECT_EQ(b.Count(), 256u);
    EXPECT_TRUE(b.Remove(0, 0, 0));
    EXPECT_TRUE(b.Add(0, 999, 0, "room again"));
}

TEST(Bookmarks, PersistAcrossInstances) {
    ScratchFolder dir;
    const std::string path = dir.Sub("bookmarks.ini");
    const std::string labels[] = {"  leading blanks", "semi;colon", "hash#tag", "\"quoted\"", ""};
    {
        Bookmarks b(path);
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(b.Add(static_cast<uint8_t>(i), static_cast<int16_t>(-i), 7, labels[i]));
    }
    {
        Bookmarks b(path);
        const auto e = b.Entries();
        ASSERT_EQ(e.size(), 5u);
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(Same(e[i], static_cast<uint8_t>(i), static_cast<int16_t>(-i), 7, labels[i])) << i;
        b.Remove(0, 0, 7);
    }
    Bookmarks b(path);
    EXPECT_EQ(b.Count(), 4u);
    EXPECT_EQ(b.Entries()[0].label, "semi;colon");
}

TEST(Bookmarks, DamagedFileKeepsWhatIsSound) {
    ScratchFolder dir;
    const std::string path = dir.Sub("bookmarks.ini");
    WriteText(path,
              "[BOOKMARKS]\nCOUNT = 6\n"
              "BOOKMARK_0_WORLD = 1\nBOOKMARK_0_X = 10\nBOOKMARK_0_Y = 20\nBOOKMARK_0_LABEL = ok\n"
              "BOOKMARK_1_WORLD = 300\nBOOKMARK_1_X = 1\nBOOKMARK_1_Y = 1\n"
              "BOOKMARK_2_WORLD = 1\nBOOKMARK_2_X = abc\nBOOKMARK_2_Y = 1\n"
              "BOOKMARK_3_WORLD = 1\nBOOKMARK_3_X = 10\nBOOKMARK_3_Y = 20\nBOOKMARK_3_LABEL = duplicate\n"
              "BOOKMARK_4_WORLD = 2\nBOOKMARK_4_X = 40000\nBOOKMARK_4_Y = 1\n"
              "BOOKMARK_5_WORLD = 3\nBOOKMARK_5_X = -1\nBOOKMARK_5_Y = -32768\n");
    LogCapture log;
    Bookmarks b(path);
    const auto e = b.Entries();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_TRUE(Same(e[0], 1, 10, 20, "ok"));
    EXPECT_TRUE(Same(e[1], 3, -1, -32768, ""));
    EXPECT_TRUE(log.Contains("skipped"));
}

TEST(Bookmarks, HugeCountIsCapped) {
    ScratchFolder dir;
    const std::string path = dir.Sub("bookmarks.ini");
    WriteText(path,
              "[BOOKMARKS]\nCOUNT = 2000000000\nBOOKMARK_300_WORLD = 1\nBOOKMARK_300_X = 1\nBOOKMARK_300_Y = 1\n"
              "BOOKMARK_0_WORLD = 1\nBOOKMARK_0_X = 1\nBOOKMARK_0_Y = 1\n");
    Bookmarks b(path);
    EXPECT_EQ(b.Count(), 1u);
}

TEST(Bookmarks, MissingFileAndUnwritableFolder) {
    ScratchFolder dir;
    Bookmarks b(dir.Sub("no/such/folder/bookmarks.ini"));
    EXPECT_EQ(b.Count(), 0u);
    LogCapture log;
    EXPECT_TRUE(b.Add(1, 1, 1, "kept in memory"));  // the save fails, the entry stays
    EXPECT_EQ(b.Count(), 1u);
    EXPECT_TRUE(log.Contains("Cannot write"));
}

}  // namespace

namespace {

// Labels are typed by the player: quotes, semicolons and hashes are text, not INI syntax.
TEST(Bookmarks, LabelsWithIniCharactersComeBackAsTyped) {
    ScratchFolder dir;
    const std::vector<std::string> labels = {"\"quoted\"",          "a;b",        "#1 spot", "; starts like a comment",
                                             "ends with a quote\"", "  spaced  ", "x = y",   "[section]"};
    {
        Bookmarks b(dir.Sub("bookmarks.ini"));
        for (size_t i = 0; i < labels.size(); ++i) ASSERT_TRUE(b.Add(0, int16_t(i), 7, labels[i])) << labels[i];
    }
    Bookmarks again(dir.Sub("bookmarks.ini"));
    const auto e = again.Entries();
    ASSERT_EQ(e.size(), labels.size());
    for (size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(e[i].label, labels[i]);
}

}  // namespace

namespace {

// The per-frame copy replaces whatever the caller's vector held: no stale or missing entries.
TEST(Bookmarks, CopyEntriesReplacesTheCallersList) {
    ScratchFolder dir;
    Bookmarks b(dir.Sub("bookmarks.ini"));
    ASSERT_TRUE(b.Add(1, 10, 20, "one"));
    ASSERT_TRUE(b.Add(2, 30, 40, ""));
    std::vector<Bookmark> out(5, Bookmark{7, 7, 7, "stale"});
    b.CopyEntries(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(Same(out[0], 1, 10, 20, "one"));
    EXPECT_TRUE(Same(out[1], 2, 30, 40, ""));
    ASSERT_TRUE(b.Remove(1, 10, 20));
    b.CopyEntries(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(Same(out[0], 2, 30, 40, ""));
}

}  // namespace
