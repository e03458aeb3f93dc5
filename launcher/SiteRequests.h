// The game site's requests: the server list, the players online, the news, and the scrambled
// "tools.php?data=" query that asks whether this PC may see the test servers.
//
// Replies are split into records on '#' and records into fields on '|'; empty pieces vanish and
// CR/LF bytes are dropped wherever they stand. No parser fails: bad records are skipped.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ifaddrs;

struct ServerEntry {
    std::string name;
    std::string host;
    int32_t port = 11677;
    bool isTest = false;
    int32_t players = -1;  // -1: the site gave no count

    bool operator==(const ServerEntry&) const = default;
};

struct NewsEntry {
    std::string date;
    std::string text;
    std::string link;

    bool operator==(const NewsEntry&) const = default;
};

inline constexpr size_t kWebKeySize = 11;
inline constexpr int kSiteServerListTimeoutMs = 6000;
inline constexpr int kSiteShortTimeoutMs = 4000;
// The longest one site request may take as a whole: the site's texts are small, and the login page
// shows "loading" until they are in, so a site that trickles them cannot hold the page for long.
inline constexpr int kSiteRequestDeadlineMs = 15000;

std::vector<std::string> SplitWebFields(const std::string& text, char separator);
std::string TrimSpaces(const std::string& text);
std::string ToLowerAscii(const std::string& text);
// The standard atol reading (leading white space, a sign, digits up to the first other byte),
// saturated to the 32-bit range.
int32_t ReadDecimal(const std::string& text);

std::vector<ServerEntry> ParseServerList(const std::string& reply);
void ParseOnlinePlayers(std::vector<ServerEntry>& servers, const std::string& reply);
std::vector<NewsEntry> ParseChangelog(const std::string& reply);

std::string XorWithWebKey(const std::string& bytes);
std::string PercentEncode(const std::string& text);
// The site base, "tools.php?data=" and the joined, scrambled, encoded fields.
std::string ToolsRequest(const std::vector<std::string>& fields);
std::string DecodeToolsReply(const std::string& raw);

// The 6-byte hardware addresses of the network adapters as "XX-XX-XX-XX-XX-XX", in the system's
// order, each once; all-zero addresses (loopback) are left out.
std::vector<std::string> GetMacAddresses();
// The same over an interface list as getifaddrs gives it.
std::vector<std::string> MacAddressesFromInterfaces(const ifaddrs* list);
// Asks the site whether this PC may see the test servers; every failure answers no.
bool AreTestServersAllowed();

// The site's base address (ends with "launcher/").
std::string GetSiteBaseUrl();

// Test seams: the site base, the web key, the text download and the adapter list. Empty members
// keep the built-in behaviour. Set while no request runs; restore with {}.
struct SiteOverrides {
    std::string siteBase;
    std::string webKey;
    std::function<bool(const std::string& url, std::string& text, int timeoutMs)> getString;
    std::function<std::vector<std::string>()> macAddresses;
    int requestDeadlineMs = 0;  // 0: kSiteRequestDeadlineMs
};
void SetSiteOverridesForTesting(SiteOverrides overrides);
// The text download that the site requests use (HttpGetString unless a test replaced it).
bool SiteGetString(const std::string& url, std::string& text, int timeoutMs);
