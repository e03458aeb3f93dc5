// The server messages of what is said in the world: a line said aloud (27), shown over its speaker
// and logged as the character's options say, and a private message from another player (29).
//
// Each message is decoded whole into a plain struct first; a message shorter than its fields
// throws VRKPacketException (by value) from the packet readers and nothing is changed. Only then
// are the speaker (the world objects, under their Objects lock), the chat window's reply target and
// the chat log touched.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "Interface/chat/ChatMessageIds.h"
#include "display/TextFont.h"

class VRKPacket;

namespace chatmsg {
// The longest sender name kept from a private message; the rest is dropped.
constexpr size_t kMaxSenderBytes = 255;
// Every line of another speaker has one colour, over the speaker and in the log; the own speech
// has its own over the character and in the log.
constexpr uint32_t kWorldLineColour = 0xC0C000;
constexpr uint32_t kOwnSpeechColour = 0x00DCFF;
constexpr uint32_t kOwnLogColour = 0x00E38D;
// The lead-in of the own speech in the log.
constexpr int kTextOwnSpeech = 529;
// The first object of this type in view speaks facing down.
constexpr uint16_t kFacingSpeakerType = 20028;
}  // namespace chatmsg

// Message 27:
//   facing         u8, keypad code the speaker turns to, 0 = leave as is
//   speech only    i8, not 0: logged only when the log rules below say so
//   speaker        u32 object id
//   colour         u32, sent, not used: every line has one colour
//   value          i32, sent, not used
//   name, text     u16 length, then the bytes, each
//   force log      u8, optional
//   monster speech u8, optional
struct ChatLineMessage {
    uint8_t facing = 0;
    int8_t speechOnly = 0;
    uint32_t speakerId = 0;
    uint32_t colour = 0;
    int32_t value = 0;
    std::string name;
    std::string text;
    uint8_t forceLog = 0;
    uint8_t monsterSpeech = 0;
};

// Message 29, a private message from another player:
//   sender name   u16 length, then the name's bytes (cut to kMaxSenderBytes)
//   colour        u32, 0x00BBGGRR, the colour of the line in the chat log
//   text          u16 length, then the text's bytes
struct PrivateMessage {
    std::string sender;
    uint32_t colour = 0;
    std::string text;
};

// Decoders: the read position is after the 16-bit id. They throw VRKPacketException when short.
ChatLineMessage DecodeChatLine(VRKPacket& packet);
PrivateMessage DecodePrivateMessage(VRKPacket& packet);

// The chat-log line of a spoken line: "{name}\":\" " and the text, the name grey and the colon
// white through the line's own braces and quotes; the name and the text are literal pieces, drawn
// exactly as typed (their tags, quotes and braces change no colour).
MixedText ChatLogLine(const std::string& name, const std::string& text);
// The chat-log line of the player's own speech: the game's lead-in text, then the text as typed.
MixedText OwnSpeechLogLine(const std::string& leadIn, const std::string& text);

// A line said aloud. The first object of kFacingSpeakerType speaks facing down. With the option
// SHOW_MONSTER_MESSAGES off, monster speech and the lines of monsters are dropped, and so are
// lines without a name or a text. The own character's line shows over it as typed and, with
// LOG/USER on, goes to the log after the lead-in text; it is never ignored. Another speaker's line
// is dropped when the chat window ignores the name; else it shows over the speaker and goes to the
// log (its text as the speaker's box gives it back, when it does) when it is not speech only, or
// when it comes from the conversation partner or is forced, as long as LOG/NPC (for a speaker not
// under the pointer) and LOG/NPC_PERSONAL (for the one under it) allow it.
void HandleChatLine(VRKPacket& packet);
// A private message from an ignored sender is dropped whole. A sender that is not empty becomes
// the chat window's reply target; a text that is not empty goes to the log in the message's colour
// with an on-screen copy.
void HandlePrivateMessage(VRKPacket& packet);

// The chat family's table of the two messages (the chat module installs it).
void RegisterWorldChatHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&)));
