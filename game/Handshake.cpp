#include "game/Handshake.h"

#include <exception>
#include <memory>

#include "core/DebugLog.h"
#include "core/InstanceLock.h"
#include "core/LocalizedTextTable.h"
#include "core/ProcessState.h"
#include "core/StringUtils.h"
#include "game/LoginState.h"
#include "game/PlayerRecord.h"
#include "Network/Comm.h"

std::atomic<bool> Handshake::running_{false};

bool NamesWrongPassword(const std::string& text) {
    return ContainsNoCase(text, "wrong password") || ContainsNoCase(text, "mot de passe incorrect") ||
           ContainsNoCase(text, "falsches Passwort vielleicht");
}

Handshake::Handshake(HandshakeEnvironment env) : env_(std::move(env)) {}

Comm& Handshake::GetComm() const { return env_.comm ? *env_.comm : Comm::Get(); }

std::string Handshake::Text(int id) const { return env_.text ? env_.text(id) : LocalizedTextTable::Get(id); }

void Handshake::Send(const VRKPacket& packet) {
    if (env_.send)
        env_.send(packet);
    else
        GetComm().SendPacket(packet);
}

void Handshake::Send(uint16_t id) {
    VRKPacket p;
    p.Put16(id);
    Send(p);
}

void Handshake::ConnectFailed() {
    try {
        GetComm().Close();
    } catch (const std::exception& e) {
        DebugLog::Write(kSocketLogSource, 1647, "Exception: %s", e.what());
    } catch (...) {
        DebugLog::Write(kSocketLogSource, 1651, "Exception: Unknowed");
    }
    GetLogin().state = kLoginFailed;
}

int Handshake::Fail() {
    running_ = false;
    ConnectFailed();
    return 0;
}

int Handshake::Run() {
    if (running_.exchange(true)) return 0;
    IClock& clock = env_.clock ? *env_.clock : SystemClock();
    Comm& comm = GetComm();
    LoginShared& login = GetLogin();
    comm.mode = Comm::kModeLogin;
    int phase = 0;
    try {
        uint32_t tickStart = clock.NowMs();
        for (phase = 1; phase <= 4; ++phase) {
            int tries = 0;
            if (phase == 2 || phase == 4) tickStart = clock.NowMs();
            if (login.handshakePhase.load() == phase) {
                switch (phase) {
                    case 1: Send(18); break;
                    case 2: Send(66); break;
                    case 3: {
                        PlayerRecord& player = GetPlayer();
                        const std::string account = player.GetAccount();
                        std::string password = player.GetPassword();
                        VRKPacket p;
                        p.Put16(14);
                        // Lengths travel in one byte: longer texts are cut, never sent with a wrong length.
                        const size_t na = std::min<size_t>(account.size(), 255);
                        const size_t np = std::min<size_t>(password.size(), 255);
                        p.Put8(static_cast<uint32_t>(na)).PutBytes(account.data(), na);
                        p.Put8(static_cast<uint32_t>(np)).PutBytes(password.data(), np);
                        std::fill(password.begin(), password.end(), '\0');
                        p.Put16(kVersion).Put16(env_.language);
                        p.Put16(static_cast<uint16_t>(env_.halfViewCellsX + 1));
                        p.Put16(static_cast<uint16_t>(env_.halfViewCellsY + 1));
                        Send(p);
                        break;
                    }
                    case 4: {
                        VRKPacket p;
                        p.Put16(99).Put32(kVersion);
                        Send(p);
                        break;
                    }
                }
            }
            while (login.handshakePhase.load() == phase) {
                if (g_boQuitApp.load()) {
                    running_ = false;
                    return 0;
                }
                if (clock.NowMs() - tickStart > kTickMs) {
                    tickStart = clock.NowMs();
                    if (++tries >= kTicks) {
                        login.ShowText(Text(phase <= 2 ? kTextTimeoutEarly : kTextTimeoutLate));
                        return Fail();
                    }
                }
                VRKPacket* raw = nullptr;
                comm.Lock();
                const int got = comm.PopReceived(&raw);
                comm.Unlock();
                if (got) {
                    std::unique_ptr<VRKPacket> message(raw);
                    message->SetPosition(0);
                    if (HandleMessage(*message, phase) == Outcome::Failed) return Fail();
                }
                clock.SleepMs(kPollMs);
            }
        }
        login.state = kLoginDone;
        running_ = false;
        return 1;
    } catch (const std::exception& e) {
        DebugLog::Write(kSocketLogSource, 2197, "Exception: %s", e.what());
    } catch (...) {
        DebugLog::Write(kSocketLogSource, 2201, "Exception: Unknowed");
    }
    // A malformed reply ends like any other failure: the player gets the button back.
    login.ShowText(Text(kTextConnectionFailed));
    return Fail();
}

Handshake::Outcome Handshake::HandleMessage(VRKPacket& message, int phase) {
    LoginShared& login = GetLogin();
    const uint16_t id = message.Get16();
    if (id == 10 && (phase == 3 || phase == 4)) {
        Send(10);
        return Outcome::Continue;
    }
    switch (phase) {
        case 1:
            if (id == 18) {
                message.Get32();
                message.Get16();
                login.handshakePhase = 2;
            }
            break;
        case 2:
            if (id == 66) {
                // The length is unsigned: a text of 32 KiB or more is a text too.
                const uint16_t n = message.Get16();
                std::string raw(n, '\0');
                if (n > 0) message.GetBytes(raw.data(), raw.size());
                login.SetMessageOfTheDay(ExpandMessageOfTheDay(raw));
                login.handshakePhase = 3;
            }
            break;
        case 3:
            if (id == 14) return HandleLoginReply(message);
            break;
        case 4:
            if (id == 99) {
                DebugLog::Write(kSocketLogSource, 2148, "Received server version authentication.");
                if (message.Get32() == 1) {
                    login.handshakePhase = 5;
                } else {
                    DebugLog::Write(kSocketLogSource, 2158, "Receive Wrong Version.");
                    login.ShowText(Text(kTextWrongVersion));
                    return Outcome::Failed;
                }
            }
            break;
    }
    return Outcome::Continue;
}

Handshake::Outcome Handshake::HandleLoginReply(VRKPacket& message) {
    LoginShared& login = GetLogin();
    DebugLog::Write(kSocketLogSource, 1925, "Receive Registration.");
    uint8_t result = message.Get8();
    if (result == 3) {
        const bool another = env_.anotherClientLoggedIn ? env_.anotherClientLoggedIn()
                                                        : InstanceLocks::Instance().IsAnotherClientLoggedIn();
        if (!another) result = 0;
    }
    switch (result) {
        case 0: {
            message.GetString();  // not used
            const uint32_t value = message.Get32();
            if (env_.markLoggedIn)
                env_.markLoggedIn();
            else
                InstanceLocks::Instance().MarkLoggedIn();
            DebugLog::Write(kSocketLogSource, 1961, "Registering.");
            login.ShowText(Text(kTextRegistering));
            GetPlayer().loginReplyValue = value;
            login.handshakePhase = 4;
            return Outcome::Continue;
        }
        case 1: {
            DebugLog::Write(kSocketLogSource, 1987, "Receive Wrong Password.");
            const std::string refusal = NewlinesToSpaces(message.GetString());
            login.ShowText(refusal);
            login.wrongPassword = NamesWrongPassword(refusal);
            return Outcome::Failed;
        }
        case 2:
            DebugLog::Write(kSocketLogSource, 2024, "Authentification Error.");
            login.ShowText(Text(kTextAuthError));
            return Outcome::Failed;
        case 3: {
            DebugLog::Write(kSocketLogSource, 2049, "Authentification Error.");
            login.ShowText(Text(kTextAlreadyLoggedIn));
            Send(20);
            (env_.clock ? *env_.clock : SystemClock()).SleepMs(1000);
            return Outcome::Failed;
        }
        default: return Outcome::Continue;
    }
}
