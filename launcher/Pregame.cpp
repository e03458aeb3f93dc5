#include "launcher/Pregame.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "core/Clock.h"
#include "core/ProcessState.h"
#include "core/UserSettings.h"
#include "core/WindowEvents.h"
#include "display/IDirectXDraw.h"
#include "display/TextFont.h"

namespace pregame {

namespace {
std::atomic<bool> g_active{false};
constexpr uint32_t kPassMs = 25;
constexpr const char* kDefaultServer = "127.0.0.1:11677";

void Wipe(std::string& s) {
    std::fill(s.begin(), s.end(), '\0');
    s.clear();
}
}  // namespace

LoginForm::LoginForm(std::string account, std::string server)
    : account_(std::move(account)), server_(std::move(server)) {
    if (account_.size() > kMaxAccount) account_.resize(kMaxAccount);
    if (server_.size() > kMaxServer) server_.resize(kMaxServer);
    focus_ = account_.empty() ? kAccount : kPassword;
}

LoginForm::~LoginForm() { Wipe(password_); }

std::string& LoginForm::FieldText(int field) {
    return field == kAccount ? account_ : field == kPassword ? password_ : server_;
}

size_t LoginForm::FieldMax(int field) const {
    return field == kAccount ? kMaxAccount : field == kPassword ? kMaxPassword : kMaxServer;
}

std::string LoginForm::Shown(int field) const {
    if (field == kPassword) return std::string(password_.size(), '*');
    return field == kAccount ? account_ : server_;
}

LoginForm::Outcome LoginForm::Key(uint8_t key) {
    switch (key) {
        case 0: return Outcome::None;
        case 27: return Outcome::Quit;
        case 13:
            if (account_.empty()) {
                focus_ = kAccount;
                return Outcome::None;
            }
            if (server_.empty()) {
                focus_ = kServer;
                return Outcome::None;
            }
            return Outcome::Connect;
        case kKeyTab:
        case kKeyDown: focus_ = (focus_ + 1) % 3; return Outcome::None;
        case kKeyUp: focus_ = (focus_ + 2) % 3; return Outcome::None;
        case 8: {
            std::string& text = FieldText(focus_);
            if (!text.empty()) {
                text.back() = '\0';
                text.pop_back();
            }
            return Outcome::None;
        }
        default: break;
    }
    // Printable characters of the code page; no blanks in an account or a server address.
    if (key < 32 || key == 127) return Outcome::None;
    if (key == ' ' && focus_ != kPassword) return Outcome::None;
    std::string& text = FieldText(focus_);
    if (text.size() < FieldMax(focus_)) text.push_back(static_cast<char>(key));
    return Outcome::None;
}

namespace {

void DrawForm(const LauncherContext& context, const LoginForm& form, TextFont& font, TextFont& title) {
    IDirectXDraw* display = GetDirectXDraw();
    if (!display) return;
    ClearBackBuffer();
    DrawLoadingBackground(context.background);
    DDrawSurface* back = display->GetBackBuffer();
    if (!back) return;
    const int32_t width = back->GetWidth();
    const int32_t height = back->GetHeight();
    const int32_t left = width / 2 - 200;
    const int32_t top = height / 3;
    qyx::platform::HDC dc = nullptr;
    display->GetBackBufferDC(&dc);
    if (!dc) return;
    title.DrawColorText(dc, left, top - 50, 0xFFFFFF, 0, "Morvane", 0);
    static const char* kLabels[3] = {"Account", "Password", "Server"};
    for (int i = 0; i < 3; ++i) {
        const uint32_t colour = form.Focus() == i ? 0x4FD8FF : 0xC0C0C0;
        const int32_t y = top + 34 * i;
        font.DrawPlainText(dc, left, y, colour, kLabels[i], 0);
        std::string shown = form.Shown(i);
        if (form.Focus() == i) shown += '_';
        font.DrawPlainText(dc, left + 110, y, 0xFFFFFF, shown, 0);
    }
    font.DrawPlainText(dc, left, top + 34 * 3 + 16, 0x909090, "Tab: next field   Enter: connect   Escape: quit", 0);
    display->ReleaseBackBufferDC(dc);
}

}  // namespace

int Run(LauncherContext& context, int mode) {
    g_active = true;
    UserSettings& settings = UserSettings::Instance();
    std::string account = mode == kModeLogin && !g_LoginAccount.empty() ? g_LoginAccount : settings.GetAccountLast();
    std::string server = settings.GetAccountIp();
    if (server.empty()) server = kDefaultServer;
    LoginForm form(account, server);
    TextFont font, title;
    font.CreateFromFace("Verdana", 7, 16, 400);
    title.CreateFromFace("QYX BrackwellV2", 10, 33, 600);
    FrontEndKey::Instance().Clear();  // keys left from before are not typed into the form
    while (!g_boQuitApp.load()) {
        DrawForm(context, form, font, title);
        FlipBackBuffer();
        SystemClock().SleepMs(kPassMs);
        switch (form.Key(FrontEndKey::Instance().Take())) {
            case LoginForm::Outcome::None: break;
            case LoginForm::Outcome::Quit:
                if (context.playClick) context.playClick();
                return 1;
            case LoginForm::Outcome::Connect: {
                if (context.playClick) context.playClick();
                WipeString(g_LoginPassword);
                g_LoginAccount = form.Account();
                g_LoginPassword = form.Password();
                settings.SetAccountLast(form.Account());
                settings.SetAccountIp(form.Server());
                if (settings.GetServerName().empty()) settings.SetServerName(form.Server());
                return 0;
            }
        }
    }
    return 1;
}

bool IsActive() { return g_active.load(); }

}  // namespace pregame
