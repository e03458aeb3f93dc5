// The built-in launcher: asks for the account, the password and the game server when the client
// was started without the external launcher's hand-off, and writes them where the login reads
// them (the login strings and qyx.ini ACCOUNT_IP).
//
// This is the small form of the launcher: one screen with three fields (account, password,
// server as host:port), Tab to move between them, Enter to connect, Escape to quit.
#pragma once
#include <cstdint>
#include <string>

#include "core/LauncherHandoff.h"  // IsLoginAccountEmpty
#include "game/LoginScreen.h"

namespace pregame {

enum Mode : int { kModeMenu = 0, kModeLogin = 1 };

// The form's state and its key handling, apart from drawing.
class LoginForm {
public:
    enum Field : int { kAccount = 0, kPassword = 1, kServer = 2 };
    enum class Outcome { None, Connect, Quit };
    static constexpr size_t kMaxAccount = 64;
    static constexpr size_t kMaxPassword = 64;
    static constexpr size_t kMaxServer = 128;
    static constexpr uint8_t kKeyTab = 202, kKeyDown = 200, kKeyUp = 201;

    LoginForm(std::string account, std::string server);
    ~LoginForm();

    // One front-end key: printable characters type, 8 erases, Tab/Down/Up move, Enter connects
    // (only with an account and a server), Escape quits.
    Outcome Key(uint8_t key);

    int Focus() const { return focus_; }
    const std::string& Account() const { return account_; }
    const std::string& Password() const { return password_; }
    const std::string& Server() const { return server_; }
    // What the form shows of a field (the password as stars).
    std::string Shown(int field) const;

private:
    std::string& FieldText(int field);
    size_t FieldMax(int field) const;

    int focus_ = kAccount;
    std::string account_, password_, server_;
};

// Runs the launcher on the calling thread: 1 when the player quits, 0 to connect after writing the
// account, the password, the server name and SETTINGS/ACCOUNT_IP.
int Run(LauncherContext& context, int mode);
// True once the launcher has run in this process.
bool IsActive();

}  // namespace pregame
