// The login handshake: greeting (18), message of the day (66), login (14) and version check (99).
// Each phase sends its request once and waits for its reply, giving up after ten one-second ticks.
// The outcome goes into the login screen's state and lines. Every failure (time-out, refusal,
// wrong version, a malformed reply) ends in the failure path: its text is shown, the connection is
// closed and LoginState becomes 1, so the login screen offers its button again.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "core/Clock.h"
#include "Network/VRKPacket.h"

class Comm;

// The source name of the connection's log lines, the handshake's and the in-game socket loop's.
inline constexpr const char* kSocketLogSource = "VRKSocket";

struct HandshakeEnvironment {
    Comm* comm = nullptr;                        // null: the process-wide connection
    IClock* clock = nullptr;                     // null: the system clock
    std::function<void(const VRKPacket&)> send;  // default: comm->SendPacket
    std::function<std::string(int)> text;        // default: the localized text table
    // The logged-in marker: true when another client of this user holds it; take it after a login.
    std::function<bool()> anotherClientLoggedIn;
    std::function<bool()> markLoggedIn;
    uint8_t language = 1;
    int16_t halfViewCellsX = 0;
    int16_t halfViewCellsY = 0;
};

class Handshake {
public:
    static constexpr uint16_t kVersion = 1815;
    static constexpr int kTicks = 10;
    static constexpr uint32_t kTickMs = 1000;
    static constexpr uint32_t kPollMs = 10;
    // Texts.
    static constexpr int kTextTimeoutEarly = 430;  // phases 1, 2
    static constexpr int kTextTimeoutLate = 83;    // phases 3, 4
    static constexpr int kTextRegistering = 593;
    static constexpr int kTextAuthError = 591;
    static constexpr int kTextAlreadyLoggedIn = 405;
    static constexpr int kTextWrongVersion = 542;
    static constexpr int kTextConnectionFailed = 84;

    explicit Handshake(HandshakeEnvironment env = {});

    // The handshake thread's body: 1 on success, 0 on a failure or when a handshake already runs.
    int Run();
    // The connect-failed path: closes the connection, LoginState 1.
    void ConnectFailed();

    static bool IsRunning() { return running_.load(); }

private:
    enum class Outcome { Continue, Failed };
    Outcome HandleMessage(VRKPacket& message, int phase);
    Outcome HandleLoginReply(VRKPacket& message);
    int Fail();
    void Send(uint16_t id);
    void Send(const VRKPacket& packet);
    std::string Text(int id) const;
    Comm& GetComm() const;

    HandshakeEnvironment env_;
    static std::atomic<bool> running_;
};

// True when the refusal text names a wrong password (English, French or German; case ignored).
bool NamesWrongPassword(const std::string& text);
