// Where the chat's requests leave: every request of the chat windows, the chat line and the
// interpreter goes through SendChatPacket, to the game connection unless a test sets another sink.
// The emote request lives here too, as both the interpreter and the commands send it.
#pragma once
#include <cstdint>
#include <functional>

class VRKPacket;

// Every chat request leaves through here (the game connection unless a test sets another sink;
// an empty sink restores the connection).
void SendChatPacket(const VRKPacket& packet);
void SetChatPacketSink(std::function<void(const VRKPacket&)> sink);
// Request 159 for an emote from 1 to 136; nothing for any other number.
void SendEmote(int32_t number);
