#include "launcher/SiteFetch.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

#include "platform/ThreadName.h"

namespace pregame {

namespace {

std::atomic<bool (*)(std::shared_ptr<WebState>)> g_threadStarter{nullptr};

bool StartDetachedThread(std::shared_ptr<WebState> state) {
    try {
        std::thread([state = std::move(state)]() mutable {
            qyx::platform::NameThisThread("site-fetch");
            FetchSiteData(std::move(state));
        }).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void Publish(WebState& state, std::vector<ServerEntry> servers, std::vector<NewsEntry> news) {
    std::lock_guard<std::mutex> lock(state.mutex);
    state.servers = std::move(servers);
    state.news = std::move(news);
    state.listEmpty = state.servers.empty();
    state.done = true;
}

}  // namespace

void SetSiteFetchThreadStarterForTesting(bool (*starter)(std::shared_ptr<WebState> state)) {
    g_threadStarter.store(starter);
}

std::shared_ptr<WebState> StartSiteFetch() {
    auto state = std::make_shared<WebState>();
    auto* starter = g_threadStarter.load();
    const bool started = starter ? starter(state) : StartDetachedThread(state);
    if (!started) Publish(*state, {}, {});
    return state;
}

void FetchSiteData(std::shared_ptr<WebState> state) {
    const std::string base = GetSiteBaseUrl();
    std::vector<ServerEntry> servers;
    std::vector<NewsEntry> news;
    std::string body;
    if (SiteGetString(base + "server-list.php", body, kSiteServerListTimeoutMs)) {
        servers = ParseServerList(body);
        if (SiteGetString(base + "online-player.php", body, kSiteShortTimeoutMs)) ParseOnlinePlayers(servers, body);
    }
    if (SiteGetString(base + "changelog.php", body, kSiteShortTimeoutMs)) news = ParseChangelog(body);
    const bool anyTest = std::any_of(servers.begin(), servers.end(), [](const ServerEntry& s) { return s.isTest; });
    if (anyTest && !AreTestServersAllowed())
        servers.erase(std::remove_if(servers.begin(), servers.end(), [](const ServerEntry& s) { return s.isTest; }),
                      servers.end());
    Publish(*state, std::move(servers), std::move(news));
}

}  // namespace pregame
