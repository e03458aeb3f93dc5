// The game site's reply readers against arbitrary bytes: the server list, the player counts, the
// news and the query service's reply never crash, and what they give keeps its promises. The
// player counts of a small list are those of the plain rule (every record against every server, a
// later match winning).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/UserSealing.h"
#include "launcher/SiteRequests.h"
#include "tests/launcher/OnlinePlayersByHand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    std::vector<ServerEntry> servers = ParseServerList(reply);
    for (const ServerEntry& s : servers) {
        if (s.name.empty() || s.host.empty() || s.port < 1 || s.port > 65535 || s.players != -1) std::abort();
        if (s.name != TrimSpaces(s.name) || s.host.find_first_of("|#\r\n") != std::string::npos) std::abort();
    }
    const size_t count = servers.size();
    std::vector<ServerEntry> expected = servers;
    if (count <= 64) MatchOnlinePlayersByHand(expected, reply);
    ParseOnlinePlayers(servers, reply);
    if (servers.size() != count) std::abort();
    if (count <= 64 && servers != expected) std::abort();
    for (const NewsEntry& n : ParseChangelog(reply))
        if (n.text.empty() || n.text != TrimSpaces(n.text)) std::abort();
    const std::string decoded = DecodeToolsReply(reply);
    if (decoded.size() > reply.size()) std::abort();
    if (XorWithWebKey(decoded) != reply.substr(0, decoded.size())) std::abort();
    const std::string encoded = PercentEncode(Base64Encode(reply));
    if (encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789%") !=
        std::string::npos)
        std::abort();
    return 0;
}
