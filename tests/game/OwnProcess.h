// A test that needs the process to itself: the windows are the process's, built once by the first
// test that asks for them, and another test of the program may have built or shown them without
// the game's data. Such a test runs its body in a child that runs it alone (a death test's child),
// whatever ran before it in the program.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

// The failed checks of the running test, on standard error: what the child says to its parent.
inline void ReportFailuresOnStandardError() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test) return;
    const ::testing::TestResult* result = test->result();
    for (int i = 0; i < result->total_part_count(); ++i) {
        const ::testing::TestPartResult& part = result->GetTestPartResult(i);
        if (part.failed())
            std::fprintf(stderr, "%s:%d: Failure\n%s\n", part.file_name() ? part.file_name() : "?", part.line_number(),
                         part.message());
    }
}

// Runs `body` in a process of its own; passes when no check failed there, and shows the checks
// that did.
inline void RunInAProcessOfItsOwn(const std::function<void()>& body) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            body();
            ReportFailuresOnStandardError();
            std::fflush(stdout);
            std::fflush(stderr);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "")
        << "a check failed in the test's own process";
}
