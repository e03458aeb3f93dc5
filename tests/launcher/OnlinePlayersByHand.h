// The online-player counts matched the plain way, every record against every server: what the
// matching of ParseOnlinePlayers must agree with (its test and its fuzz target compare the two).
#pragma once
#include <string>
#include <vector>

#include "launcher/SiteRequests.h"

inline void MatchOnlinePlayersByHand(std::vector<ServerEntry>& servers, const std::string& reply) {
    for (const std::string& record : SplitWebFields(reply, '#')) {
        const std::vector<std::string> fields = SplitWebFields(record, '|');
        if (fields.size() < 2 || fields.size() % 2 != 0) continue;
        const std::string key = ToLowerAscii(TrimSpaces(fields[0]));
        for (ServerEntry& server : servers) {
            const std::string name = ToLowerAscii(server.name);
            if (name.rfind(key, 0) == 0 || key.rfind(name, 0) == 0) server.players = ReadDecimal(fields[1]);
        }
    }
}
