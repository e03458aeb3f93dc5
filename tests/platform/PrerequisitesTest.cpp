// The shared check of test prerequisites: a skip by hand, a failure under scripts/test.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "tests/Prerequisites.h"

namespace {

void NeedsWhatIsMissing() { MORVANE_REQUIRE_PREREQUISITE(false, "the frobnicator is not installed"); }
void NeedsWhatIsThere() { MORVANE_REQUIRE_PREREQUISITE(true, "never said"); }

TEST(TestPrerequisites, AMissingOneSkipsByHandAndFailsWhenRequired) {
    const char* saved = std::getenv("MORVANE_REQUIRE_TEST_PREREQUISITES");
    const std::string before = saved ? saved : "";
    struct Case {
        const char* value;  // null: unset
        bool fails;
    };
    for (const Case& c : {Case{nullptr, false}, Case{"0", false}, Case{"", false}, Case{"1", true}}) {
        if (c.value)
            ::setenv("MORVANE_REQUIRE_TEST_PREREQUISITES", c.value, 1);
        else
            ::unsetenv("MORVANE_REQUIRE_TEST_PREREQUISITES");
        ::testing::TestPartResultArray results;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            NeedsWhatIsMissing();
            NeedsWhatIsThere();
        }
        const std::string label = c.value ? c.value : "unset";
        ASSERT_EQ(results.size(), 1) << label;
        const ::testing::TestPartResult& r = results.GetTestPartResult(0);
        EXPECT_EQ(r.type(), c.fails ? ::testing::TestPartResult::kFatalFailure : ::testing::TestPartResult::kSkip)
            << label;
        EXPECT_NE(std::string(r.message()).find("the frobnicator is not installed"), std::string::npos) << label;
    }
    if (saved)
        ::setenv("MORVANE_REQUIRE_TEST_PREREQUISITES", before.c_str(), 1);
    else
        ::unsetenv("MORVANE_REQUIRE_TEST_PREREQUISITES");
}

}  // namespace
