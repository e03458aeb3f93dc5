// The user folder of this test program lies in a fresh temporary folder, never in the real home:
// set before the first test reads the settings.
#include <cstdlib>

namespace {
const bool g_tempHome = [] {
    char folder[] = "/tmp/morvane-catalogue-tests-XXXXXX";
    if (::mkdtemp(folder)) ::setenv("XDG_DATA_HOME", folder, 1);
    return true;
}();
}  // namespace
