#include "game/LoginScreen.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <mutex>
#include <vector>

#include "core/DebugLog.h"
#include "core/Global.h"
#include "core/Locks.h"
#include "core/LocalizedTextTable.h"
#include "core/ProcessState.h"
#include "core/UserSettings.h"
#include "display/IDirectXDraw.h"
#include "display/TextFont.h"
#include "game/LoginState.h"
#include "sprites/AnimV2Sprite.h"
#include "sprites/CV2Sprite.h"
#include "sprites/SurfaceSprite.h"

// ---- cursor tables ----

CursorTables& GetCursorTables() {
    static CursorTables tables;
    return tables;
}

CursorSpec CursorSpecOf(int n) {
    CursorSpec s;
    switch (n) {
        case 0:
        case 3:
        case 4:
        case 5:
        case 6:
        case 15:
            s.sprite = "V3_InterfaceCursorS";
            s.mask = "V3_InterfaceCursorSMask";
            break;
        case 1:
            s.framePrefix = "sword";
            s.firstFrame = 0;
            s.lastFrame = 22;
            s.frameStep = 2;
            s.frameMasks = true;
            break;
        case 2:
            s.framePrefix = "bowc";
            s.firstFrame = 0;
            s.lastFrame = 22;
            s.frameStep = 2;
            s.frameMasks = true;
            break;
        case 7:
            s.sprite = "V3_North Cursor";
            s.mask = "V3_North CursorMask";
            break;
        case 8:
            s.sprite = "V3_North-East Cursor";
            s.mask = "V3_North-East CursorMask";
            break;
        case 9:
            s.sprite = "V3_East Cursor";
            s.mask = "V3_East CursorMask";
            break;
        case 10:
            s.sprite = "V3_South-East Cursor";
            s.mask = "V3_South-East CursorMask";
            break;
        case 11:
            s.sprite = "V3_South Cursor";
            s.mask = "V3_South CursorMask";
            break;
        case 12:
            s.sprite = "V3_South-West Cursor";
            s.mask = "V3_South-West CursorMask";
            break;
        case 13:
            s.sprite = "V3_West Cursor";
            s.mask = "V3_West CursorMask";
            break;
        case 14:
            s.sprite = "V3_North-West Cursor";
            s.mask = "V3_North-West CursorMask";
            break;
        case 16:
            s.framePrefix = "glove";
            s.firstFrame = 0;
            s.lastFrame = 11;
            s.frameStep = 1;
            s.frameMasks = true;
            break;
        case 17:
            s.sprite = "V3_TalkCursor";
            s.mask = "V3_TalkCursorMask";
            break;
        case 18:
            s.framePrefix = "DoorCursor";
            s.firstFrame = 0;
            s.lastFrame = 11;
            s.frameStep = 1;
            s.frameMasks = false;
            break;
        default: break;
    }
    return s;
}

namespace {
// The door cursor's frames have two digits, the others four.
std::string FrameName(const CursorSpec& spec, int frame) {
    char digits[8];
    const bool door = std::string(spec.framePrefix) == "DoorCursor";
    std::snprintf(digits, sizeof digits, door ? "%02d" : "%04d", frame);
    return std::string(spec.framePrefix) + digits;
}
}  // namespace

void FillCursorTables(const CursorSource& source) {
    CursorTables& t = GetCursorTables();
    t.mask.fill(nullptr);
    for (int n = 0; n < CursorTables::kCount; ++n) {
        const CursorSpec spec = CursorSpecOf(n);
        if (spec.sprite) {
            t.cursor[n] = source.sprite ? source.sprite(spec.sprite) : nullptr;
            t.mask[n] = spec.mask && source.sprite ? source.sprite(spec.mask) : nullptr;
        } else if (spec.framePrefix) {
            t.cursor[n] = source.animation ? source.animation(spec) : nullptr;
        } else {
            t.cursor[n] = nullptr;
        }
    }
}

std::unique_ptr<CV2Sprite> LoadSpriteIfPresent(const std::string& name) {
    auto sprite = std::make_unique<CV2Sprite>();
    sprite->Load(name, 0, 1);
    // A missing sprite comes back as the stand-in tile: not what the caller asked for.
    if (!EqualsIgnoreCase(sprite->GetName(), name) || !sprite->GetRecord()) {
        sprite->Release();
        return nullptr;
    }
    return sprite;
}

namespace {
std::mutex g_cursorMutex;
std::vector<std::unique_ptr<CV2Sprite>> g_cursorSprites;
std::vector<std::pair<std::string, CV2Sprite*>> g_cursorByName;

CV2Sprite* KeepCursorSprite(std::unique_ptr<CV2Sprite> sprite, const std::string& key) {
    CV2Sprite* raw = sprite.get();
    if (sprite) g_cursorSprites.push_back(std::move(sprite));
    g_cursorByName.emplace_back(key, raw);
    return raw;
}
CV2Sprite* FindKept(const std::string& key, bool& found) {
    for (auto& [k, s] : g_cursorByName)
        if (k == key) {
            found = true;
            return s;
        }
    found = false;
    return nullptr;
}
}  // namespace

CursorSource DatabaseCursorSource() {
    CursorSource source;
    source.sprite = [](const std::string& name) -> CV2Sprite* {
        std::lock_guard<std::mutex> l(g_cursorMutex);
        bool found = false;
        if (CV2Sprite* s = FindKept(name, found); found) return s;
        return KeepCursorSprite(LoadSpriteIfPresent(name), name);
    };
    source.animation = [](const CursorSpec& spec) -> CV2Sprite* {
        std::lock_guard<std::mutex> l(g_cursorMutex);
        const std::string key = std::string("anim:") + spec.framePrefix;
        bool found = false;
        if (CV2Sprite* s = FindKept(key, found); found) return s;
        // Only frames the data files hold; no animation without its first frame.
        const std::string first = FrameName(spec, spec.firstFrame);
        if (!LoadSpriteIfPresent(first)) return KeepCursorSprite(nullptr, key);
        auto anim = std::make_unique<AnimV2Sprite>();
        const std::string firstMask = first + "Mask";
        anim->SetFirstFrame(first.c_str(), spec.frameMasks ? firstMask.c_str() : nullptr);
        for (int f = spec.firstFrame + spec.frameStep; f <= spec.lastFrame; f += spec.frameStep) {
            const std::string frame = FrameName(spec, f);
            if (!LoadSpriteIfPresent(frame)) continue;
            const std::string mask = frame + "Mask";
            anim->AddFrame(frame.c_str(), spec.frameMasks ? mask.c_str() : nullptr);
        }
        anim->Start();
        return KeepCursorSprite(std::move(anim), key);
    };
    return source;
}

void FreeCursorSprites() {
    CursorTables& t = GetCursorTables();
    t.cursor.fill(nullptr);
    t.mask.fill(nullptr);
    std::lock_guard<std::mutex> l(g_cursorMutex);
    for (auto& s : g_cursorSprites)
        if (s) s->Release();
    g_cursorSprites.clear();
    g_cursorByName.clear();
}

// ---- the pass logic ----

LoginScreen::LoginScreen(LoginScreenEnvironment env) : env_(std::move(env)) {}

bool LoginScreen::Quitting() const { return (env_.quit ? *env_.quit : g_boQuitApp).load(); }

std::string LoginScreen::Text(int id) const { return env_.text ? env_.text(id) : LocalizedTextTable::Get(id); }

void LoginScreen::Enter() {
    GetLogin().state = kLoginConnect;
    const bool noAccount = env_.accountEmpty ? env_.accountEmpty() : true;
    if (noAccount && !(env_.runLauncher && env_.runLauncher(0))) leave_ = true;
    cursor_ = true;
}

void LoginScreen::Connect() {
    LoginShared& login = GetLogin();
    const ServerAddress address =
        ParseServerAddress(env_.accountIp ? env_.accountIp() : UserSettings::Instance().GetAccountIp());
    const bool connected = env_.connect && env_.connect(address.host, address.port);
    if (connected) {
        login.ShowText(Text(kTextConnecting));
        login.handshakePhase = 1;
        if (env_.startHandshake) env_.startHandshake();
    } else {
        DEBUG_LOG("login: no connection to %s:%u", address.host.c_str(), unsigned{address.port});
        login.ShowText(Text(kTextConnectionFailed));
        if (env_.startConnectFailed) env_.startConnectFailed();
    }
}

void LoginScreen::Pass() {
    LoginShared& login = GetLogin();
    LoginFrame frame;
    frame.state = login.state.load();
    if (frame.state == kLoginFailed || frame.state == kLoginWaiting) frame.lines = login.Lines();
    frame.mouseX = mouseX_;
    frame.mouseY = mouseY_;
    frame.showCursor = cursor_;
    if (env_.draw) button_ = env_.draw(frame);
    // A key typed while connecting or before the failure showed was meant for no button of it.
    const bool panel = frame.state == kLoginFailed || frame.state == kLoginWaiting;
    if (panel && frame.state != shownState_ && env_.dropKeys) env_.dropKeys();
    shownState_ = frame.state;
    if (frame.state == kLoginDone) {
        if (env_.finishLogin) env_.finishLogin();
        leave_ = true;
    }
    (env_.clock ? *env_.clock : SystemClock()).SleepMs(kPassSleepMs);

    bool click = false;
    if (env_.readMouse) env_.readMouse(mouseX_, mouseY_, click);

    switch (frame.state) {
        case kLoginConnect: Connect(); break;
        case kLoginFailed: {
            const uint8_t key = env_.takeKey ? env_.takeKey() : 0;
            bool hit = false;
            if (click && button_.Contains(mouseX_, mouseY_)) {
                if (env_.playClick) env_.playClick();
                hit = true;
            }
            if (!hit && key != kKeyEnter && key != kKeyEscape) break;
            if (env_.launcherActive && env_.launcherActive()) {
                login.wrongPassword = false;
                if (env_.closeConnection) env_.closeConnection();
                if (env_.runLauncher && env_.runLauncher(1))
                    login.state = kLoginConnect;
                else
                    leave_ = true;
            } else if (login.wrongPassword.load()) {
                if (env_.postClose) env_.postClose(0x6969);
            } else {
                login.state = kLoginConnect;
            }
            break;
        }
        default: break;
    }
}

void LoginScreen::RunLoop() {
    while (!leave_ && !Quitting()) {
        LockGameLogic();
        try {
            Pass();
        } catch (...) {
            UnlockGameLogic();
            throw;
        }
        UnlockGameLogic();
    }
}

// ---- drawing ----

void DrawLoadingBackground(CV2Sprite* sprite) {
    if (!sprite || !sprite->GetRecord()) return;
    try {
        sprite->DrawEx(0, 0, nullptr, nullptr);
    } catch (...) {
        DebugLog::Write("VRKSocket", __LINE__, "exception 1");
    }
}

struct LoginPainter::Impl {
    std::function<void()> drawLegalLine;
    std::function<void(int32_t, int32_t)> drawCursor;
    std::function<std::string(int)> text;
    std::unique_ptr<CV2Sprite> background, panel, panelMask, button, buttonHover, unusedPanel, unusedMask;
    TextFont menuFont;
    TextFont labelFont;
    RECT clip{0, 0, 0, 0};
    SpriteDrawParams params;
};

namespace {

void FillRect(DDrawSurface* surface, int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour) {
    if (!surface) return;
    RECT r{left, top, right, bottom};
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = colour;
    surface->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}
}  // namespace

LoginPainter::LoginPainter(std::function<void()> drawLegalLine, std::function<void(int32_t, int32_t)> drawCursor,
                           std::function<std::string(int)> text)
    : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.drawLegalLine = std::move(drawLegalLine);
    m.drawCursor = std::move(drawCursor);
    m.text = std::move(text);
    char name[32];
    std::snprintf(name, sizeof name, "back-loading-%d", UserSettings::Instance().GetLoadingBackgroundId());
    m.background = LoadSpriteIfPresent(name);
    m.panel = LoadSpriteIfPresent("V3_LoginBackEmptyNew");
    m.panelMask = LoadSpriteIfPresent("V3_LoginBackEmptyNewMask");
    m.button = LoadSpriteIfPresent("V3_Btn92x24_N");
    m.buttonHover = LoadSpriteIfPresent("V3_Btn92x24_H");
    m.unusedPanel = LoadSpriteIfPresent("V3_LoginBackNew");
    m.unusedMask = LoadSpriteIfPresent("V3_LoginBackNewMask");
    m.menuFont.CreateFromFace("Verdana", 6, 14, 400);
    m.labelFont.CreateFromFace("QYX BrackwellV2", 5, 24, 600);
    const Global& g = Global::GetInstance();
    m.clip = RECT{0, 0, g.GetViewWidth(), g.GetViewHeight()};
    m.params.clipRect = &m.clip;
}

LoginPainter::~LoginPainter() {
    Impl& m = *impl_;
    for (auto* s : {&m.background, &m.panel, &m.panelMask, &m.button, &m.buttonHover, &m.unusedPanel, &m.unusedMask})
        if (*s) (*s)->Release();
}

ButtonRect LoginPainter::Draw(const LoginFrame& frame) {
    Impl& m = *impl_;
    ButtonRect button;
    IDirectXDraw* display = GetDirectXDraw();
    if (!display) return button;
    ClearBackBuffer();
    DrawLoadingBackground(m.background.get());
    if (m.drawLegalLine) m.drawLegalLine();

    if (frame.state == kLoginFailed || frame.state == kLoginWaiting) {
        // The view of the settings, unless the back buffer is smaller: the panel stays on screen.
        int32_t viewW = Global::GetInstance().GetViewWidth();
        int32_t viewH = Global::GetInstance().GetViewHeight();
        if (DDrawSurface* back = display->GetBackBuffer()) {
            viewW = std::min<int32_t>(viewW, back->GetWidth());
            viewH = std::min<int32_t>(viewH, back->GetHeight());
        }
        const int32_t panelW = m.panel ? m.panel->GetWidth() : kFallbackPanelWidth;
        const int32_t panelH = m.panel ? m.panel->GetHeight() : kFallbackPanelHeight;
        const int32_t x = (viewW - panelW) / 2;
        const int32_t y = ((viewH - panelH) / 5) * 2;
        if (m.panel)
            m.panel->DrawEx(x, y, &m.params, m.panelMask.get());
        else
            FillRect(display->GetBackBuffer(), x, y, x + panelW, y + panelH, display->PackColor(24, 20, 16));
        const int32_t bx = x + 150, by = y + 185;
        const int32_t bw = m.button ? m.button->GetWidth() : kFallbackButtonWidth;
        const int32_t bh = m.button ? m.button->GetHeight() : kFallbackButtonHeight;
        button = ButtonRect{bx, by, bx + bw, by + bh};
        if (frame.state == kLoginFailed) {
            const bool hover = button.Contains(frame.mouseX, frame.mouseY);
            CV2Sprite* face = hover && m.buttonHover ? m.buttonHover.get() : m.button.get();
            if (face)
                face->DrawEx(bx, by, &m.params, nullptr);
            else
                FillRect(display->GetBackBuffer(), bx, by, bx + bw, by + bh,
                         hover ? display->PackColor(96, 80, 48) : display->PackColor(64, 52, 32));
        }
        qyx::platform::HDC dc = nullptr;
        display->GetBackBufferDC(&dc);
        if (dc) {
            if (frame.state == kLoginFailed) {
                const std::string label = m.text ? m.text(LoginScreen::kTextButton) : "";
                const int32_t w = m.menuFont.GetTextWidth(dc, label);
                m.menuFont.DrawColorText(dc, bx + (bw - w) / 2, by + 5, 0x4F8AB2, 0, label, 0);
            }
            for (int i = 0; i < 5; ++i) {
                const std::string& line = frame.lines[static_cast<size_t>(i)];
                if (line.empty()) continue;
                const int32_t w = m.labelFont.GetTextWidth(dc, line);
                m.labelFont.DrawColorText(dc, x + (panelW - w) / 2, y + 80 + 20 * i, 0xFFFFFF, 0, line, 0);
            }
            display->ReleaseBackBufferDC(dc);
        }
    }
    if (frame.showCursor && m.drawCursor) m.drawCursor(frame.mouseX, frame.mouseY);
    FlipBackBuffer();
    return button;
}
