#include "Interface/chat/WorldChatMessages.h"

#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "Network/VRKPacket.h"
#include "core/CharacterOptions.h"
#include "core/Clock.h"
#include "core/ConversationPartner.h"
#include "core/LocalizedTextTable.h"
#include "game/PlayerRecord.h"
#include "input/Mouse.h"
#include "world/VisualObjectList.h"

namespace {

// The own character shows its line over itself as typed and turns to the line's facing (the
// caller holds the Objects lock).
void OwnSays(VisualObjectList& objects, const std::string& text, uint8_t facing) {
    VRKObject& own = *objects.GetOwnObject();
    own.m_speechTime = TimeGetTime();
    own.Say(EncodeMixedText({{text, true}}), chatmsg::kOwnSpeechColour);
    if (facing != 0) own.m_direction = facing;
}

void AddToLog(const std::string& sender, const MixedText& line, uint32_t colour, bool onScreen) {
    V3_ChatLogDlg::GetInstance().AddMessage(sender, line, colour, onScreen, false);
}

}  // namespace

ChatLineMessage DecodeChatLine(VRKPacket& p) {
    ChatLineMessage m;
    m.facing = p.Get8();
    m.speechOnly = p.GetSigned8();
    m.speakerId = p.Get32();
    m.colour = p.Get32();
    m.value = p.GetSigned32();
    m.name = p.GetString();
    m.text = p.GetString();
    if (p.GetRemaining() >= 1) m.forceLog = p.Get8();
    if (p.GetRemaining() >= 1) m.monsterSpeech = p.Get8();
    return m;
}

PrivateMessage DecodePrivateMessage(VRKPacket& p) {
    PrivateMessage m;
    m.sender = p.GetString();
    m.colour = p.Get32();
    m.text = p.GetString();
    if (m.sender.size() > chatmsg::kMaxSenderBytes) m.sender.resize(chatmsg::kMaxSenderBytes);
    return m;
}

MixedText ChatLogLine(const std::string& name, const std::string& text) {
    return {{"{", false}, {name, true}, {"}\":\" ", false}, {text, true}};
}

MixedText OwnSpeechLogLine(const std::string& leadIn, const std::string& text) {
    return {{leadIn, false}, {text, true}};
}

void HandleChatLine(VRKPacket& packet) {
    ChatLineMessage m = DecodeChatLine(packet);
    const CharacterOptions& options = CharacterOptions::Instance();
    const bool showMonsters = options.GetShowMonsterMessages() != 0;
    if (!showMonsters && m.monsterSpeech) return;
    if (m.text.empty() || m.name.empty()) return;
    // The own line is never ignored.
    const bool own = m.speakerId == GetPlayer().ownId.load();
    if (!own && V3_ChatDlg::GetInstance().IsIgnored(m.name)) return;

    // The speaker's facing, whether it is a monster and its speech are read and made in one hold of
    // the Objects lock: a change of the objects lands before the whole line or after it. The text
    // goes on as typed: the chat log holds it as a literal piece, and the speaker shows it as typed
    // unless it is a character that talks in keywords (VisualObjectList::ObjectSays).
    std::string replacement;
    {
        VisualObjectList& objects = VisualObjectList::Instance();
        ObjectsHold held(objects);
        const uint32_t facingSpeaker = objects.FindIdOfType(chatmsg::kFacingSpeakerType);
        if (facingSpeaker != 0 && facingSpeaker == m.speakerId) m.facing = 2;
        if (!showMonsters && objects.IsMonster(m.speakerId)) return;
        if (own)
            OwnSays(objects, m.text, m.facing);
        else
            objects.ObjectSays(m.speakerId, m.text, chatmsg::kWorldLineColour, m.facing, replacement, m.monsterSpeech);
    }
    if (own) {
        if (options.GetLogUser())
            AddToLog("", OwnSpeechLogLine(LocalizedTextTable::Get(chatmsg::kTextOwnSpeech), m.text),
                     chatmsg::kOwnLogColour, false);
        return;
    }

    bool log = m.speakerId == ConversationPartner::Get().objectId || m.forceLog != 0;
    // The object under the pointer, as the world mouse pass last saw it.
    const uint32_t hovered = static_cast<uint32_t>(HoveredObjectId.load());
    if (!options.GetLogNpc() && m.speakerId != hovered) log = false;
    if (!options.GetLogNpcPersonal() && m.speakerId == hovered) log = false;
    if (log || m.speechOnly == 0)
        AddToLog(m.name, ChatLogLine(m.name, replacement.empty() ? m.text : replacement), chatmsg::kWorldLineColour,
                 false);
}

void HandlePrivateMessage(VRKPacket& packet) {
    const PrivateMessage m = DecodePrivateMessage(packet);
    V3_ChatDlg& chat = V3_ChatDlg::GetInstance();
    if (chat.IsIgnored(m.sender)) return;
    if (!m.sender.empty()) chat.SetReplyTarget(m.sender);
    if (m.text.empty()) return;
    const MixedText line = m.sender.empty() ? MixedText{{m.text, true}} : ChatLogLine(m.sender, m.text);
    AddToLog(m.sender, line, m.colour & 0xFFFFFF, true);
}

void RegisterWorldChatHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    if (!registerHandler) return;
    registerHandler(chatmsg::kWorldLine, &HandleChatLine);
    registerHandler(chatmsg::kPrivateMessage, &HandlePrivateMessage);
}
