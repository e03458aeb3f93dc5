#include "Interface/chat/ChatInput.h"

#include "Interface/chat/ChatCommands.h"
#include "Interface/chat/ChatIgnoreList.h"
#include "Interface/chat/ChatMessageIds.h"
#include "Interface/chat/ChatReplyTarget.h"
#include "Interface/chat/Smileys.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "Network/VRKPacket.h"
#include "core/CharacterOptions.h"
#include "core/ConversationPartner.h"
#include "core/LocalizedTextTable.h"
#include "core/UserSettings.h"
#include "display/ColorTags.h"
#include "game/GameFlow.h"
#include "world/VisualObjectList.h"

std::atomic<uint32_t> SpeechColour{0x00DCFF};
std::atomic<uint8_t> TalkDirection{2};

namespace {
constexpr uint32_t kChatInputGold = 0x00DCFF, kChatInputRed = 0x0000FF;
constexpr int kChatInputPagingOffText = 100, kPageIgnoredText = 517;

// The chat line's sender of ";" lines (constant-initialized: installed before main).
std::atomic<ChannelLineSender> g_chatInputChannelLineSender{nullptr};

void ChatInputNotice(const std::string& text, uint32_t colour, bool lineBreaks = true) {
    V3_ChatLogDlg::GetInstance().AddMessage("", text, colour, true, lineBreaks);
}

VRKPacket& PutText(VRKPacket& p, const std::string& text) { return p.Put16(uint32_t(text.size())).PutBytes(text); }

bool EmoteSearchAllowed(const std::string& line) {
    if (!CharacterOptions::Instance().GetLocalChatKeywordSmiles() || line.empty()) return false;
    const char c = line[0];
    return c != '.' && c != '#' && c != '!' && c != '$';
}

// ":" or ";" lines that carry a message: longer than 2 bytes, or the second byte a 'k'.
bool IsPrefixedMessage(const std::string& line, char prefix) {
    if (line.empty() || line[0] != prefix) return false;
    return line.size() > 2 || (line.size() == 2 && (line[1] == 'k' || line[1] == 'K'));
}

bool IsPageLine(const std::string& line) {
    if (line.empty()) return false;
    if (line[0] == '/') return true;
    return line.size() >= 2 && line[0] == '.' && (line[1] == 'r' || line[1] == 'R') &&
           (line.size() == 2 || line[2] == ' ');
}

void SendPage(const std::string& line) {
    if (!CharacterOptions::Instance().GetPageEnable()) {
        ChatInputNotice(LocalizedTextTable::Get(kChatInputPagingOffText), kChatInputRed);
        return;
    }
    std::string name, message;
    if (line[0] == '.') {
        name = ChatReplyTarget::Get();
        if (name.empty()) {
            ChatInputNotice("No one to reply to.", kChatInputGold, false);
            return;
        }
        if (line.size() > 3) message = line.substr(3);
    } else {
        const std::string rest = line.substr(1);
        size_t start;
        if (!rest.empty() && rest[0] == '"') {
            const size_t close = rest.find('"', 1);
            name = rest.substr(1, close == std::string::npos ? std::string::npos : close - 1);
            start = name.size() + 3;
        } else {
            name = rest.substr(0, rest.find(' '));
            start = name.size() + 1;
        }
        if (start < rest.size()) message = rest.substr(start);
    }
    if (UserSettings::Instance().GetAfkStatus()) {
        ChatInputNotice("You cannot page while AFK!", kChatInputGold, false);
        return;
    }
    if (ChatIgnoreList::Contains(name)) {
        ChatInputNotice(LocalizedTextTable::Get(kPageIgnoredText), kChatInputGold, false);
        return;
    }
    if (message.empty()) {
        ChatInputNotice("You must enter a message.", kChatInputGold, false);
        return;
    }
    VRKPacket packet;
    packet.Put16(chatmsg::kPageRequest);
    PutText(packet, name);
    PutText(packet, message);
    SendChatPacket(packet);
}

void SendSpeech(const std::string& line) {
    const PlayerRecord& player = GetPlayer();
    VRKPacket packet;
    packet.Put16(chatmsg::kSpeechRequest).Put8(0).Put32(player.ownId.load()).Put32(player.loginReplyValue.load());
    packet.Put32(SpeechColour.load());
    PutText(packet, line);
    SendChatPacket(packet);
}
}  // namespace

void SetChannelLineSender(ChannelLineSender sender) { g_chatInputChannelLineSender.store(sender); }

void SendSpeechLine(const std::string& line) { SendSpeech(line); }

uint8_t TalkDirectionToward(int32_t dx, int32_t dy) {
    // In 64 bits: distant coordinates never overflow.
    const int64_t h = 3 * int64_t(dx) + 33, v = 2 * int64_t(dy) + 32;
    const int64_t dh = h > 30 ? h - 30 : 30 - h;
    int64_t dv;
    uint8_t diagonal, vertical;
    if (v > 30) {
        dv = v - 30;
        diagonal = h > 30 ? 3 : 1;
        vertical = 2;
    } else {
        dv = 30 - v;
        diagonal = h > 30 ? 9 : 7;
        vertical = 8;
    }
    const uint8_t horizontal = h > 30 ? 6 : 4;
    if (dh > 2 * dv) return horizontal;
    if (dv > 2 * dh) return vertical;
    return diagonal;
}

void ProcessChatInput(std::string line) {
    const bool gameMaster = GetPlayer().gameMaster.load();
    line = FilterColorTags(line, gameMaster);
    if (line.size() > kChatLineMaxBytes) line.resize(kChatLineMaxBytes);

    const ConversationPartnerRecord partner = ConversationPartner::Get();
    bool partnerInView;
    {
        VisualObjectList& objects = VisualObjectList::Instance();
        objects.Lock();
        partnerInView = objects.IsTargetable(partner.objectId, false);
        objects.Unlock();
    }

    if ((!line.empty() && (line[0] == '$' || line[0] == '!')) || line == ".time") {
        if (!RunChatCommand(line, &ProcessChatInput)) return;
    } else {
        if (EmoteSearchAllowed(line) && IsOnlySmiley(line)) {
            int16_t emote = 0;
            if (ParseSmiley(line, emote)) SendEmote(emote);
            return;
        }
        if (IsPrefixedMessage(line, ':')) {
            const std::string name = GetChosenCharacterName();
            VRKPacket packet;
            packet.Put16(chatmsg::kActionLineRequest);
            PutText(packet, name);
            packet.Put32(SpeechColour.load());
            PutText(packet, line.substr(1));
            SendChatPacket(packet);
            return;
        }
        if (IsPrefixedMessage(line, ';')) {
            if (const ChannelLineSender send = g_chatInputChannelLineSender.load()) send(line.substr(1));
            return;
        }
        if (IsPageLine(line)) {
            SendPage(line);
            return;
        }
        if ((partner.x != 0 || partner.y != 0) && partnerInView) {
            VRKPacket packet;
            if (line.empty()) {
                packet.Put16(chatmsg::kConversationNextRequest).Put32(partner.objectId).Put16(partner.lineCount);
            } else {
                ConversationPartner::SetLineCountIf(partner.objectId, 0);
                const PlayerRecord& player = GetPlayer();
                const uint8_t direction = TalkDirectionToward(partner.x - player.x.load(), partner.y - player.y.load());
                TalkDirection = direction;
                packet.Put16(chatmsg::kConversationLineRequest)
                    .Put16(uint32_t(partner.x) & 0xFFFF)
                    .Put16(uint32_t(partner.y) & 0xFFFF);
                packet.Put32(partner.objectId).Put8(direction).Put32(SpeechColour.load());
                packet.Put32(player.loginReplyValue.load());
                PutText(packet, line);
            }
            SendChatPacket(packet);
            return;
        }
    }

    if (EmoteSearchAllowed(line)) {
        int16_t emote = 0;
        if (ParseSmiley(line, emote)) {
            SendEmote(emote);
            if (IsOnlySmiley(line)) return;
        }
    }
    SendSpeech(line);
}
