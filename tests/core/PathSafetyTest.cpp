#include <gtest/gtest.h>

#include <filesystem>

#include "core/PathSafety.h"
#include "tests/core/SettingsFixtures.h"

namespace {

TEST(PathSafety, ComponentTable) {
    struct Case {
        std::string name;
        bool safe;
    } cases[] = {
        {"Aldo", true},       {"test_aurora", true}, {"[t] Aurora", true}, {"caf\xE9", true},
        {"a.b", true},        {".hidden", true},     {"", false},          {".", false},
        {"..", false},        {"../x", false},       {"x/..", false},      {"a/b", false},
        {"a\\b", false},      {"..\\x", false},      {"a..b", false},      {std::string("a\0b", 3), false},
        {"tab\there", false}, {"new\nline", false},  {"del\x7F", false},   {"/abs", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSafePathComponent(c.name), c.safe) << '"' << c.name << '"';
}

TEST(PathSafety, ResolvedPathMustStayUnderRoot) {
    ScratchFolder dir;
    const std::string root = dir.Sub("root");
    std::filesystem::create_directories(root + "/inside");
    std::filesystem::create_directories(dir.Sub("outside"));
    std::filesystem::create_directory_symlink(dir.Sub("outside"), root + "/escape");

    EXPECT_TRUE(IsPathUnder(root, root));
    EXPECT_TRUE(IsPathUnder(root, root + "/inside"));
    EXPECT_TRUE(IsPathUnder(root + "/", root + "/inside/new-file"));
    EXPECT_FALSE(IsPathUnder(root, root + "/../outside"));
    EXPECT_FALSE(IsPathUnder(root, root + "/escape/file"));
    EXPECT_FALSE(IsPathUnder(root, dir.Sub("root-sibling")));
    EXPECT_FALSE(IsPathUnder("", root));

    EXPECT_EQ(JoinSafe(root, "Aldo"), root + "/Aldo");
    EXPECT_EQ(JoinSafe(root, "../x"), "");
    EXPECT_EQ(JoinSafe(root, "escape"), "");  // a link that leaves the root
}

}  // namespace
