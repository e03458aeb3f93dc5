#include "game/CharacterScreens.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "core/DebugLog.h"
#include "core/ExitState.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "core/Locks.h"
#include "core/ProcessState.h"
#include "core/StringUtils.h"
#include "core/UserSettings.h"
#include "core/Version.h"
#include "core/WindowEvents.h"
#include "display/IDirectXDraw.h"
#include "display/TextFont.h"
#include "display/WordWrap.h"
#include "game/AccountCharacters.h"
#include "game/LoginState.h"
#include "game/PlayerRecord.h"
#include "Network/Comm.h"
#include "platform/Input.h"
#include "platform/PortableText.h"
#include "platform/TraceLog.h"
#include "platform/WindowMessages.h"
#include "sprites/CV2Sprite.h"
#include "sprites/RandomGenerator.h"

namespace {
namespace pt = qyx::platform;
using S = FrontEndSprite;
using P = ScreenSpot;

constexpr const char* kCharacterScreensLogSource = "VRKSocket";
constexpr int kExceptionLine = 5702;
constexpr int kUnknownExceptionLine = 5706;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kHighlight = 0xA5AF5A;
constexpr uint32_t kMenuLabel = 0x4F8AB2;
constexpr uint32_t kErrorColour = 0x1E1E8C;
constexpr uint32_t kWarning = 0x0080FF;
constexpr uint32_t kRed = 0x0000FF;

constexpr uint32_t kPassSleepMs = 25;
constexpr uint32_t kPresentSleepMs = 10;
constexpr uint32_t kCheckEveryMs = 2000;
constexpr uint32_t kSilenceMs = 90000;
constexpr uint32_t kMousePollSliceMs = 5;
constexpr int kPageWidth = 520;
constexpr int kQuestionWidth = 329;
constexpr int kHintWidth = 246;
constexpr uint32_t kDoubleClickMs = 250;

CharacterScreenHooks g_characterScreenHooks;
std::mutex g_characterScreenHooksMutex;

// The fonts of the screens, by face and size.
enum FontId { kTitleFont, kPageFont, kLabelFont, kListFont, kMenuFont, kQuestionFont, kSmallFont, kFontCount };
struct FontSpec {
    const char* face;
    int32_t height, width, weight;
};
constexpr FontSpec kFonts[kFontCount] = {
    {"QYX BrackwellV2", 33, 10, 600},  // titles
    {"QYX BrackwellV2", 23, 0, 400},   // text pages
    {"QYX BrackwellV2", 24, 5, 600},   // labels
    {"Verdana", 17, 5, 600},           // list rows
    {"Verdana", 14, 6, 400},           // menu and error footer
    {"Verdana", 14, 6, 400},           // questions and answers
    {"Verdana", 13, 6, 400},           // hints
};

// The pixels a button's caption keeps clear inside each edge of its button: its frame and a gap.
constexpr int kCaptionMargin = 4;

// The plain arrow drawn when no game cursor is hooked in: white with a black edge.
constexpr const char* kArrow[] = {
    "X",         "XX",        "X.X",     "X..X",     "X...X",     "X....X",    "X.....X",  "X......X",
    "X.......X", "X....XXXX", "X..X..X", "X.X X..X", "XX   X..X", "X    X..X", "      XX",
};

void DrawPlainArrow(int x, int y) {
    IDirectXDraw* display = GetDirectXDraw();
    DDrawSurface* back = display ? display->GetBackBuffer() : nullptr;
    if (!back) return;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    if (back->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK) return;
    auto* pixels = static_cast<uint16_t*>(desc.lpSurface);
    const int w = static_cast<int>(desc.dwWidth), h = static_cast<int>(desc.dwHeight);
    const int pitch = static_cast<int>(desc.lPitch) / 2;
    for (int row = 0; row < int(std::size(kArrow)); ++row) {
        const int py = y + row;
        if (py < 0 || py >= h) continue;
        for (int col = 0; kArrow[row][col]; ++col) {
            const int px = x + col;
            const char c = kArrow[row][col];
            if (px < 0 || px >= w || c == ' ') continue;
            pixels[size_t(py) * size_t(pitch) + size_t(px)] = c == 'X' ? 0x0000 : 0xFFFF;
        }
    }
    back->Unlock(nullptr);
}
}  // namespace

// ---- hooks and the click sound ----

void SetCharacterScreenHooks(CharacterScreenHooks hooks) {
    std::lock_guard<std::mutex> lock(g_characterScreenHooksMutex);
    g_characterScreenHooks = std::move(hooks);
}

CharacterScreenHooks& GetCharacterScreenHooks() { return g_characterScreenHooks; }

void CreateDropItemSound() {
    if (g_characterScreenHooks.createClickSound) g_characterScreenHooks.createClickSound();
}
void DestroyDropItemSound() {
    if (g_characterScreenHooks.destroyClickSound) g_characterScreenHooks.destroyClickSound();
}
void PlayDropItemSound() {
    if (g_characterScreenHooks.playClickSound) g_characterScreenHooks.playClickSound();
}

// ---- mouse ----

void FrontEndMouse::Apply(int x, int y, bool leftDown) {
    x_ = x;
    y_ = y;
    if (down_ && !leftDown) {
        const uint32_t now = clock_.NowMs();
        pending_ = clickedBefore_ && now - lastClick_ <= kDoubleClickMs ? 3 : 2;
        clickedBefore_ = true;
        lastClick_ = now;
    }
    down_ = leftDown;
}

void FrontEndMouse::Poll() {
    // Every transition since the last poll, so that a press and a release that came together click.
    pt::InputState state{};
    bool more = true;
    while (more) {
        more = pt::TakeInputSample(buttons_, state);
        Apply(state.x, state.y, state.buttons[0] != 0);
    }
}

FrontEndMouseState FrontEndMouse::Read() {
    FrontEndMouseState s{x_, y_, down_ ? 1 : 0};
    if (pending_) {
        s.left = pending_;
        pending_ = 0;
    }
    return s;
}

// ---- the painter: sprites, fonts and wrapped texts of one call ----

struct CharacterScreens::Painter {
    std::array<std::unique_ptr<CV2Sprite>, kFrontEndSpriteCount> sprites;
    std::array<bool, kFrontEndSpriteCount> present{};  // loaded under its own name
    std::array<std::unique_ptr<TextFont>, kFontCount> fonts;
    WordWrap intro, version, message;
    std::array<WordWrap, 4> hints;
    std::array<WordWrap, 8> questions;
    std::array<std::array<WordWrap, 5>, 8> answers;
    pt::HDC dc = nullptr;
    std::function<std::string(int)> text;
    // Texts of the frame looked up once per call.
    std::unordered_map<int, std::string> textCache;

    const std::string& Text(int id) {
        auto it = textCache.find(id);
        if (it == textCache.end()) it = textCache.emplace(id, text ? text(id) : std::string()).first;
        return it->second;
    }

    void MakeFonts() {
        for (int i = 0; i < kFontCount; ++i) {
            fonts[size_t(i)] = std::make_unique<TextFont>();
            fonts[size_t(i)]->SetLogFont(
                pt::AntialiasedLogFont(kFonts[i].face, kFonts[i].height, kFonts[i].width, kFonts[i].weight));
            fonts[size_t(i)]->CreateFontHandle();
        }
    }

    void LoadSprites(int backgroundId) {
        for (int i = 0; i < kFrontEndSpriteCount; ++i) {
            const std::string name = FrontEndSpriteName(static_cast<S>(i), backgroundId);
            auto sprite = std::make_unique<CV2Sprite>();
            sprite->Load(name, 0, 1);
            present[size_t(i)] = sprite->GetRecord() != nullptr && ToLower(sprite->GetName()) == ToLower(name);
            sprites[size_t(i)] = std::move(sprite);
        }
    }

    void ReleaseSprites() {
        for (auto& s : sprites)
            if (s) s->Release();
        for (auto& s : sprites) s.reset();
    }

    SpriteSize Size(S s) const {
        const CV2Sprite* sprite = sprites[size_t(s)].get();
        if (!sprite || !sprite->GetRecord()) return {};
        return {sprite->GetWidth(), sprite->GetHeight()};
    }

    // Draws a sprite of a set with the set's mask (when that mask exists under its own name).
    void Sprite(S s, int x, int y, S mask = S::Count) {
        CV2Sprite* sprite = sprites[size_t(s)].get();
        if (!sprite || !sprite->GetRecord()) return;
        CV2Sprite* m = mask != S::Count && present[size_t(mask)] ? sprites[size_t(mask)].get() : nullptr;
        sprite->DrawEx(x, y, nullptr, m);
    }

    const TextFont* Font(int f) const { return fonts[size_t(f)].get(); }
    int Width(int f, std::string_view t) const {
        const TextFont* font = Font(f);
        return font && dc && !t.empty() ? font->GetTextWidth(dc, t) : 0;
    }
    int LineHeight(int f) const {
        const TextFont* font = Font(f);
        return font && dc ? font->GetLineHeight(dc) : 0;
    }
    void Draw(int f, int x, int y, uint32_t colour, std::string_view t) const {
        const TextFont* font = Font(f);
        if (font && dc && !t.empty()) font->DrawColorText(dc, x, y, colour, 0, t, 0);
    }
    // Centred in `span` pixels from `left`.
    void Centred(int f, int left, int span, int y, uint32_t colour, std::string_view t) const {
        Draw(f, left + (span - Width(f, t)) / 2, y, colour, t);
    }
    // A caption in the label font at `y`, given `room` pixels from `left`: a typeface wider than
    // the game's own would cross the button's edges (or the arrow beside it), so a caption that
    // does not fit with kCaptionMargin clear on each side is drawn in the bold list font, and
    // failing that in the menu font, on the label line's middle. Centred, or from `left`.
    void Caption(int left, int room, int y, uint32_t colour, std::string_view t, bool centred) const {
        int font = kLabelFont;
        for (const int f : {kLabelFont, kListFont, kMenuFont}) {
            font = f;
            if (Width(f, t) <= room - 2 * kCaptionMargin) break;
        }
        const int line = font == kLabelFont ? y : y + (LineHeight(kLabelFont) - LineHeight(font)) / 2;
        const int x = centred ? left + (room - Width(font, t)) / 2 : left;
        Draw(font, x, line, colour, t);
    }

    void Wrap(WordWrap& wrap, int width, int font) { wrap.WrapToWidth(width, Font(font), false); }
};

// ---- the loop ----

CharacterScreensEnvironment DefaultCharacterScreensEnvironment() {
    static FrontEndMouse mouse;
    CharacterScreensEnvironment env;
    env.clock = &SystemClock();
    env.popReply = [](std::unique_ptr<VRKPacket>& out) {
        Comm& comm = Comm::Get();
        VRKPacket* raw = nullptr;
        comm.Lock();
        const int got = comm.PopReceived(&raw);
        comm.Unlock();
        out.reset(raw);
        return got != 0 && raw != nullptr;
    };
    env.serverAlive = [] { return Comm::Get().IsServerAlive(); };
    env.takeKey = [] { return FrontEndKey::Instance().Take(); };
    env.dropKeys = [] { FrontEndKey::Instance().Clear(); };
    env.readMouse = [] { return mouse.Read(); };
    env.pollMouse = [] { mouse.Poll(); };
    env.quitting = [] { return g_boQuitApp.load(); };
    env.publishState = [](int8_t s) {
        g_FrontEndState.store(s);
        // Each screen shown is a trace line: scripts and tests follow the screens with it.
        static std::atomic<int> traced{-1};
        if (traced.exchange(s) != s) qyx::platform::TraceLog("front end: screen %d", int{s});
    };
    env.lockGameLogic = [] { LockGameLogic(); };
    env.unlockGameLogic = [] { UnlockGameLogic(); };
    env.messageOfTheDay = [] { return GetLogin().TakeMessageOfTheDay().value_or(std::string()); };
    env.versionLabel = [](const std::string& prefix) { return GetVersionLabel(prefix); };
    env.backgroundId = [] { return UserSettings::Instance().GetLoadingBackgroundId(); };
    env.present = [] { FlipBackBuffer(); };
    FrontEndEnvironment& fe = env.frontEnd;
    fe.send = [](const VRKPacket& p) { Comm::Get().SendPacket(p); };
    fe.mnemonic = [](int id) { return LocalizedTextTable::GetMnemonic(id); };
    fe.text = [](int id) { return LocalizedTextTable::Get(id); };
    fe.random = [](int lo, int hi) { return RandomGenerator::Get().Range(lo, hi); };
    fe.lastPlayer = [] { return UserSettings::Instance().GetLastPlayer(); };
    fe.playClick = [] { PlayDropItemSound(); };
    fe.closeWindow = [](uint32_t marker) {
        if (!pt::PostWindowMessage(kMsgClose, static_cast<intptr_t>(marker)))
            DEBUG_LOG("character screens: the close request %X could not be posted", marker);
    };
    fe.serverEndedSession = [](int text) {
        ExitState::Instance().SetError(1, LocalizedTextTable::Get(text));
        ExitState::Instance().RequestExit(true);
    };
    fe.sleep = [](uint32_t ms) { SystemClock().SleepMs(ms); };
    fe.setOwnType = [](int16_t type) {
        if (g_characterScreenHooks.setOwnObjectType) g_characterScreenHooks.setOwnObjectType(type);
    };
    return env;
}

CharacterScreens::CharacterScreens(CharacterScreensEnvironment env) : env_(std::move(env)), machine_(env_.frontEnd) {
    if (!env_.clock) env_.clock = &SystemClock();
}

CharacterScreens::~CharacterScreens() { Release(); }

void CharacterScreens::Release() {
    if (released_) return;
    released_ = true;
    DestroyDropItemSound();
    if (painter_) painter_->ReleaseSprites();
    painter_.reset();
}

void CharacterScreens::Enter(int8_t state) {
    if (g_characterScreenHooks.prepareInput) g_characterScreenHooks.prepareInput();
    machine_.Enter(state);  // clears the character list
    released_ = false;
    const std::string motd = env_.messageOfTheDay ? env_.messageOfTheDay() : std::string();
    if (env_.draw) {
        painter_ = std::make_unique<Painter>();
        Painter& p = *painter_;
        p.text = env_.frontEnd.text;
        p.MakeFonts();
        for (int q = 0; q < 8; ++q) {
            p.questions[size_t(q)].AddText(p.Text(106 + 6 * q));
            p.Wrap(p.questions[size_t(q)], kQuestionWidth, kQuestionFont);
            for (int a = 0; a < 5; ++a) {
                WordWrap& w = p.answers[size_t(q)][size_t(a)];
                w.AddText(p.Text(107 + 6 * q + a));
                p.Wrap(w, kQuestionWidth, kQuestionFont);
            }
        }
        for (int id : {45, 46, 47, 92, 93}) {
            p.intro.AddText(p.Text(id));
            p.intro.AddText("<> <>");
        }
        p.Wrap(p.intro, kPageWidth, kPageFont);
        const std::string label = env_.versionLabel ? env_.versionLabel(p.Text(9)) : p.Text(9);
        p.version.AddText(label);
        p.version.AddText("<> <>");
        for (int id : {736, 755, 783, 786}) {
            p.version.AddText(p.Text(id));
            p.version.AddText("<> <>");
        }
        p.version.AddText(p.Text(787));
        p.version.AddText("<> <> <>");
        p.version.AddText(std::string(77, '-'));
        p.version.AddText("<> <> <>");
        p.Wrap(p.version, kPageWidth, kPageFont);
        p.message.AddText(motd);
        p.Wrap(p.message, kPageWidth, kPageFont);
        const int hintTexts[4] = {695, 705, 706, 707};
        for (int i = 0; i < 4; ++i) {
            p.hints[size_t(i)].AddText(p.Text(hintTexts[i]));
            p.Wrap(p.hints[size_t(i)], kHintWidth, kSmallFont);
        }
        p.LoadSprites(env_.backgroundId ? env_.backgroundId() : 1);
    }
    CreateDropItemSound();
    caret_ = CaretBlink{};
    pose_ = FigurePose{};
    click_ = false;
    if (g_characterScreenHooks.showCursor) g_characterScreenHooks.showCursor();
    // Keys typed while connecting and loading were meant for no screen of these: the first screen
    // takes only what is typed once it shows.
    if (env_.dropKeys) env_.dropKeys();
    lastReply_ = lastCheck_ = env_.clock->NowMs();
    if (env_.publishState) env_.publishState(machine_.State());
}

void CharacterScreens::SleepPolling(uint32_t ms) {
    while (ms > 0) {
        const uint32_t slice = std::min(ms, kMousePollSliceMs);
        env_.clock->SleepMs(slice);
        ms -= slice;
        if (env_.pollMouse) env_.pollMouse();
    }
}

void CharacterScreens::ReadReplies() {
    if (!env_.popReply) return;
    for (;;) {
        env_.clock->SleepMs(0);
        std::unique_ptr<VRKPacket> reply;
        if (!env_.popReply(reply) || !reply) return;
        lastReply_ = env_.clock->NowMs();
        machine_.HandleReply(*reply);
    }
}

FrontEndGeometry CharacterScreens::Geometry() const {
    FrontEndGeometry g;
    const Global& global = Global::GetInstance();
    g.viewWidth = global.GetViewWidth();
    g.viewHeight = global.GetViewHeight();
    if (painter_) {
        const Painter* p = painter_.get();
        g.size = [p](FrontEndSprite s) { return p->Size(s); };
    } else {
        g.size = env_.spriteSizes;
    }
    return g;
}

CharacterScreens::PassResult CharacterScreens::Pass() {
    if (machine_.Leave()) return PassResult::Left;
    if (env_.quitting && env_.quitting()) return PassResult::Quit;
    caret_.Pass();
    struct GameLogicGuard {
        const CharacterScreensEnvironment& env;
        explicit GameLogicGuard(const CharacterScreensEnvironment& e) : env(e) {
            if (env.lockGameLogic) env.lockGameLogic();
        }
        ~GameLogicGuard() {
            if (env.unlockGameLogic) env.unlockGameLogic();
        }
    } guard(env_);
    try {
        SleepPolling(kPassSleepMs);
        const uint32_t now = env_.clock->NowMs();
        if (now - lastCheck_ > kCheckEveryMs) {
            lastCheck_ = now;
            if (now - lastReply_ > kSilenceMs) machine_.ConnectionLost();
        }
        DrawFrame();
        if (env_.readMouse) {
            const FrontEndMouseState m = env_.readMouse();
            if (env_.draw && painter_) {
                if (g_characterScreenHooks.drawCursor)
                    g_characterScreenHooks.drawCursor(m.x, m.y);
                else
                    DrawPlainArrow(m.x, m.y);
            }
            if (m.left == 2 || m.left == 3) click_ = true;
        }
        if (env_.draw && env_.present) env_.present();
        SleepPolling(kPresentSleepMs);
        if (env_.serverAlive && !env_.serverAlive()) machine_.ConnectionLost();
        ReadReplies();
        if (env_.readMouse) {
            const FrontEndMouseState m = env_.readMouse();
            mouseX_ = m.x;
            mouseY_ = m.y;
            if (m.left == 2 || m.left == 3) click_ = true;
        }
        FrontEndInput input;
        if (click_) {
            const AccountCharacters& chars = AccountCharacters::Instance();
            input = HitTest(ScreenElements(machine_.State(), Geometry(), machine_.FirstRow(), chars.Count()), mouseX_,
                            mouseY_);
        }
        click_ = false;
        input.key = env_.takeKey ? env_.takeKey() : 0;
        machine_.HandleInput(input);
        if (env_.publishState) env_.publishState(machine_.State());
        if (machine_.Closed()) return PassResult::Closed;
    } catch (const std::exception& e) {
        DebugLog::Write(kCharacterScreensLogSource, kExceptionLine, "Exception: %s", e.what());
        return PassResult::Failed;
    } catch (...) {
        DebugLog::Write(kCharacterScreensLogSource, kUnknownExceptionLine, "Exception: Unknowed");
        return PassResult::Failed;
    }
    return PassResult::Continue;
}

bool CharacterScreens::Run() {
    PassResult r;
    while ((r = Pass()) == PassResult::Continue) {
    }
    Release();
    return r == PassResult::Left;
}

// ---- drawing ----

// One frame of a screen on the back buffer: what the screens' drawers share (the placed panel, the
// pointer, the hover highlight, the title, the figure), and a drawer per screen.
struct CharacterScreens::FrameDrawer {
    CharacterScreens& screens;
    FrontEnd& machine;
    Painter& p;
    const FrontEndGeometry g;
    const int W, H;
    const int mx, my;
    const int8_t state;
    const AccountCharacters& chars;
    const RECT view;
    const ScreenPanel panel;
    const int x, y;  // the panel's corner

    FrameDrawer(CharacterScreens& s, Painter& painter)
        : screens(s),
          machine(s.machine_),
          p(painter),
          g(s.Geometry()),
          W(g.viewWidth),
          H(g.viewHeight),
          mx(s.mouseX_),
          my(s.mouseY_),
          state(machine.State()),
          chars(AccountCharacters::Instance()),
          view{0, 0, W, H},
          panel(PanelOf(state, g)),
          x(panel.x),
          y(panel.y) {}

    // ---- what the screens share ----

    bool Hover(S normal, int bx, int by) const { return IsPointInSprite(true, mx, my, p.Size(normal), bx, by); }
    void Button(S normal, S high, S mask, int bx, int by) {
        p.Sprite(Hover(normal, bx, by) ? high : normal, bx, by, mask);
    }
    // A button at its row of the layout table.
    void Button(S normal, S high, S mask, const SpotRow& at) { Button(normal, high, mask, at.Left(x), at.Top(y)); }
    // A text centred in the room of its row (the repeated element i of the row).
    void Centred(int font, const SpotRow& at, uint32_t colour, std::string_view text, int i = 0) {
        p.Centred(font, at.Left(x, i), at.width, at.Top(y, i), colour, text);
    }
    void Panel() { p.Sprite(panel.sprite, x, y, panel.mask); }
    void CornerBack() {
        const auto [bx, by] = g.CornerBack();
        Button(S::PrevN, S::PrevH, S::PrevMask, bx, by);
    }
    // The screen's title centred at the top: a black shadow up-left (and down-right with `three`)
    // under the white text.
    void Title(int id, bool three) {
        constexpr int top = Place(layout::kEveryScreen, P::Title).y;
        const std::string& t = p.Text(id);
        const int cx = (W - p.Width(kTitleFont, t)) / 2;
        p.Draw(kTitleFont, cx - 1, top - 1, kBlack, t);
        if (three) p.Draw(kTitleFont, cx + 1, top + 1, kBlack, t);
        p.Draw(kTitleFont, cx, top, kWhite, t);
    }
    void Figure(const SpotRow& at, int direction, int16_t type, const std::array<uint16_t, 9>& appearance) {
        if (g_characterScreenHooks.drawFigure)
            g_characterScreenHooks.drawFigure(at.Left(x), at.Top(y), direction, view, type, appearance);
    }

    // The list and deletion screens: rows and details; the selected character when it has one.
    std::optional<CharacterEntry> ListParts() {
        constexpr auto& T = layout::kListScreens;
        const int selection = machine.Selection();
        const int first = machine.FirstRow();
        const RowRange rows = VisibleRows(first, chars.Count());
        constexpr SpotRow text = Place(T, P::ListRowText);
        for (int i = rows.first; i < rows.end; ++i) {
            const std::string row = FormatString("%u. %s", unsigned(i + 1), chars.Name(i).c_str());
            p.Draw(kListFont, text.Left(x, i - first), text.Top(y, i - first), i == selection ? kHighlight : kWhite,
                   row);
        }
        const CharacterEntry entry = chars.Entry(selection);
        const bool shown = selection >= 0 && entry.level > 0;
        if (shown) {
            Centred(kLabelFont, Place(T, P::CharacterName), kWhite, entry.name);
            Centred(kLabelFont, Place(T, P::Level), kHighlight, FormatString("%d", int(entry.level)));
        }
        Centred(kLabelFont, Place(T, P::LevelLabel), kWhite, p.Text(39));
        Centred(kLabelFont, Place(T, P::ListTitle), kWhite, p.Text(691));
        return shown ? std::optional<CharacterEntry>(entry) : std::nullopt;
    }
    // The selected character on its podium; turning on the list screen.
    void ListFigure(const CharacterEntry& entry, bool turning) {
        constexpr auto& T = layout::kListScreens;
        int direction = 2;
        if (turning) {
            screens.pose_.Advance();
            direction = screens.pose_.direction;
        }
        const int16_t type = entry.type == 10011 || entry.type == 10012 ? entry.type : int16_t(10011);
        const auto& a = entry.appearance;
        Figure(Place(T, P::ListFigure), direction, type,
               {a[0], a[1], a[2], a[3], a[4], a[8], a[9], a[15], entry.extraAppearance});
        const SpotRow podium = turning ? Place(T, P::PodiumTurning) : Place(T, P::PodiumStill);
        p.Sprite(S::PodiumGlow, podium.Left(x), podium.Top(y), S::PodiumGlowMask);
    }
    // The creation steps: step row, hint, title and figure.
    void CreationParts(int step) {
        constexpr auto& T = layout::kCreationSteps;
        for (int k = 0; k < 5; ++k)
            Centred(kLabelFont, Place(T, P::StepLabels), k == step - 1 ? kHighlight : kWhite, p.Text(697 + k), k);
        const WordWrap& hint = p.hints[size_t(step - 1)];
        for (uint32_t k = 0; k < hint.GetLineCount(); ++k) {
            const SpotRow line = k == 0 ? Place(T, P::HintFirstLine) : Place(T, P::HintLine);
            p.Draw(kSmallFont, line.Left(x), line.Top(y, int(k)), kWhite, hint.GetLines()[k]);
        }
        Title(694, true);
        const int16_t type = step == 1 ? 10011 : (GetPlayer().gender.load() == 1 ? 10012 : 10011);
        Figure(Place(T, P::CreationFigure), 2, type, {285, 0, 0, 0, 284, 0, 0, 0, 0});
        constexpr SpotRow podium = Place(T, P::CreationPodium);
        p.Sprite(S::PodiumGlow, podium.Left(x), podium.Top(y), S::PodiumGlowMask);
    }
    void PanelNext() { Button(S::NextN, S::NextH, S::NextMask, Place(layout::kCreationSteps, P::PanelNext)); }
    void PanelArrows() {
        Button(S::PrevN, S::PrevH, S::PrevMask, Place(layout::kCreationSteps, P::PanelBack));
        PanelNext();
    }
    void OwnName(const SpotRow& at) { Centred(kLabelFont, at, kWhite, GetPlayer().GetName()); }
    // The list screens' two buttons at the panel's foot, then their captions.
    struct FootButton {
        S normal, high, mask;
        SpotRow at;
        int textId;
    };
    void FootButtons(const FootButton& a, const FootButton& b) {
        constexpr SpotRow caption = Place(layout::kListScreens, P::FootCaption);
        for (const FootButton* f : {&a, &b}) Button(f->normal, f->high, f->mask, f->at);
        for (const FootButton* f : {&a, &b})
            p.Caption(f->at.Left(x) + caption.x, caption.width, f->at.Top(y) + caption.y, kWhite, p.Text(f->textId),
                      true);
    }
    // A creation step's panel behind the corner arrow, with both panel arrows.
    void CreationPanel() {
        CornerBack();
        Panel();
        PanelArrows();
    }

    // ---- the screens ----

    // The intro, message and version pages: the text climbing through the panel's box.
    void TextPage() {
        const SpriteSize size = p.Size(panel.sprite);
        Panel();
        CornerBack();
        const int scroll = NextScrollPosition(machine.ScrollPosition(), y, size.height);
        machine.SetScrollPosition(scroll);
        const WordWrap& page = state == kScreenIntroPage     ? p.intro
                               : state == kScreenMessagePage ? p.message
                                                             : p.version;
        const int lh = p.LineHeight(kPageFont);
        // The lines climb out of the box at its top: cut to the box, they never cover the border.
        const PageBox box = TextPageBox(x, y, size.width, size.height);
        if (p.dc) pt::PortableIntersectClipRect(p.dc, box.left, box.top, box.right, box.bottom);
        for (const PageLine& line : VisiblePageLines(scroll, y, size.height, lh, page.GetLineCount())) {
            const std::string& t = page.GetLines()[line.index];
            p.Draw(kPageFont, (W - p.Width(kPageFont, t)) / 2, line.y, kWhite, t);
        }
        if (p.dc) pt::PortableRemoveClip(p.dc);
        Title(state == kScreenMessagePage ? 687 : state == kScreenIntroPage ? 688 : 689, false);
    }

    void MainMenu() {
        constexpr auto& T = layout::kMainMenu;
        Panel();
        const SpriteSize b = p.Size(S::MenuButtonN);
        const int labels[4] = {2, 3, 5, 6};
        constexpr SpotRow button = Place(T, P::MenuButton), label = Place(T, P::MenuLabel);
        for (int i = 0; i < 4; ++i) {
            Button(S::MenuButtonN, S::MenuButtonH, S::Count, button.Left(x, i), button.Top(y, i));
            const std::string& t = p.Text(labels[i]);
            p.Draw(kMenuFont, label.Left(x, i) + (b.width - p.Width(kMenuFont, t)) / 2, label.Top(y, i), kMenuLabel, t);
        }
        CornerBack();
    }

    // The error and lost-connection screens.
    void Error() {
        constexpr auto& T = layout::kError;
        Panel();
        Centred(kLabelFont, Place(T, P::ErrorLine1), kErrorColour, machine.ErrorLine1());
        Centred(kLabelFont, Place(T, P::ErrorLine2), kErrorColour, machine.ErrorLine2());
        Centred(kMenuFont, Place(T, P::ErrorHint), kWhite, p.Text(711));
    }

    void CharacterList() {
        constexpr auto& T = layout::kCharacterList;
        Panel();
        CornerBack();
        FootButtons({S::GuiButtonN, S::GuiButtonH, S::GuiButtonMask, Place(T, P::CreateButton), 4},
                    {S::GuiButton2N, S::GuiButton2H, S::GuiButton2Mask, Place(T, P::DeleteButton), 7});
        constexpr SpotRow arrow = Place(T, P::EnterArrow), caption = Place(T, P::EnterCaption);
        // Lit where a click enters: the enter area of the screen's clickable elements.
        const std::vector<FrontEndElement> elements = ScreenElements(state, g, machine.FirstRow(), chars.Count());
        const auto enter = std::find_if(elements.begin(), elements.end(),
                                        [](const FrontEndElement& e) { return e.click == FrontEndClick::EnterArea; });
        const bool inEnter = enter != elements.end() && enter->Contains(mx, my);
        p.Sprite(inEnter ? S::NextH : S::NextN, arrow.Left(x), arrow.Top(y), S::NextMask);
        // Its room ends at the arrow (the margin's left half is the text's own left edge).
        p.Caption(caption.Left(x), arrow.x - caption.x + kCaptionMargin, caption.Top(y), inEnter ? kHighlight : kWhite,
                  p.Text(105), false);
        const auto shown = ListParts();
        Title(690, true);
        if (shown) ListFigure(*shown, true);
    }

    void DeleteCharacter() {
        constexpr auto& T = layout::kDeleteCharacter;
        Panel();
        CornerBack();
        FootButtons({S::GuiButtonN, S::GuiButtonH, S::GuiButtonMask, Place(T, P::ConfirmButton), 25},
                    {S::GuiButtonN, S::GuiButtonH, S::GuiButtonMask, Place(T, P::CancelButton), 26});
        const auto shown = ListParts();
        Title(693, true);
        if (shown) ListFigure(*shown, false);
        Centred(kLabelFont, Place(T, P::DeletePrompt), kWhite, p.Text(1333));
        const std::string& typed = machine.Confirmation();
        const std::string name = chars.Name(machine.Selection());
        const bool same = !typed.empty() && typed == name;
        Centred(kLabelFont, Place(T, P::TypedConfirmation), same ? kHighlight : kWarning,
                typed + (screens.caret_.on ? "|" : ""));
        Centred(kLabelFont, Place(T, P::DeleteWarning), kRed, p.Text(692));
    }

    // The name step (also the start of a creation).
    void CreateName() {
        constexpr auto& T = layout::kCreateName;
        CornerBack();
        Panel();
        PanelNext();
        CreationParts(1);
        Centred(kLabelFont, Place(T, P::NamePrompt), kWhite, p.Text(696));
        Centred(kLabelFont, Place(T, P::TypedName), kHighlight, GetPlayer().GetName() + (screens.caret_.on ? "|" : ""));
        const int check = machine.NameCheck();
        if (check == 1 || check == 2)
            Centred(kLabelFont, Place(T, P::NameError), kErrorColour, p.Text(check == 1 ? 499 : 521));
    }

    void CreateGender() {
        constexpr auto& T = layout::kCreateGender;
        CreationPanel();
        Button(S::MenN, S::MenH, S::MenMask, Place(T, P::MenButton));
        Button(S::WomenN, S::WomenH, S::WomenMask, Place(T, P::WomenButton));
        CreationParts(2);
        Centred(kLabelFont, Place(T, P::GenderPrompt), kWhite, p.Text(702));
        OwnName(Place(T, P::OwnName));
        Centred(kLabelFont, Place(T, P::MenLabel), kWhite, p.Text(703));
        Centred(kLabelFont, Place(T, P::WomenLabel), kWhite, p.Text(704));
    }

    void CreateQuestions() {
        constexpr auto& T = layout::kCreateQuestions;
        CreationPanel();
        constexpr SpotRow box = Place(T, P::AnswerBox);
        for (int i = 0; i < 5; ++i)
            p.Sprite(i == machine.SelectedAnswer() - 1 ? S::QuestionH : S::QuestionN, box.Left(x, i), box.Top(y, i),
                     S::QuestionMask);
        CreationParts(3);
        OwnName(Place(T, P::OwnName));
        const int position = machine.Position();
        Centred(kLabelFont, Place(T, P::QuestionHeading), kWhite,
                FormatString("Question %d / %d", std::min(position + 1, 4), 4));
        if (position < 0 || position >= 4) return;
        const int q = machine.QuestionOrder()[size_t(position)];
        if (q < 0 || q >= 8) return;
        const int lh = p.LineHeight(kQuestionFont);
        const WordWrap& question = p.questions[size_t(q)];
        for (uint32_t k = 0; k < question.GetLineCount(); ++k) {
            const SpotRow line = k == 0 ? Place(T, P::QuestionFirstLine) : Place(T, P::QuestionLine);
            p.Draw(kQuestionFont, line.Left(x), line.Top(y) + int(k) * lh, kWarning, question.GetLines()[k]);
        }
        for (int i = 0; i < 5; ++i) {
            const int a = machine.AnswerOrder()[size_t(position)][size_t(i)];
            if (a < 0 || a > 4) continue;
            const WordWrap& answer = p.answers[size_t(q)][size_t(a)];
            for (uint32_t k = 0; k < answer.GetLineCount(); ++k) {
                const SpotRow line = k == 0 ? Place(T, P::AnswerFirstLine) : Place(T, P::AnswerLine);
                p.Draw(kQuestionFont, line.Left(x, i), line.Top(y, i) + int(k) * lh, kWhite, answer.GetLines()[k]);
            }
        }
    }

    void CreateStatistics() {
        constexpr auto& T = layout::kCreateStatistics;
        CreationPanel();
        const S icons[8] = {S::ConnectStr, S::ConnectEnd, S::ConnectAgi, S::ConnectWis,
                            S::ConnectInt, S::ConnectLck, S::ConnectHP,  S::ConnectMp};
        constexpr SpotRow leftIcons = Place(T, P::LeftIcons), rightIcons = Place(T, P::RightIcons);
        for (int i = 0; i < 8; ++i) {
            const SpotRow& column = i < 5 ? leftIcons : rightIcons;
            const int row = i < 5 ? i : i - 5;
            p.Sprite(icons[i], column.Left(x, row), column.Top(y, row), S::ConnectMask);
        }
        Button(S::RerollN, S::RerollH, S::RerollMask, Place(T, P::RerollButton));
        CreationParts(4);
        OwnName(Place(T, P::OwnName));
        Centred(kLabelFont, Place(T, P::StatisticsHeading), kWhite, p.Text(708));
        Centred(kLabelFont, Place(T, P::RightNote), kWhite, p.Text(710));
        const PlayerRecord& pl = GetPlayer();
        const int32_t left[5] = {pl.strength.load(), pl.endurance.load(), pl.agility.load(), pl.wisdom.load(),
                                 pl.intelligence.load()};
        const int leftTexts[5] = {31, 32, 33, 35, 36};
        for (int r = 0; r < 5; ++r) {
            Centred(kLabelFont, Place(T, P::LeftLabels), kWhite, p.Text(leftTexts[r]), r);
            Centred(kLabelFont, Place(T, P::LeftValues), kWhite, FormatString("%d", left[r]), r);
        }
        const int32_t right[3] = {pl.luck.load(), pl.hitPoints.load(), pl.mana.load()};
        const int rightTexts[3] = {37, 38, 709};
        for (int r = 0; r < 3; ++r) {
            Centred(kLabelFont, Place(T, P::RightLabels), kWhite, p.Text(rightTexts[r]), r);
            Centred(kLabelFont, Place(T, P::RightValues), kWhite, FormatString("%d", right[r]), r);
        }
    }
};

void CharacterScreens::DrawScreen(FrameDrawer& frame) {
    using D = FrameDrawer;
    // The drawer of each screen; OpenList, InGame and unknown states draw the background only.
    struct ScreenDrawerRow {
        int8_t state;
        void (D::*draw)();
    };
    static constexpr ScreenDrawerRow kScreenDrawers[] = {
        {kScreenIntroPage, &D::TextPage},
        {kScreenMessagePage, &D::TextPage},
        {kScreenVersionPage, &D::TextPage},
        {kScreenMainMenu, &D::MainMenu},
        {kScreenError, &D::Error},
        {kScreenConnectionLost, &D::Error},
        {kScreenCharacterList, &D::CharacterList},
        {kScreenDeleteCharacter, &D::DeleteCharacter},
        {kScreenCreateName, &D::CreateName},
        {kScreenStartCreation, &D::CreateName},
        {kScreenCreateGender, &D::CreateGender},
        {kScreenCreateQuestions, &D::CreateQuestions},
        {kScreenCreateStatistics, &D::CreateStatistics},
    };
    for (const ScreenDrawerRow& row : kScreenDrawers)
        if (row.state == frame.state) return (frame.*row.draw)();
}

void CharacterScreens::DrawFrame() {
    if (!env_.draw || !painter_) return;
    IDirectXDraw* display = GetDirectXDraw();
    if (!display || !display->GetBackBuffer()) return;
    Painter& p = *painter_;
    FrameDrawer frame(*this, p);

    ClearBackBuffer();
    try {
        p.Sprite(S::Background, 0, 0);
    } catch (...) {
        DEBUG_LOG("exception 1");
    }
    if (g_characterScreenHooks.drawLegalLine) g_characterScreenHooks.drawLegalLine();

    display->GetBackBufferDC(&p.dc);
    struct DcRelease {
        IDirectXDraw* display;
        pt::HDC& dc;
        ~DcRelease() {
            if (dc) display->ReleaseBackBufferDC(dc);
            dc = nullptr;
        }
    } dcRelease{display, p.dc};
    DrawScreen(frame);
}

bool RunCharacterScreens(int8_t entryState) {
    CharacterScreens screens(DefaultCharacterScreensEnvironment());
    screens.Enter(entryState);
    return screens.Run();
}
