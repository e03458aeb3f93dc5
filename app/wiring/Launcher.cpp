// The updater's and the web client's log lines go to the trace log; test runs may point the
// launcher at a game site on this machine, and trust a certificate authority made for them.
#include "app/wiring/Wiring.h"

#include <cstdlib>
#include <string>

#include "launcher/SiteRequests.h"
#include "launcher/Updater.h"
#include "launcher/WebClient.h"
#include "platform/TraceLog.h"

namespace startup {

namespace {
void ToTrace(const char* text) { qyx::platform::TraceLog("%s", text); }
}  // namespace

void WireUpdaterLogs() {
    SetWebLogSink(&ToTrace);
    SetUpdateLogSink(&ToTrace);
}

#ifndef MORVANE_TEST_SITE
#define MORVANE_TEST_SITE 0
#endif

bool IsTestSiteBuilt() { return MORVANE_TEST_SITE != 0; }

void WireTestSite() {
    const char* value = std::getenv("MORVANE_TEST_SITE_URL");
    if (!value || !*value) return;
    // Only a test build takes the site from the environment: another local user could serve a
    // loopback port first and so receive the login's account and password.
    if (!IsTestSiteBuilt()) {
        qyx::platform::TraceLog("MORVANE_TEST_SITE_URL ignored: this build has no test site");
        return;
    }
    const std::string url = value;
    // Only a site on this machine: the address is read as a URL, so that user information
    // ("https://127.0.0.1:1@other.host/") cannot send the login anywhere else.
    std::string reason;
    if (!IsTestSiteAddress(url, reason)) {
        qyx::platform::TraceLog("MORVANE_TEST_SITE_URL refused: %s", reason.c_str());
        return;
    }
    SiteOverrides overrides;
    overrides.siteBase = url;
    SetSiteOverridesForTesting(overrides);
    qyx::platform::TraceLog("built-in launcher: game site %s (MORVANE_TEST_SITE_URL)", url.c_str());
}

void WireTestCertificates() {
    const char* value = std::getenv("MORVANE_TEST_CA_FILE");
    if (!value || !*value) return;
    // Only a test build trusts an authority named by the environment: in any other program it would
    // let whoever sets the variable stand in for the game site and the patch server.
    if (!IsTestSiteBuilt()) {
        qyx::platform::TraceLog("MORVANE_TEST_CA_FILE ignored: this build has no test site");
        return;
    }
    SetTrustedCaFile(value);
    qyx::platform::TraceLog("web client: trusting only the authority of %s (MORVANE_TEST_CA_FILE)", value);
}

}  // namespace startup
