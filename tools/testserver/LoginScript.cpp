#include "tools/testserver/LoginScript.h"

#include <algorithm>

#include "tools/testserver/CharacterExperience.h"
#include "tools/testserver/CharacterSheet.h"
#include "tools/testserver/Spells.h"
#include "tools/testserver/Skills.h"
#include "tools/testserver/CharacterSwitch.h"
#include "tools/testserver/CraftingQuests.h"
#include "tools/testserver/Guild.h"
#include "tools/testserver/Inventory.h"
#include "tools/testserver/WorldLife.h"
#include "tools/testserver/MessageWriting.h"

namespace {

VRKPacket Reply(uint16_t id) {
    VRKPacket p;
    p.Put16(id);
    return p;
}

using testserver::PutString16;

// The cells of the two area links the world entry sends.
constexpr uint16_t kLoginScriptAreaLinkX = 100, kLoginScriptAreaLinkY = 345;

}  // namespace

LoginScript::LoginScript(LoginScriptOptions options) : options_(std::move(options)) {}

std::vector<VRKPacket> LoginScript::Handle(const VRKPacket& message) {
    ++messagesSeen_;
    VRKPacket request = message;
    request.SetPosition(0);
    std::vector<VRKPacket> replies;
    try {
        const uint16_t id = request.Get16();
        switch (id) {
            case 18: {  // greeting: two values the client reads and ignores
                VRKPacket r = Reply(18);
                r.Put32(options_.version).Put16(0);
                replies.push_back(std::move(r));
                break;
            }
            case 66: {  // message of the day
                VRKPacket r = Reply(66);
                PutString16(r, options_.motd);
                replies.push_back(std::move(r));
                break;
            }
            case 14: replies = Login(request); break;
            case 99: {  // version check: 1 accepts, 2 refuses
                const uint32_t version = request.Get32();
                VRKPacket r = Reply(99);
                r.Put32(version == options_.version ? 1 : 2);
                replies.push_back(std::move(r));
                break;
            }
            case 20: clientLeft_ = true; break;
            case 26:  // the character list and the characters' appearance
                replies = CharacterList();
                break;
            case 90: {  // name check: 0 free, 1 taken, 2 not acceptable
                const std::string name = request.GetString();
                uint8_t status = 0;
                if (name.empty() || name.size() > 21) status = 2;
                for (const auto& c : options_.characters)
                    if (c.name == name) status = 1;
                VRKPacket r = Reply(90);
                r.Put8(status);
                replies.push_back(std::move(r));
                break;
            }
            case 25: {  // creation: five answer counters, gender, two zero bytes, the name
                for (int i = 0; i < 5; ++i) request.Get8();
                const uint8_t gender = request.Get8();
                request.Get8();
                request.Get8();
                const std::string name = request.GetString8();
                VRKPacket r = Reply(25);
                if (options_.characters.size() >= 50 || name.empty()) {
                    r.Put8(1);
                } else {
                    options_.characters.push_back({name, static_cast<int16_t>(gender ? 10012 : 10011), 1});
                    creating_ = name;
                    r.Put8(0);
                    PutStatistics(r);
                    r.Put16(40).Put16(35);  // maximum mana, mana
                }
                replies.push_back(std::move(r));
                break;
            }
            case 31: {  // a new roll of the statistics
                VRKPacket r = Reply(31);
                PutStatistics(r);
                replies.push_back(std::move(r));
                break;
            }
            case 15: {  // deletion
                const std::string name = request.GetString8();
                std::erase_if(options_.characters, [&](const auto& c) { return c.name == name; });
                break;
            }
            case 13: {  // enter game: mask index, own id, position, experience, winter, clock, values
                const std::string name = request.GetString8();
                request.Get32();
                EnterCharacter(name);
                const int64_t experience = testserver::ExperienceAtBeat(life_.Level(), life_.LastBeat());
                VRKPacket r = Reply(13);
                r.Put32(0).Put32(kOwnId).Put16(static_cast<uint16_t>(options_.startX));
                r.Put16(static_cast<uint16_t>(options_.startY)).Put16(options_.startWorld);
                testserver::PutEnteringExperience(r, experience);
                PutEnteringWorldState(r);
                testinventory::PutEnteringCharacter(r, life_.LevelNow());
                replies.push_back(std::move(r));
                if (options_.enterWorld) AppendWorldEntry(replies);
                if (options_.enterWorld) inventory_.AppendEntry(replies, experience, life_.LevelNow());
                if (options_.enterWorld && options_.openChest) chests_.AppendOpening(replies);
                if (options_.enterWorld && options_.openListChest) listChests_.AppendOpening(replies);
                if (options_.enterWorld && options_.openAuction) auction_.AppendOpening(replies);
                position_ = {options_.teleportX, options_.teleportY};
                break;
            }
            case 38:  // a character switch, once in the world
                if (!entered_.empty())
                    if (auto answer = testserver::AnswerCharacterSwitch(request, options_.switchResult))
                        replies.push_back(std::move(*answer));
                break;
            case 60:  // the view after a placement: a world update, which the client acknowledges
                if (options_.enterWorld && !entered_.empty()) replies.push_back(Reply(16));
                break;
            case 46:  // the acknowledgement of a world update: the world is entered again
                if (options_.enterWorld && !entered_.empty()) replies.push_back(Reply(46));
                break;
            case 211:
            case 212:
            case 213:
            case 214:
            case 215:
            case 216:
            case 217:
            case 218:
                Step(id - 210, replies);  // a step of the keyboard walk
                break;
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
            case 6:
            case 7:
            case 8:
                Step(id, replies);  // a step of a world mouse action
                break;
            case 30:
            case 50: {  // talk to, or say a text to, a character: it answers
                request.Get16();
                request.Get16();
                const uint32_t npc = request.Get32();
                request.Get8();
                request.Get32();
                request.Get32();
                const uint16_t length = request.Get16();
                if (length > request.GetRemaining()) break;
                std::string said(length, '\0');
                for (char& c : said) c = static_cast<char>(request.Get8());
                if (entered_.empty() || !options_.enterWorld) break;
                replies.push_back(NpcLine(npc, id == 30              ? options_.npcGreeting
                                               : said == "Bye Adieu" ? options_.npcFarewell
                                                                     : "You asked about " + said + "."));
                break;
            }
            case 152: {  // an object's name: id, x, y, mode
                const uint32_t object = request.Get32();
                request.Get16();
                request.Get16();
                request.Get16();
                if (!entered_.empty()) replies.push_back(ObjectName(object));
                break;
            }
            case 48:
            case 86:
            case 89:
            case 51: ChatWindow(id, request, replies); break;
            case worldlife::kDeathRestore:  // back from the death state, once the countdown offers it
                if (!entered_.empty()) replies = life_.Restore();
                break;
            case 29: {  // a page: its addressee answers
                const std::string to = request.GetString();
                const std::string text = request.GetString();
                if (!entered_.empty() && !to.empty())
                    replies.push_back(PrivateMessage(to, "I got your message: \"" + text + "\""));
                break;
            }
            case 49: {  // a line for a channel: heard back on it
                const std::string channel = request.GetString();
                const std::string text = request.GetString();
                if (!entered_.empty() && !channel.empty()) replies.push_back(ChannelLine(channel, entered_, text));
                break;
            }
            case 27:  // speech: heard back as the character's own chat line
            case 28:  // a colon message: the same
                Echo(id, request, replies);
                break;
            default:  // the keep-alive 10 and everything not scripted yet: no answer
                if (!auction_.Answer(id, request, replies) && !listChests_.Answer(id, request, replies) &&
                    !chests_.Answer(id, request, replies) && !charsheet::Answer(id, request, replies) &&
                    !craftquest::Answer(id, request, replies) && !testspells::Answer(id, request, replies) &&
                    !testskills::Answer(id, request, replies) && !testguild::Answer(id, request, replies))
                    inventory_.Answer(id, request, replies,
                                      testserver::ExperienceAtBeat(life_.Level(), life_.LastBeat()), life_.LevelNow());
                break;
        }
    } catch (const VRKPacketException&) {
        replies.clear();
    }
    return replies;
}

VRKPacket LoginScript::PrivateMessage(const std::string& sender, const std::string& text) {
    VRKPacket r = Reply(29);
    PutString16(r, sender);
    r.Put32(kWhisperColour);
    PutString16(r, text);
    return r;
}

std::vector<VRKPacket> LoginScript::WhisperBeat(uint32_t beat) const {
    if (beat != kWhisperBeat || entered_.empty()) return {};
    return {PrivateMessage(kWhisperer, "Psst, over here! Answer me with .r")};
}

VRKPacket LoginScript::ChannelLine(const std::string& channel, const std::string& speaker, const std::string& text) {
    VRKPacket r = Reply(49);
    PutString16(r, channel);
    PutString16(r, speaker);
    PutString16(r, text);
    return r;
}

std::vector<VRKPacket> LoginScript::ChannelBeat(uint32_t beat) const {
    if (beat != kChannelBeat || entered_.empty()) return {};
    return {ChannelLine("Trade", kWhisperer, "Selling rope and lamp oil by the well."),
            ChannelLine("Raids", "", "The Lich stirs beneath the old mill.")};
}

VRKPacket LoginScript::NpcLine(uint32_t npc, const std::string& text) const {
    // facing, speech-only, speaker, colour, value, name, text, force-log, monster speech
    VRKPacket chat = Reply(27);
    chat.Put8(2).Put8(0).Put32(npc).Put32(0xC0C000).Put32(0);
    PutString16(chat, npc == options_.guideId ? options_.guideName : "");
    PutString16(chat, text);
    chat.Put8(1).Put8(0);
    return chat;
}

void LoginScript::ChatWindow(uint16_t id, VRKPacket& request, std::vector<VRKPacket>& replies) {
    if (entered_.empty() || !options_.enterWorld) return;
    auto joined = [this](const std::string& name) {
        for (auto& j : joined_)
            if (j.first == name) return &j;
        return static_cast<std::pair<std::string, bool>*>(nullptr);
    };
    if (id == 51) {
        const std::string channel = request.GetString();
        VRKPacket r = Reply(51);
        PutString16(r, channel);
        r.Put16(static_cast<uint16_t>(options_.channelUsers.size()));
        uint8_t rank = 0;
        for (const std::string& user : options_.channelUsers) {
            PutString16(r, user);
            PutString16(r, user == options_.guideName ? "Guides" : "Travellers");
            PutString16(r, user == options_.guideName ? "Guide" : "Wanderer");
            r.Put8(1).Put8(rank++ % 4).Put8(user == options_.guideName ? 1 : 0).Put8(0);
        }
        replies.push_back(std::move(r));
        return;
    }
    if (id == 48) {
        request.Get8();
        const bool last = request.Get8() != 0;
        const std::string name = request.GetString();
        if (!name.empty() && !joined(name)) joined_.emplace_back(name, true);
        if (!last) return;  // the list follows the last join of a batch
    } else if (id == 86) {
        const std::string name = request.GetString();
        const bool on = request.Get8() != 0;
        if (auto* j = joined(name)) j->second = on;
    }
    for (const std::string& name : options_.channels)
        if (!joined(name)) joined_.emplace_back(name, true);
    VRKPacket r = Reply(75);
    r.Put16(static_cast<uint16_t>(joined_.size()));
    for (const auto& [name, listening] : joined_) {
        PutString16(r, name);
        r.Put8(listening ? 1 : 0);
    }
    replies.push_back(std::move(r));
}

void LoginScript::Echo(uint16_t id, VRKPacket& request, std::vector<VRKPacket>& replies) {
    if (entered_.empty() || !options_.enterWorld) return;
    std::string text;
    if (id == 27) {
        request.Get8();   // 0
        request.Get32();  // own id
        request.Get32();  // login value
        request.Get32();  // colour
    } else {
        request.GetString();  // the character's name
        request.Get32();      // colour
    }
    text = request.GetString();
    if (id == 28) text = ":" + text;
    // facing, speech-only, speaker, colour, value, name, text, force-log, monster speech
    VRKPacket chat = Reply(27);
    chat.Put8(2).Put8(0).Put32(kOwnId).Put32(0x00DCFF).Put32(0);
    PutString16(chat, entered_);
    PutString16(chat, text);
    chat.Put8(1).Put8(0);
    replies.push_back(std::move(chat));
    said_ = text;
    if (text == "chest") {
        listChests_.Close();
        chests_.AppendOpening(replies);
    }
    if (chests_.OpenBySaying(text, replies)) listChests_.Close();
    listChests_.OpenBySaying(text, replies);
    auction_.OpenBySaying(text, replies);
    // A bow in the character's hands: it attacks from range.
    if (text == "bow") inventory_.WearBow(replies);
    // The character arrives as a seraph where it stands: the client takes the first message 98
    // about its own character of an entry.
    if (text == "seraph")
        replies.push_back(testserver::CharacterAt(kOwnId, position_.first, position_.second, 10011, 1));
}

void LoginScript::Step(int direction, std::vector<VRKPacket>& replies) {
    if (entered_.empty() || !options_.enterWorld) return;
    // 1 north, then clockwise to 8 north-west.
    static constexpr int kDx[9] = {0, 0, 1, 1, 1, 0, -1, -1, -1}, kDy[9] = {0, -1, -1, 0, 1, 1, 1, 0, -1};
    const int x = position_.first + kDx[direction], y = position_.second + kDy[direction];
    if (x < 0 || y < 0 || x >= 3072 || y >= 3072) return;
    position_ = {int16_t(x), int16_t(y)};
    VRKPacket moved = Reply(9);  // the own position: x, y
    moved.Put16(uint16_t(x)).Put16(uint16_t(y));
    replies.push_back(std::move(moved));
}

VRKPacket LoginScript::ObjectName(uint32_t object) const {
    std::string name, guild;
    uint32_t colour = 0xFFFFFF;
    if (object == options_.guideId) {
        name = options_.guideName;
        guild = "Wardens";
        colour = 0x00FF9B;
    } else if (object >= worldlife::kFirstMonsterId && object < worldlife::kFirstMonsterId + worldlife::kMonsters) {
        name = "Wolf " + std::to_string(object - worldlife::kFirstMonsterId + 1);
        colour = 0x78BEFF;
    } else if (object == worldlife::kSwordId) {
        name = "Short Sword";
        colour = 0x32CD32;
    } else if (object == worldlife::kDoorId) {
        name = "Door";
    } else if (object == worldlife::kPotionId) {
        name = "Potion";
    } else {
        name = "Stranger " + std::to_string(object);
    }
    // id, name, name colour, name flags, guild, guild colour
    VRKPacket r = Reply(152);
    r.Put32(object);
    PutString16(r, name);
    r.Put32(colour).Put16(0);
    PutString16(r, guild);
    r.Put32(0xC8C8C8);
    return r;
}

namespace {
struct ClockFields {
    uint8_t second, minute, hour, day, week, month;
    uint16_t year;
};

ClockFields ClockAt(const LoginScriptOptions& options, uint64_t msSinceEntry) {
    constexpr uint64_t kGameSecondMs = 50;
    uint64_t t = (uint64_t{options.clockHour} * 60 + options.clockMinute) * 60 + msSinceEntry / kGameSecondMs;
    ClockFields c{};
    c.second = uint8_t(t % 60);
    c.minute = uint8_t(t / 60 % 60);
    c.hour = uint8_t(t / 3600 % 24);
    t /= 86400;  // whole days: day of the week, week, month, year
    c.day = uint8_t(t % 7);
    c.week = uint8_t(t / 7 % 4);
    c.month = uint8_t(t / 28 % 12);
    c.year = uint16_t(options.clockYear + t / 336);
    return c;
}
}  // namespace

VRKPacket LoginScript::ClockMessage(uint64_t msSinceEntry) const {
    const ClockFields c = ClockAt(options_, msSinceEntry);
    // second, minute, hour, week, day, month, year
    VRKPacket clock = Reply(45);
    clock.Put8(c.second).Put8(c.minute).Put8(c.hour).Put8(c.week).Put8(c.day).Put8(c.month).Put16(c.year);
    return clock;
}

void LoginScript::PutEnteringWorldState(VRKPacket& reply) const {
    const ClockFields c = ClockAt(options_, 0);
    reply.Put8(options_.winter ? 1 : 0);
    reply.Put8(c.second).Put8(c.minute).Put8(c.hour).Put8(c.day).Put8(c.week).Put8(c.month).Put16(c.year);
}

void LoginScript::AppendWorldEntry(std::vector<VRKPacket>& replies) const {
    replies.push_back(Reply(16));  // the first world update starts the client's drawing
    replies.push_back(Reply(46));
    // Two area links across the road west of the start; the teleport's placement loads the map,
    // which shows their cells (ground 1). Records: x, y, world and three values left 0.
    VRKPacket links = Reply(189);
    links.Put16(options_.startWorld).Put16(2);
    for (uint16_t y : {kLoginScriptAreaLinkY, static_cast<uint16_t>(kLoginScriptAreaLinkY + 1)})
        links.Put16(kLoginScriptAreaLinkX).Put16(y).Put16(options_.startWorld).Put16(0).Put16(0).Put16(0);
    replies.push_back(std::move(links));
    VRKPacket teleport = Reply(57);
    teleport.Put16(static_cast<uint16_t>(options_.teleportX)).Put16(static_cast<uint16_t>(options_.teleportY));
    teleport.Put16(options_.startWorld);
    replies.push_back(std::move(teleport));

    // facing, speech-only, speaker, colour, value, name, text, force-log, monster speech
    VRKPacket chat = Reply(27);
    chat.Put8(2).Put8(0).Put32(options_.guideId).Put32(0xC0C000).Put32(0);
    PutString16(chat, options_.guideName);
    PutString16(chat, options_.greeting);
    chat.Put8(1).Put8(0);
    replies.push_back(std::move(chat));

    // The equipment: a sword in the weapon slot, the others empty.
    replies.push_back(inventory_.Equipment());

    replies.push_back(ClockMessage(0));

    // The character carries a light: the own light of the view (mask, gate, spare, own id,
    // spare, light, kind, three status bytes).
    VRKPacket light = Reply(69);
    light.Put32(0).Put16(0).Put16(0).Put32(kOwnId).Put8(0).Put8(1).Put8(2).Put8(0).Put8(0).Put8(0);
    replies.push_back(std::move(light));
}

std::vector<VRKPacket> LoginScript::CharacterList() const {
    std::vector<VRKPacket> replies;
    const size_t n = std::min<size_t>(options_.characters.size(), 255);
    VRKPacket list = Reply(26);
    list.Put8(static_cast<uint32_t>(n));
    for (size_t i = 0; i < n; ++i) {
        const auto& c = options_.characters[i];
        const size_t len = std::min<size_t>(c.name.size(), 255);
        list.Put8(static_cast<uint32_t>(len)).PutBytes(c.name.data(), len);
        list.Put16(static_cast<uint16_t>(c.type)).Put16(static_cast<uint16_t>(c.level)).Put16(0);
    }
    replies.push_back(std::move(list));
    VRKPacket looks = Reply(153);
    looks.Put8(static_cast<uint32_t>(n));
    for (size_t i = 0; i < n; ++i)
        for (int w = 0; w < 18; ++w) looks.Put16(static_cast<uint32_t>(w == 0 ? 285 : 0));
    replies.push_back(std::move(looks));
    return replies;
}

void LoginScript::EnterCharacter(const std::string& name) {
    // The character that leaves keeps the level it reached: the list says it from now on.
    const uint16_t reached = life_.LevelNow();
    int16_t level = 1;
    for (auto& c : options_.characters) {
        if (!entered_.empty() && c.name == entered_)
            c.level = static_cast<int16_t>(std::min<uint16_t>(reached, INT16_MAX));
        if (c.name == name) level = std::max<int16_t>(c.level, 1);
    }
    entered_ = name;
    life_.Enter(static_cast<uint16_t>(level));
}

void LoginScript::PutStatistics(VRKPacket& r) {
    // agility, endurance, intelligence, luck, strength, the unshown attribute, wisdom; hit points.
    const uint32_t roll = rolls_++;
    for (int i = 0; i < 7; ++i) r.Put8(8 + (roll + static_cast<uint32_t>(i) * 3) % 8);
    r.Put32(60 + roll % 10).Put32(60 + roll % 10);
}

std::vector<VRKPacket> LoginScript::Login(VRKPacket& request) {
    // Account and password with 8-bit lengths, then version, language and the view half sizes.
    const std::string account = request.GetString8();
    std::string password = request.GetString8();
    request.Get16();  // version
    request.Get16();  // language
    request.Get16();  // view half-width + 1
    request.Get16();  // view half-height + 1

    int result = 0;
    if (options_.forcedLoginResult >= 0)
        result = options_.forcedLoginResult & 0xFF;
    else if (!options_.password.empty() && password != options_.password)
        result = 1;
    std::fill(password.begin(), password.end(), '\0');

    VRKPacket r = Reply(14);
    r.Put8(result);
    if (result == 0 || result == 3) {
        PutString16(r, "Registered.");
        r.Put32(options_.loginValue);
        loggedIn_ = true;
        account_ = account;
    } else if (result == 1) {
        PutString16(r, "Wrong password.");
    }
    std::vector<VRKPacket> replies;
    replies.push_back(std::move(r));
    return replies;
}
