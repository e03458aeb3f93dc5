// The login page's site data: one detached thread per opening of the page (or retry) downloads
// the server list, the players online and the news, and publishes them once into a record that
// the page reads under the record's mutex. The page never waits for the thread.
#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "launcher/SiteRequests.h"

namespace pregame {

struct WebState {
    std::mutex mutex;
    bool done = false;       // the fetch has ended; the lists below are final
    bool listEmpty = false;  // set with done: no server to show
    std::vector<ServerEntry> servers;
    std::vector<NewsEntry> news;
};

// A new record in the fetching state, with its fetch thread started (detached). When no thread
// can be started the record comes back done, with empty lists.
std::shared_ptr<WebState> StartSiteFetch();
// The fetch thread's body: three site requests (and the test-server question when the list has a
// test server), then one publish with `done` written last.
void FetchSiteData(std::shared_ptr<WebState> state);

// Test seam: replaces the thread start (answers false when it "cannot start"). Restore with {}.
void SetSiteFetchThreadStarterForTesting(bool (*starter)(std::shared_ptr<WebState> state));

}  // namespace pregame
