// Tests that need something of the machine (a font file, Xvfb, libX11): run by hand on a machine
// without it they skip; under scripts/test, which installs every prerequisite and sets
// MORVANE_REQUIRE_TEST_PREREQUISITES=1, a missing one fails the test instead of passing silently.
//
//   MORVANE_REQUIRE_PREREQUISITE(std::filesystem::exists(kDejaVu), "fonts-dejavu-core is not installed");
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace morvane_test {
inline bool PrerequisitesRequired() {
    const char* v = std::getenv("MORVANE_REQUIRE_TEST_PREREQUISITES");
    return v && *v && std::strcmp(v, "0") != 0;
}
}  // namespace morvane_test

// Returns from the calling test function (or SetUp) when `available` is false: a failure when
// prerequisites are required, else a skip.
#define MORVANE_REQUIRE_PREREQUISITE(available, what)                                                              \
    do {                                                                                                           \
        if (!(available)) {                                                                                        \
            if (::morvane_test::PrerequisitesRequired()) {                                                         \
                FAIL() << "missing test prerequisite: " << what << " (MORVANE_REQUIRE_TEST_PREREQUISITES is set)"; \
            } else {                                                                                               \
                GTEST_SKIP() << what;                                                                              \
            }                                                                                                      \
        }                                                                                                          \
    } while (0)
