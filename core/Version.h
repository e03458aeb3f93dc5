// The program's version text and the protocol version code sent to the game server.
#pragma once
#include <cstdint>
#include <string>

// Sent in the login (14) and character (99) requests; the server refuses other codes.
constexpr uint16_t kProtocolVersion = 1815;

// The version text shown on the loading screen and in the launcher.
const char* GetVersionText();
// The prefix, one blank and the version text; the version text alone for an empty prefix.
std::string GetVersionLabel(const std::string& prefix);
