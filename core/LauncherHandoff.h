// The launcher hand-off: the external launcher starts the client with the server, account and
// password on the command line, encrypted.
//
// Layout: three fields in a row, ciphertext, IV, key. Each field is an 8-character Base64 length
// (a big-endian 32-bit count of the Base64 characters that follow) and then that many Base64
// characters. The ciphertext is AES-CBC with block padding; the key is 16, 24 or 32 bytes, the IV
// 16. The plain text holds the words "-servername", "-host", "-port", "-account" and "-password",
// each followed by its value (a value runs up to the next of these words; "-port" defaults to
// "11677").
//
// Anything that does not fit is treated as an empty command line (the built-in launcher runs) and
// reported with a reason that never contains the plain text. The key travels next to the
// ciphertext, so this is an encoding, not protection: the argument memory is wiped after parsing
// and the password is never logged.
#pragma once
#include <string>
#include <string_view>

inline constexpr const char* kDefaultGamePort = "11677";

struct LauncherHandoff {
    std::string serverName;
    std::string host;
    std::string port = kDefaultGamePort;
    std::string account;
    std::string password;

    LauncherHandoff() = default;
    LauncherHandoff(const LauncherHandoff&) = default;
    LauncherHandoff& operator=(const LauncherHandoff&) = default;
    ~LauncherHandoff() { Wipe(); }
    // Overwrites and empties every field (the port goes back to its default).
    void Wipe();
};

enum class HandoffStatus {
    kEmpty,  // nothing but blanks: the built-in launcher runs
    kOk,
    kMalformed,  // treated as kEmpty, with `error` saying why
};

struct HandoffResult {
    HandoffStatus status = HandoffStatus::kEmpty;
    std::string error;       // for kMalformed; safe to log
    LauncherHandoff fields;  // filled for kOk only
};

// Parses a whole command line (the arguments after the program name, joined by blanks).
HandoffResult ParseLauncherHandoff(std::string_view commandLine);

// The plain-text part alone: the words and their values. False (with `error`) for a plain text
// that holds a NUL or a port that is not a number from 1 to 65535.
bool ParseHandoffWords(std::string_view plain, LauncherHandoff& out, std::string& error);

// The arguments after the program name, joined with single blanks.
std::string JoinArguments(int argc, char** argv);
// Overwrites the arguments after the program name with zero bytes, so that the process's command
// line no longer shows them.
void WipeArguments(int argc, char** argv);
// Zeroes a string's bytes and empties it.
void WipeString(std::string& s);

// The login strings of this run: filled from the hand-off, else by the built-in launcher.
// Set at start-up, before the game thread starts; read by the login code.
extern std::string g_LoginAccount;
extern std::string g_LoginPassword;
extern std::string g_LoginServerName;
bool IsLoginAccountEmpty();
// Copies the hand-off's account, password and server name into the login strings.
void ApplyLoginStrings(const LauncherHandoff& handoff);
