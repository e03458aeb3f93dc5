// The user folder of this test program lies in a fresh temporary folder, never in the real home.
#include "tests/TemporaryUserFolder.h"

namespace {
const bool g_tempHome = morvane_test::UseTemporaryUserFolder("/tmp/morvane-world-tests-XXXXXX");
}  // namespace
