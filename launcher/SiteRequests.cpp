#include "launcher/SiteRequests.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <mutex>
#include <string_view>

#include "core/UserSealing.h"
#include "launcher/BuildValues.h"
#include "launcher/WebClient.h"

namespace {

std::mutex g_siteOverridesMutex;
SiteOverrides g_siteOverrides;

SiteOverrides SiteRequestOverrides() {
    std::lock_guard<std::mutex> lock(g_siteOverridesMutex);
    return g_siteOverrides;
}

std::string WebKey() {
    std::string key = SiteRequestOverrides().webKey;
    if (key.empty()) key = MORVANE_WEB_KEY;
    key.resize(kWebKeySize, '\0');
    return key;
}

}  // namespace

void SetSiteOverridesForTesting(SiteOverrides overrides) {
    std::lock_guard<std::mutex> lock(g_siteOverridesMutex);
    g_siteOverrides = std::move(overrides);
}

std::string GetSiteBaseUrl() {
    std::string base = SiteRequestOverrides().siteBase;
    return base.empty() ? std::string(MORVANE_SITE_BASE_URL) : base;
}

bool SiteGetString(const std::string& url, std::string& text, int timeoutMs) {
    const SiteOverrides overrides = SiteRequestOverrides();
    if (overrides.getString) {
        text.clear();
        const bool ok = overrides.getString(url, text, timeoutMs);
        if (!ok) text.clear();
        return ok;
    }
    const int deadlineMs = overrides.requestDeadlineMs > 0 ? overrides.requestDeadlineMs : kSiteRequestDeadlineMs;
    return HttpGetString(url, text, timeoutMs, deadlineMs);
}

std::vector<std::string> SplitWebFields(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::string current;
    for (char c : text) {
        if (c == separator) {
            if (!current.empty()) pieces.push_back(std::move(current));
            current.clear();
        } else if (c != '\r' && c != '\n') {
            current.push_back(c);
        }
    }
    if (!current.empty()) pieces.push_back(std::move(current));
    return pieces;
}

std::string TrimSpaces(const std::string& text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t begin = 0, end = text.size();
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::string ToLowerAscii(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

int32_t ReadDecimal(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<int64_t>(INT32_MAX) + 1) value = static_cast<int64_t>(INT32_MAX) + 1;
    }
    if (negative) value = -value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

std::vector<ServerEntry> ParseServerList(const std::string& reply) {
    std::vector<ServerEntry> servers;
    for (const std::string& record : SplitWebFields(reply, '#')) {
        const std::vector<std::string> fields = SplitWebFields(record, '|');
        if (fields.size() < 2) continue;
        ServerEntry entry;
        entry.name = TrimSpaces(fields[0]);
        entry.host = TrimSpaces(fields[1]);
        if (fields.size() >= 3) {
            const int32_t port = ReadDecimal(fields[2]);
            if (port >= 1 && port <= 65535) entry.port = port;
        }
        if (fields.size() >= 4) {
            const std::string flag = ToLowerAscii(TrimSpaces(fields[3]));
            entry.isTest = flag == "true" || flag == "test";
        }
        if (!entry.name.empty() && !entry.host.empty()) servers.push_back(std::move(entry));
    }
    return servers;
}

namespace {

// Marks ranges of the sorted server names with the latest record that matched them: a segment tree
// over the names whose nodes hold the latest record of a range they cover; a name's latest record
// is the greatest along its leaf's way to the root. Records only grow, so a later mark wins.
class OnlineRangeMarks {
public:
    explicit OnlineRangeMarks(size_t size) : size_(size), marks_(2 * size, -1) {}
    void Mark(size_t lo, size_t hi, int64_t record) {
        for (lo += size_, hi += size_; lo < hi; lo >>= 1, hi >>= 1) {
            if (lo & 1) marks_[lo++] = record;
            if (hi & 1) marks_[--hi] = record;
        }
    }
    int64_t Latest(size_t index) const {
        int64_t latest = -1;
        for (size_t at = index + size_; at > 0; at >>= 1) latest = std::max(latest, marks_[at]);
        return latest;
    }

private:
    size_t size_;
    std::vector<int64_t> marks_;
};

}  // namespace

// Each key is walked once through the sorted, distinct lower-cased server names, one byte at a
// time: at depth d the names that share the key's first d bytes form one run of the sorted list,
// the shortest first. A name of length d at the head of the run is a prefix of the key; the run
// left when the key ends holds the names that begin with it. So a reply costs its own length times
// the logarithm of the number of names, never the number of records times the number of servers.
void ParseOnlinePlayers(std::vector<ServerEntry>& servers, const std::string& reply) {
    std::vector<std::string> lower;
    lower.reserve(servers.size());
    for (const ServerEntry& server : servers) lower.push_back(ToLowerAscii(server.name));
    std::vector<std::string_view> names(lower.begin(), lower.end());
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    if (names.empty()) return;

    std::vector<int32_t> counts;                      // the count of each record that was read
    std::vector<int64_t> prefixOf(names.size(), -1);  // latest record whose key begins with the name
    OnlineRangeMarks beginWith(names.size());         // latest record that the name begins with
    for (const std::string& record : SplitWebFields(reply, '#')) {
        const std::vector<std::string> fields = SplitWebFields(record, '|');
        if (fields.size() < 2 || fields.size() % 2 != 0) continue;
        const std::string key = ToLowerAscii(TrimSpaces(fields[0]));
        const int64_t index = static_cast<int64_t>(counts.size());
        counts.push_back(ReadDecimal(fields[1]));
        size_t lo = 0, hi = names.size();
        for (size_t depth = 0; lo < hi; ++depth) {
            const bool headEnds = names[lo].size() == depth;
            if (headEnds) prefixOf[lo] = index;
            if (depth == key.size()) {
                beginWith.Mark(lo, hi, index);
                break;
            }
            const unsigned char wanted = static_cast<unsigned char>(key[depth]);
            const auto byteAt = [&](std::string_view name) { return static_cast<unsigned char>(name[depth]); };
            const auto from = names.begin() + static_cast<std::ptrdiff_t>(lo + (headEnds ? 1 : 0));
            const auto to = names.begin() + static_cast<std::ptrdiff_t>(hi);
            const auto first = std::partition_point(from, to, [&](std::string_view n) { return byteAt(n) < wanted; });
            const auto last = std::partition_point(first, to, [&](std::string_view n) { return byteAt(n) == wanted; });
            lo = static_cast<size_t>(first - names.begin());
            hi = static_cast<size_t>(last - names.begin());
        }
    }
    for (size_t i = 0; i < servers.size(); ++i) {
        const size_t at = static_cast<size_t>(std::lower_bound(names.begin(), names.end(), std::string_view(lower[i])) -
                                              names.begin());
        const int64_t latest = std::max(prefixOf[at], beginWith.Latest(at));
        if (latest >= 0) servers[i].players = counts[static_cast<size_t>(latest)];
    }
}

std::vector<NewsEntry> ParseChangelog(const std::string& reply) {
    std::vector<NewsEntry> news;
    for (const std::string& record : SplitWebFields(reply, '#')) {
        const std::vector<std::string> fields = SplitWebFields(record, '|');
        if (fields.empty()) continue;
        NewsEntry entry;
        if (fields.size() >= 3) {
            entry.date = TrimSpaces(fields[0]);
            entry.link = TrimSpaces(fields[1]);
            entry.text = TrimSpaces(fields[2]);
            if (entry.text.rfind("http", 0) == 0 && entry.link.rfind("http", 0) != 0) std::swap(entry.text, entry.link);
        } else {
            entry.text = TrimSpaces(fields.back());
        }
        if (!entry.text.empty()) news.push_back(std::move(entry));
    }
    return news;
}

std::string XorWithWebKey(const std::string& bytes) {
    const std::string key = WebKey();
    std::string out = bytes;
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(out[i] ^ key[i % kWebKeySize]);
    return out;
}

std::string PercentEncode(const std::string& text) {
    return PercentEncodeBytes(text, [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.' || c == '~';
    });
}

std::string ToolsRequest(const std::vector<std::string>& fields) {
    std::string joined;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) joined.push_back('|');
        joined += fields[i];
    }
    return GetSiteBaseUrl() + "tools.php?data=" + PercentEncode(Base64Encode(XorWithWebKey(joined)));
}

std::string DecodeToolsReply(const std::string& raw) {
    size_t end = raw.size();
    while (end > 0 && (raw[end - 1] == '\n' || raw[end - 1] == '\r' || raw[end - 1] == ' ')) --end;
    return XorWithWebKey(raw.substr(0, end));
}

std::vector<std::string> MacAddressesFromInterfaces(const ifaddrs* list) {
    std::vector<std::string> out;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET) continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
        if (link->sll_halen != 6) continue;
        const unsigned char* m = link->sll_addr;
        if (std::all_of(m, m + 6, [](unsigned char b) { return b == 0; })) continue;
        char text[18];
        std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", m[0], m[1], m[2], m[3], m[4], m[5]);
        if (std::find(out.begin(), out.end(), text) == out.end()) out.emplace_back(text);
    }
    return out;
}

std::vector<std::string> GetMacAddresses() {
    if (const SiteOverrides overrides = SiteRequestOverrides(); overrides.macAddresses) return overrides.macAddresses();
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return {};
    std::vector<std::string> out = MacAddressesFromInterfaces(list);
    ::freeifaddrs(list);
    return out;
}

bool AreTestServersAllowed() {
    const std::vector<std::string> addresses = GetMacAddresses();
    if (addresses.empty()) return false;
    std::vector<std::string> fields{"get_test_servers_mac"};
    fields.insert(fields.end(), addresses.begin(), addresses.end());
    std::string reply;
    if (!SiteGetString(ToolsRequest(fields), reply, kSiteShortTimeoutMs)) return false;
    const std::vector<std::string> records = SplitWebFields(DecodeToolsReply(reply), '#');
    const std::string answer = records.empty() ? std::string() : ToLowerAscii(TrimSpaces(records[0]));
    const bool allowed = answer == "true";
    WebLog(std::string("test servers: ") + (allowed ? "allowed" : "not allowed") + " for this PC");
    return allowed;
}
