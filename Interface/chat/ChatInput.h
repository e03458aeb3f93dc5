// The chat line sender: a line typed into the main bar (or handed over by the game-master panel or
// a chat script) becomes a local command, an emote, a colon message, a channel line, a page or
// reply, words to the conversation partner or speech heard around the character.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

// The requests leave through the chat's way out, which comes with this header.
#include "Interface/chat/ChatRequests.h"

constexpr size_t kChatLineMaxBytes = 1000;

// The colour sent with speech, colon messages and words to the partner (0x00BBGGRR).
extern std::atomic<uint32_t> SpeechColour;
// The direction the character faces to talk, 1 to 9 without 5 as on a numeric keypad.
extern std::atomic<uint8_t> TalkDirection;

// Decides what kind of line it is and sends it; answers and refusals go to the chat log. Runs on
// the caller's thread and catches nothing.
void ProcessChatInput(std::string line);

// The keypad direction from the player toward a unit dx, dy tiles away.
uint8_t TalkDirectionToward(int32_t dx, int32_t dy);

// The line as the character's own speech (message 27), whatever it begins with.
void SendSpeechLine(const std::string& line);

// Where a line beginning with ";" goes, without its ";": to the current channel of the chat line,
// which installs it from the program's static start-up on. Null: such a line is dropped.
using ChannelLineSender = void (*)(const std::string& text);
void SetChannelLineSender(ChannelLineSender sender);
