// Path rules of the updater: which list paths and keep patterns are safe, how files are classed
// (programs, kept files, server folders), and the wildcard match.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/PatchPaths.h"

namespace {

struct PathCase {
    std::string path;
    bool safe;
};

TEST(PatchPaths, SafeFilePathTable) {
    const std::string dir = "Game Files/";
    const std::vector<PathCase> cases = {
        {"Game Files/v2data00.dda", true},
        {std::string(240, 'a'), true},
        {std::string(241, 'a'), false},
        {dir + std::string(240 - dir.size(), 'x'), true},
        {"", false},
        {"/a", false},
        {"a//b", false},
        {"a/b/", false},
        {"a/./b", false},
        {"a/../b", false},
        {"..", false},
        {"a/b.", false},
        {"a/b ", false},
        {"a/ b", false},
        {"a\\b", false},
        {"C:/x", false},
        {"a/x:stream", false},
        {"a*", false},
        {"a?", false},
        {"a\"b", false},
        {"a<b", false},
        {"a>b", false},
        {"a|b", false},
        {"a\tb", false},
        {std::string("a\x01"
                     "b"),
         false},
        {std::string("a\x7f"
                     "b"),
         false},
        {std::string("caf\xe9/\x80\xff.dat"), true},
        {"Game Files/CON.dda", false},
        {"Game Files/con", false},
        {"Game Files/Lpt1.log.txt", false},
        {"nul/x", false},
        {"Game Files/com10.dat", true},
        {"Game Files/console.txt", true},
        {"Game Files/xcon", true},
        {"a..b/c", true},
        {".hidden", true},
    };
    for (const PathCase& c : cases) EXPECT_EQ(patch::IsSafeFilePath(c.path), c.safe) << "[" << c.path << "]";
    EXPECT_FALSE(patch::IsSafeFilePath(std::string("a\0b", 3))) << "NUL inside";
}

// The sweep's rule for a local file: any name the walk can yield is reachable one folder at a
// time, whatever the list's rules say of it; only empty, "." and ".." components are not.
TEST(PatchPaths, ReachablePathTable) {
    const std::vector<PathCase> cases = {
        {"Game Files/hook:1.dll", true},
        {"aux.asi", true},
        {"notes.", true},
        {" lead/back\\slash.exe", true},
        {std::string(600, 'a') + "/b", true},
        {"", false},
        {"/a", false},
        {"a//b", false},
        {"a/", false},
        {".", false},
        {"a/./b", false},
        {"a/..", false},
        {std::string("a\0b", 3), false},
    };
    for (const PathCase& c : cases) EXPECT_EQ(patch::IsReachablePath(c.path), c.safe) << c.path;
}

TEST(PatchPaths, SafeComponentTable) {
    const std::vector<PathCase> cases = {
        {"", false},    {".", false},       {"..", false},   {"a.", false},  {" a", false},   {"a ", false},
        {"AUX", false}, {"aux.txt", false}, {"com9", false}, {"com0", true}, {"lpt10", true}, {"a b", true},
    };
    for (const PathCase& c : cases) EXPECT_EQ(patch::IsSafePathComponent(c.path), c.safe) << "[" << c.path << "]";
}

TEST(PatchPaths, KeepPatternTable) {
    const std::vector<PathCase> cases = {
        {"*.log", true},
        {"Logs/*", true},
        {std::string("a\x7f"), true},
        {"con/*", true},
        {std::string(200, '*'), true},
        {std::string(201, '*'), false},
        {"", false},
        {"/x", false},
        {"a..b", false},
        {"../x", false},
        {"a\\b", false},
        {"c:*", false},
        {"a\"", false},
        {"a<", false},
        {"a>", false},
        {"a|", false},
        {"a\nb", false},
    };
    for (const PathCase& c : cases) EXPECT_EQ(patch::IsSafePath(c.path), c.safe) << "[" << c.path << "]";
}

TEST(PatchPaths, LowerAndNativeTouchOnlyWhatTheySay) {
    EXPECT_EQ(patch::LowerPath("Game Files/\xC9T\xE9.DAT"), "game files/\xC9t\xE9.dat");
    EXPECT_EQ(patch::ToNativePath("a/b/c"), "a\\b\\c");
}

TEST(PatchPaths, ProgramFiles) {
    for (const char* p : {"Game Files/data.BIN", "readme.js", "tool.Ax", "a/b.exe", "x.TLB", "q.ps1"})
        EXPECT_TRUE(patch::IsProgramFile(p)) << p;
    for (const char* p : {"exe", "a.exe.txt", "a.dda", "a.jsx", "sub.ax/x"}) EXPECT_FALSE(patch::IsProgramFile(p)) << p;
}

struct MatchCase {
    std::string pattern, text;
    bool match;
};

TEST(PatchPaths, WildcardMatchTable) {
    const std::string hard = [] {
        std::string p;
        while (p.size() + 2 <= 198) p += "*a";
        return p + "*b";
    }();
    const std::vector<MatchCase> cases = {
        {"*.QYXNEW", "game.exe.qyxnew", true},
        {"?", "", false},
        {"*", "", true},
        {"", "", true},
        {"", "a", false},
        {"settings/*", "settings/a/b.ini", true},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"*a*b", "xxaxxbxx", false},
        {"*a*b", "xxaxxbxxb", true},
        {"a**b", "ab", true},
        {"*.log", "a.log.txt", false},
        {"*x*", "ABXCD", true},
        {"\xC9*", "\xE9t\xE9", false},  // only ASCII letters fold
        {hard, std::string(240, 'a'), false},
        {hard, std::string(240, 'a') + "b", true},
    };
    for (const MatchCase& c : cases)
        EXPECT_EQ(patch::WildcardMatch(c.pattern.c_str(), c.text.c_str()), c.match) << c.pattern << " ~ " << c.text;
}

TEST(PatchPaths, KeptPatternsWithAndWithoutSlash) {
    const std::vector<std::string> qyxnew = {"*.qyxnew"};
    EXPECT_TRUE(patch::IsKept("a.qyxnew", qyxnew));
    EXPECT_FALSE(patch::IsKept("sub/a.qyxnew", qyxnew)) << "a pattern without '/' keeps top-level files only";
    const std::vector<std::string> settings = {"notes.txt", "settings/*"};
    EXPECT_TRUE(patch::IsKept("Settings/x/y.ini", settings));
    EXPECT_TRUE(patch::IsKept("NOTES.txt", settings));
    EXPECT_FALSE(patch::IsKept("a/notes.txt", settings));
    EXPECT_FALSE(patch::IsKept("x.ini", {}));
}

TEST(PatchPaths, ServerFolders) {
    EXPECT_EQ(patch::ServerFolderOfPath("SERVER FILES/Main/map.dat"), "Main");
    EXPECT_EQ(patch::ServerFolderOfPath("Server Files/readme.txt"), "");
    EXPECT_EQ(patch::ServerFolderOfPath("Server Files//x"), "");
    EXPECT_EQ(patch::ServerFolderOfPath("Game Files/a.dda"), "");
    EXPECT_EQ(patch::ServerFolderOfPath("Server"), "");

    struct Case {
        const char* path;
        const char* chosen;
        bool exists;
        bool belongs;
    };
    const std::vector<Case> cases = {
        {"Game Files/a.dda", "", false, true},          {"Server Files/Other/x", "Main", true, true},
        {"Server Files/Other/x", "Main", false, false}, {"Server Files/Other/x", "", false, false},
        {"Server Files/Other/x", "oTHER", false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(patch::BelongsToServer(c.path, c.chosen, c.exists), c.belongs) << c.path << " / " << c.chosen;
}

}  // namespace
