// Reading and writing the patch list: every refusal with its line number, and the round trip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/PatchList.h"

namespace {

const std::string kSha(64, 'a');
const std::string kHead = "QYXPATCH\t1\nversion\t7\n";

std::string Parse(const std::string& text, patch::List* out = nullptr) {
    patch::List list;
    std::string error;
    const bool ok = patch::ParseList(text, list, error);
    if (out) *out = list;
    return ok ? "ok" : error;
}

TEST(PatchList, ReadsEveryKindOfEntry) {
    const std::string text = "# release notes\r\n\nQYXPATCH\t1  \r\ncreated\t2026-12-01 build 4\nfile\t" + kSha +
                             "\t12\tGame Files/a.dda\r\n" + "delete\told.dll\nkeep\t*.log\nsweep\t1\nversion\t3\n" +
                             "version\t0042\ndelete\told.dll\nkeep\t*.log\nfile\t" + std::string(64, 'b') +
                             "\t0\tServer Files/Main/x y.dat";  // no final LF
    patch::List list;
    ASSERT_EQ(Parse(text, &list), "ok");
    EXPECT_EQ(list.version, 42u) << "a later version line replaces an earlier one";
    EXPECT_EQ(list.created, "2026-12-01 build 4");
    ASSERT_EQ(list.files.size(), 2u);
    EXPECT_EQ(list.files[0], (patch::FileEntry{kSha, 12, "Game Files/a.dda"}));
    EXPECT_EQ(list.files[1].path, "Server Files/Main/x y.dat");
    EXPECT_EQ(list.deletes, (std::vector<std::string>{"old.dll", "old.dll"}));
    EXPECT_EQ(list.keep, (std::vector<std::string>{"*.log", "*.log"}));
    EXPECT_TRUE(list.sweep);
}

TEST(PatchList, RefusalsAndTheirLineNumbers) {
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    const std::string header = "QYXPATCH\t1\n";
    const std::vector<Case> cases = {
        {"empty", "", "incomplete patch list"},
        {"comments only", "# a\n\n   \n", "incomplete patch list"},
        {"header only", header, "incomplete patch list"},
        {"bad version only", header + "version\tx\n", "line 2: bad version"},
        {"newer format", "QYXPATCH\t2\nversion\t1\n", "not a QYX patch list (or a newer format)"},
        {"trailing tab on header", "QYXPATCH\t1\t\nversion\t1\n", "not a QYX patch list (or a newer format)"},
        {"lower-case header", "qyxpatch\t1\nversion\t1\n", "not a QYX patch list (or a newer format)"},
        {"entry before header", "version\t1\nQYXPATCH\t1\n", "not a QYX patch list (or a newer format)"},
        {"comment before header counts", "# c\n" + header + "bogus\n", "line 3: unknown entry"},
        {"space then hash", kHead + " # not a comment\n", "line 3: unknown entry"},
        {"sweep 2", kHead + "sweep\t2\n", "line 3: unknown entry"},
        {"version with trailing tab", kHead + "version\t1\t\n", "line 3: unknown entry"},
        {"capital keyword", kHead + "File\t" + kSha + "\t1\ta\n", "line 3: unknown entry"},
        {"file with three fields", kHead + "file\t" + kSha + "\t1\n", "line 3: unknown entry"},
        {"empty version", kHead + "version\t\n", "line 3: bad version"},
        {"version 12a", kHead + "\nversion\t12a\n", "line 4: bad version"},
        {"twenty digits", kHead + "version\t" + std::string(20, '9') + "\n", "line 3: bad version"},
        {"upper-case sha", kHead + "file\t" + std::string(64, 'A') + "\t1\ta\n", "line 3: bad file entry"},
        {"63-char sha", kHead + "file\t" + std::string(63, 'a') + "\t1\ta\n", "line 3: bad file entry"},
        {"size -1", kHead + "file\t" + kSha + "\t-1\ta\n", "line 3: bad file entry"},
        {"size 1e3", kHead + "file\t" + kSha + "\t1e3\ta\n", "line 3: bad file entry"},
        {"backslash path", kHead + "file\t" + kSha + "\t1\ta\\b\n", "line 3: bad file entry"},
        {"rooted path", kHead + "file\t" + kSha + "\t1\t/a\n", "line 3: bad file entry"},
        {"parent path", kHead + "file\t" + kSha + "\t1\ta/../../b\n", "line 3: bad file entry"},
        {"bad keep", kHead + "keep\ta..b\n", "line 3: bad keep pattern"},
        {"bad delete", kHead + "delete\tC:/x\n", "line 3: bad delete entry"},
        {"listed twice", kHead + "file\t" + kSha + "\t1\tGame Files/A.dda\nfile\t" + kSha + "\t1\tgame files/a.DDA\n",
         "a file is listed twice"},
        {"listed and deleted", kHead + "file\t" + kSha + "\t1\tGame Files/a.dda\ndelete\tGAME FILES/A.DDA\n",
         "a file is both listed and deleted: GAME FILES/A.DDA"},
        {"name of 240 bytes", kHead + "file\t" + kSha + "\t1\t" + std::string(240, 'n') + "\n",
         "line 3: a file name of 240 bytes or more cannot be installed: " + std::string(240, 'n')},
        {"path of 241 bytes", kHead + "file\t" + kSha + "\t1\tGame Files/" + std::string(230, 'p') + "\n",
         "line 3: a file path of more than 240 bytes cannot be installed: Game Files/" + std::string(230, 'p')},
    };
    for (const Case& c : cases) EXPECT_EQ(Parse(c.text), c.error) << c.name;
}

// A file is installed through a temporary beside it, whose name is 16 bytes longer: a name that
// leaves it no room under the system's 255-byte limit is refused when the list is read.
TEST(PatchList, FileNamesLeaveRoomForTheTemporary) {
    const std::string longest(239, 'n');
    patch::List list;
    ASSERT_EQ(Parse(kHead + "file\t" + kSha + "\t1\t" + longest + "\nfile\t" + kSha + "\t1\tsub/" +
                        std::string(236, 'm') + "\ndelete\t" + std::string(240, 'd') + "\n",
                    &list),
              "ok")
        << "239 bytes fit, and a deletion needs no temporary";
    EXPECT_EQ(list.files.size(), 2u);
    EXPECT_EQ(Parse(kHead + "file\t" + kSha + "\t1\ta.dda\n\nfile\t" + kSha + "\t1\tN" + longest + "\n"),
              "line 5: a file name of 240 bytes or more cannot be installed: N" + longest);
}

TEST(PatchList, StopsAtTheFirstBadLine) {
    patch::List list;
    EXPECT_EQ(Parse(kHead + "file\t" + kSha + "\t1\ta\nbogus\nfile\t" + kSha + "\t1\tb\n", &list),
              "line 4: unknown entry");
    ASSERT_EQ(list.files.size(), 1u) << "what came before the failing line stays";
}

TEST(PatchList, WritesTheCanonicalTextAndReadsItBack) {
    patch::List list;
    list.version = 9999999999999999999ull;
    list.created = "today";
    list.files = {{kSha, 0, "Game Files/a.dda"}, {std::string(64, '0'), 18446744073709551ull, "b"}};
    list.deletes = {"x.dll", "x.dll"};
    list.sweep = true;
    list.keep = {"*.log", "Logs/*"};
    const std::string text = patch::WriteList(list);
    EXPECT_EQ(text, "QYXPATCH\t1\nversion\t9999999999999999999\ncreated\ttoday\nfile\t" + kSha +
                        "\t0\tGame Files/a.dda\nfile\t" + std::string(64, '0') +
                        "\t18446744073709551\tb\ndelete\tx.dll\ndelete\tx.dll\nsweep\t1\nkeep\t*.log\nkeep\tLogs/*\n");
    patch::List back;
    ASSERT_EQ(Parse(text, &back), "ok");
    EXPECT_EQ(back, list);

    // A list read from a hand-written text comes out grouped, without comments, sweep 0 or blanks.
    patch::List read;
    ASSERT_EQ(Parse("QYXPATCH\t1\n# c\nkeep\tk\nsweep\t0\ndelete\td\nversion\t1\n\nfile\t" + kSha + "\t5\tf\n", &read),
              "ok");
    EXPECT_EQ(patch::WriteList(read), "QYXPATCH\t1\nversion\t1\nfile\t" + kSha + "\t5\tf\ndelete\td\nkeep\tk\n");
    patch::List empty;
    EXPECT_EQ(patch::WriteList(empty), "QYXPATCH\t1\nversion\t0\n");
}

TEST(PatchList, TextHelpers) {
    EXPECT_EQ(patch::TrimLineEnd("a\t \r \r"), "a\t");
    EXPECT_EQ(patch::SplitTabs("").size(), 1u);
    EXPECT_EQ(patch::SplitTabs("a\t\tb\t"), (std::vector<std::string_view>{"a", "", "b", ""}));
    EXPECT_TRUE(patch::IsSha256Hex(std::string(32, '0') + std::string(32, 'f')));
    EXPECT_FALSE(patch::IsSha256Hex(std::string(63, '0') + "g"));

    uint64_t n = 77;
    EXPECT_TRUE(patch::ParseUInt64(std::string(19, '9'), n));
    EXPECT_EQ(n, 9999999999999999999ull);
    EXPECT_FALSE(patch::ParseUInt64("12a4", n));
    EXPECT_EQ(n, 12u) << "holds the digits before the first non-digit";
    n = 77;
    EXPECT_FALSE(patch::ParseUInt64("", n));
    EXPECT_FALSE(patch::ParseUInt64(std::string(20, '1'), n));
    EXPECT_EQ(n, 77u) << "a wrong length leaves the number alone";
}

}  // namespace
