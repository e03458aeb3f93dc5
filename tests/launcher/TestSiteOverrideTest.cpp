// MORVANE_TEST_SITE_URL may point the launcher at a game site on this machine only, and only in a
// test build (CMake option MORVANE_TEST_SITE): the address is read as a URL, and anything whose
// host is not this machine, or that carries user information (where a text check would see
// "127.0.0.1" while the request goes elsewhere), is refused. Any other build ignores the variable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/wiring/Wiring.h"
#include "launcher/SiteRequests.h"

namespace {

TEST(TestSiteOverride, OnlyAnAddressOnThisMachineReplacesTheSite) {
    struct Case {
        const char* url;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"http://127.0.0.1:8080/launcher/", true},
        {"https://localhost:443/", true},
        {"http://[::1]:9000/site/", true},
        {"https://127.0.0.1:1@other.host/", false},
        {"http://127.0.0.1:1@other.host:80/", false},
        {"http://user:pass@127.0.0.1:8080/", false},
        {"http://localhost:80@evil.example/", false},
        {"http://127.0.0.1.other.host:80/", false},
        {"http://localhost.other.host:80/", false},
        {"http://10.0.0.1:80/", false},
        {"ftp://127.0.0.1:21/", false},
        {"http://127.0.0.1:8080/launcher", false},  // must end in '/'
        {"http://127.0.0.1:8080/a?b=/", false},     // no query
        {"http://127.0.0.1:8080/a#/", false},       // no fragment
        {"http://127.0.0.1:8080/\tx/", false},
        {"127.0.0.1:8080/", false},
        {"http://127.0.0.2:8080/", false},  // the three names only
        {"", false},
    };
    const std::string builtIn = (SetSiteOverridesForTesting({}), GetSiteBaseUrl());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        SetSiteOverridesForTesting({});
        ::setenv("MORVANE_TEST_SITE_URL", c.url, 1);
        startup::WireTestSite();
        EXPECT_EQ(GetSiteBaseUrl(), c.accepted && startup::IsTestSiteBuilt() ? std::string(c.url) : builtIn);
    }
    ::unsetenv("MORVANE_TEST_SITE_URL");
    SetSiteOverridesForTesting({});
}

}  // namespace
