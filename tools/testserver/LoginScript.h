// The scripted side of the local test server: given one client message, the replies to send.
// It answers the login handshake (greeting 18, message of the day 66, login 14, version 99), the
// character screens (list 26 with appearances 153, name check 90, creation 25, re-roll 31,
// deletion 15), the enter-game request 13 with the world that follows it (the first world update
// 16, enter world 46, the area links 189, a teleport 57, a chat line 27 and the equipment 19), the view request 60
// after a placement (answered with the world update 16) and the client's acknowledgement of that
// update (46, answered with enter world 46), the steps of the character (211 to 218 and 1 to 8,
// answered with its new position, message 9: x, y), the talk and say requests 30 and 50 (the
// character answers with a chat line 27), the name request of an object in the world (152,
// answered with message 152: u32 id, the name, u32 name colour, u16 name flags, the guild, u32
// guild colour; texts with a 16-bit length) and notices the client's logout (20).
// Transport-free, so it is tested without sockets.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Network/VRKPacket.h"
#include "tools/testserver/Auction.h"
#include "tools/testserver/Chests.h"
#include "tools/testserver/Inventory.h"
#include "tools/testserver/ListChests.h"
#include "tools/testserver/WorldLife.h"

struct LoginScriptOptions {
    std::string motd = "Welcome to the Morvane test server.\r\nNothing here is kept.";
    // Empty: any password is accepted. Otherwise a different one is refused with result 1.
    std::string password{};
    // Sent with a successful login; the client sends it back when it enters the game.
    uint32_t loginValue = 0x00C0FFEE;
    // The version the server accepts in request 99.
    uint32_t version = 1815;
    // -1: answer logins by the password rule; 0..255: always answer with this result.
    int forcedLoginResult = -1;
    // The account's characters at the start.
    struct Character {
        std::string name;
        int16_t type = 10011;
        int16_t level = 1;
    };
    std::vector<Character> characters = {{"Ann", 10011, 5}, {"Bob", 10012, 3}};
    // The answer to a character switch (38): 0 accepts, anything else refuses.
    uint8_t switchResult = 0;
    // Where an entering character stands.
    int16_t startX = 120, startY = 340;
    uint16_t startWorld = 0;
    // After the enter-game reply: the messages that bring the character into the world.
    bool enterWorld = true;
    // Where the teleport after entering puts the character.
    int16_t teleportX = 122, teleportY = 341;
    // The game clock sent after the world entry (message 45): a little before dusk, so that the
    // light of the world changes within the first minutes.
    uint8_t clockHour = 18, clockMinute = 58;
    uint16_t clockYear = 1203;
    // The enter-game reply ends with the winter flag (the terrain's winter set) and the clock.
    bool winter = false;
    // The guide who greets an entering character (message 27).
    uint32_t guideId = 2000;
    std::string guideName = "Guide";
    std::string greeting = "Welcome to the Morvane test server.";
    // What a character answers a talk request (30) and the farewell (50 "Bye Adieu"); keywords
    // between at-signs.
    std::string npcGreeting = "Well met! Ask me about \"the road\" or say \"Bye\". @road@ @Bye@";
    std::string npcFarewell = "Farewell, traveller.";
    // The chat channels every character is in (message 75 after a join, a listening change or the
    // page setting) and the users of every channel (reply 51).
    std::vector<std::string> channels = {"Main", "Trade"};
    std::vector<std::string> channelUsers = {"Guide", "Alba", "brom", "Cato"};
    // The personal chest opens right after the world entry (else when the character says "chest").
    bool openChest = false;
    // The personal list chest opens right after the world entry (else on "list chest").
    bool openListChest = false;
    bool openAuction = false;
};

class LoginScript {
public:
    // The id of every character that enters the world.
    static constexpr uint32_t kOwnId = 1000;
    explicit LoginScript(LoginScriptOptions options = {});

    // The game clock (message 45) some time after the world entry: a game second per 50 ms.
    VRKPacket ClockMessage(uint64_t msSinceEntry) const;
    // The end of the enter-game reply: u8 winter, then the clock at entry as u8 second, minute,
    // hour, day (of the week), week, month and u16 year: the day before the week, unlike message 45.
    void PutEnteringWorldState(VRKPacket& reply) const;
    // The name message of an object of the world life (the guide, the monsters, the sword, the
    // door; any other id is a stranger).
    VRKPacket ObjectName(uint32_t object) const;
    // Private messages (29): sender name (u16 length), colour (u32, 0x00BBGGRR), text (u16
    // length). At kWhisperBeat of the world life the passer-by whispers to the character; a page
    // from the character (request 29: name, text) is answered by its addressee.
    static constexpr uint32_t kWhisperBeat = 8;
    static constexpr uint32_t kWhisperColour = 0xFF80FF;
    static constexpr const char* kWhisperer = "Mira";
    std::vector<VRKPacket> WhisperBeat(uint32_t beat) const;
    static VRKPacket PrivateMessage(const std::string& sender, const std::string& text);
    // Channel lines (49): channel, speaker, text (u16 length each); an empty speaker is the
    // server's own line. At kChannelBeat the passer-by offers her wares on "Trade" and the "Raids"
    // channel announces a boss; a line the character sends to a channel (request 49: channel,
    // text) comes back as its own line there.
    static constexpr uint32_t kChannelBeat = 11;
    std::vector<VRKPacket> ChannelBeat(uint32_t beat) const;
    static VRKPacket ChannelLine(const std::string& channel, const std::string& speaker, const std::string& text);
    // Replies to one message (id first). Malformed requests get no reply.
    std::vector<VRKPacket> Handle(const VRKPacket& message);

    bool ClientLeft() const { return clientLeft_; }
    bool LoggedIn() const { return loggedIn_; }
    const std::string& Account() const { return account_; }
    const std::vector<LoginScriptOptions::Character>& Characters() const { return options_.characters; }
    // The name of the last enter-game request, "" before one.
    const std::string& Entered() const { return entered_; }
    // The entered character's cell in the world.
    std::pair<int16_t, int16_t> Position() const { return position_; }
    // The character's life and death beside the world's life (beat n of the world life).
    std::vector<VRKPacket> LifeCycleBeat(uint32_t beat) { return life_.Beat(beat); }
    LifeCycle& Life() { return life_; }
    bool Dead() const { return life_.Dead(); }
    // Messages handled so far, any id.
    uint64_t MessagesSeen() const { return messagesSeen_; }
    const testchests::ChestKeeper& Chests() const { return chests_; }
    const testinventory::InventoryDesk& Inventory() const { return inventory_; }
    const testlistchests::ListChestKeeper& ListChests() const { return listChests_; }
    const testauction::AuctionHouse& Auctions() const { return auction_; }
    // Notes the requests the auction house records (before any part of the server answers them).
    void NoteAuctionRequest(uint16_t id) {
        if (!entered_.empty()) auction_.Note(id);
    }
    // The last line the character said since the previous call ("" when none), for the other
    // parts of the server that open something on a spoken word.
    std::string TakeSaid() { return std::exchange(said_, std::string()); }

private:
    VRKPacket NpcLine(uint32_t npc, const std::string& text) const;
    std::vector<VRKPacket> Login(VRKPacket& request);
    std::vector<VRKPacket> CharacterList() const;
    void AppendWorldEntry(std::vector<VRKPacket>& replies) const;
    // The entry of a character (13): the one that leaves keeps its level in the list, the one
    // that enters takes its level from there (1 when the account does not list it).
    void EnterCharacter(const std::string& name);
    void PutStatistics(VRKPacket& reply);
    void Step(int direction, std::vector<VRKPacket>& replies);
    // A line the character said (27) or a colon message (28), heard back as its own speech.
    void Echo(uint16_t id, VRKPacket& request, std::vector<VRKPacket>& replies);
    // The chat window's requests: joins (48), listening (86) and pages (89) get the channel list,
    // 51 the users of the channel.
    void ChatWindow(uint16_t id, VRKPacket& request, std::vector<VRKPacket>& replies);

    LoginScriptOptions options_;
    bool clientLeft_ = false;
    bool loggedIn_ = false;
    std::string account_;
    std::string entered_;
    std::string creating_;
    uint32_t rolls_ = 0;
    uint64_t messagesSeen_ = 0;
    std::string said_;
    std::pair<int16_t, int16_t> position_{0, 0};        // the character's cell in the world
    std::vector<std::pair<std::string, bool>> joined_;  // channels the character joined, listening
    LifeCycle life_;
    testchests::ChestKeeper chests_;
    testinventory::InventoryDesk inventory_;
    testlistchests::ListChestKeeper listChests_;
    testauction::AuctionHouse auction_;
};
