// The login screen's shared state: LoginState, the five message lines, the handshake phase, the
// wrong-password flag and the message of the day. Written by the login screen, the handshake
// thread and the connect-failed path; read by the login and character screens.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum LoginStateValue : int32_t {
    kLoginConnect = 0,
    kLoginFailed = 1,
    kLoginWaiting = 2,
    kLoginDone = 4,
};

struct LoginShared {
    std::atomic<int32_t> state{kLoginConnect};
    std::atomic<int32_t> handshakePhase{1};
    std::atomic<bool> wrongPassword{false};

    // The lines are exchanged as a whole set under the lock: a reader sees the old or the new set.
    void SetLines(const std::vector<std::string>& lines);
    std::array<std::string, 5> Lines() const;
    // LoginState 2 and the first five lines of the text wrapped to 50 characters.
    void ShowText(const std::string& text);

    void SetMessageOfTheDay(std::string text);
    // Takes the message of the day (none afterwards).
    std::optional<std::string> TakeMessageOfTheDay();

private:
    mutable std::mutex mutex_;
    std::array<std::string, 5> lines_;
    std::optional<std::string> motd_;
};
LoginShared& GetLogin();

// Wraps a text into lines of at most `length` characters, breaking at blanks where it can; the
// mark "<>" forces a line break. Words longer than a line are cut.
std::vector<std::string> WrapToLength(std::string_view text, size_t length);

// The message of the day as reply 66 carries it: LF dropped, CR becomes " <>".
std::string ExpandMessageOfTheDay(std::string_view raw);

// The server address of qyx.ini ACCOUNT_IP: the host before the first ':', the port after it
// (leading blanks skipped, digits up to the first other character, taken modulo 65536; no digits or
// a value beyond 32 bits give 0). Port 0 becomes 11677. Without ':' the whole text is both.
struct ServerAddress {
    std::string host;
    uint16_t port = 0;
};
ServerAddress ParseServerAddress(std::string_view accountIp);

// The eight world maps in registration order (world numbers 0 to 7).
inline constexpr std::array<const char*, 8> kWorldMaps = {
    "v2_WorldMap.Map", "v2_DungeonMap.Map",  "v2_CavernMap.Map",   "v2_Underworld.Map",
    "v2_VexWorld.Map", "v2_Extension01.Map", "v2_Extension02.Map", "v2_Extension03.Map",
};
