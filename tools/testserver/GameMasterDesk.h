// The test server's side of the game-master panel: after the world entry it makes the character a
// game master (message 97, kind 1), and it answers the panel's requests with lists of its own:
// the players' requests (187; 188 closes one), the players' positions (190), the server options
// (191; the switch lines of speech 27 turn them on and off), the six name lists (192..197, the
// longer ones in several parts) and the events (233; "#setglobalflag N to V" sets one). Requests
// whose bytes are not exactly their fields get no answer. Saying "gm" in the world (or "gm flags",
// "gm skins", "gm items", "gm monsters", "gm spells", "gm npcs", "gm options", "gm events",
// "gm requests") brings the list of that tab unasked, which opens the panel on its page.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Network/VRKPacket.h"

namespace gmdesk {
constexpr uint16_t kGameMasterFlag = 97;
// Names sent in one part at most.
constexpr uint32_t kNamesPerPart = 20;
}  // namespace gmdesk

class GameMasterDesk {
public:
    GameMasterDesk();

    // What the server sends once the character is in the world.
    std::vector<VRKPacket> Enter() const;
    // The replies to one of the panel's requests, or nothing when the request is not one of them.
    std::optional<std::vector<VRKPacket>> Handle(const VRKPacket& request);
    // What a message from the client brings besides its own answer: for a "gm ..." line of speech,
    // the list of that tab; nothing for anything else.
    std::vector<VRKPacket> Heard(const VRKPacket& message);

    struct Option {
        std::string name;
        bool on;
    };
    struct Event {
        std::string name;
        int32_t flag, reset, state;
    };
    struct Request {
        int32_t id;
        std::string first, second, message;
    };
    const std::vector<Option>& Options() const { return options_; }
    const std::vector<Event>& Events() const { return events_; }
    const std::vector<Request>& Requests() const { return requests_; }
    // The names of a list request (192..197).
    static std::vector<std::pair<uint16_t, std::string>> NamesFor(uint16_t request);

private:
    std::vector<VRKPacket> NameReply(uint16_t id) const;
    bool Speech(const std::string& text);

    std::vector<Option> options_;
    std::vector<Event> events_;
    std::vector<Request> requests_;
};
