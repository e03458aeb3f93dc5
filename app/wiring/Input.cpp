// Wiring of the mouse: the UI mouse events into the UI root, the cursor table and the cursor's
// questions to the UI root and the player, the game cursor of the character screens, and the world
// actions' environment over the world-object list, the game flow's walking, the keyboard snapshot
// and the chat log's notices. (The windows' answers to the world mouse pass and the cursor's spell
// targeting are the families' modules', filled at their hooks step.)
#include "Interface/windowkit/Notices.h"
#include "app/wiring/Wiring.h"
#include "core/LoadingThreads.h"
#include "core/ProcessState.h"
#include "game/CharacterScreens.h"
#include "game/GameFlow.h"
#include "game/LoginScreen.h"
#include "game/VRKSocket.h"
#include "game/Walking.h"
#include "input/Mouse.h"
#include "input/MouseThread.h"
#include "input/UIMouseEvent.h"
#include "input/WorldActions.h"
#include "platform/Input.h"
#include "ui/RootBoxUI.h"
#include "ui/WindowLayout.h"
#include "world/VRKPlayer.h"

#include <utility>

namespace startup {
namespace pt = qyx::platform;

namespace {

// The cursor table's entry for the character screens' pointer.
constexpr uint8_t kInputFrontEndPointer = 15;

bool KeyDown(uint8_t a, uint8_t b) {
    pt::InputState s;
    pt::GetInputState(s);
    return (s.keys[a] | s.keys[b]) & 0x80;
}

class ProgramActionEnv : public WorldActionEnv {
public:
    ProgramActionEnv() {
        TargetFollowState& f = GetTargetFollowState();
        walk.walking = &f.follow;
        walk.attackFollow = &f.chase;
        walk.pendingAttack = &f.attackOnReach;
        walk.pendingPickUp = &f.actOnReach;
        walk.pendingUse = &f.useOnReach;
        walk.stepAllowed = &f.stepAllowed;
        walk.targetId = &f.targetId;
        walk.lastStepTime = &f.lastStepTime;
        walk.attackX = &f.lastTargetX;
        walk.attackY = &f.lastTargetY;
        walk.pickUpX = &f.actX;
        walk.pickUpY = &f.actY;
        walk.useX = &f.useX;
        walk.useY = &f.useY;
    }

    uint32_t OwnId() override { return GetPlayer().ownId.load(); }
    int32_t OwnX() override { return GetPlayer().x.load(); }
    int32_t OwnY() override { return GetPlayer().y.load(); }
    int32_t OwnWorld() override { return GetPlayer().world.load(); }
    uint32_t LoginValue() override { return GetPlayer().loginReplyValue.load(); }

    bool ShiftHeld() override { return KeyDown(0x2A, 0x36); }
    bool CtrlHeld() override { return KeyDown(0x1D, 0x9D); }
    bool AltHeld() override { return KeyDown(0x38, 0xB8); }

    void StartWalkTo(int32_t x, int32_t y, bool force) override { ::StartWalkTo(x, y, force); }
    void StopWalking() override { ::StopWalking(); }
    bool HasReachedWalkTarget(int32_t range) override { return ::HasReachedWalkTarget(range); }
    int16_t NextWalkDirection() override { return ::NextWalkDirection(); }

    void ChatLine(const std::string& text, uint32_t colour) override {
        Notices::PostInColour(text, colour, Notices::Style::kLogOnly);
    }

    bool IsPointOverUi(int32_t x, int32_t y) override { return RootBoxUI::GetInstance().IsPointOverUi({x, y}); }
    CV2Sprite* CursorSprite(const std::string& name) override {
        static const CursorSource source = DatabaseCursorSource();
        return source.sprite ? source.sprite(name) : nullptr;
    }
};

bool ToRoot(int32_t kind, int32_t x, int32_t y) {
    RootBoxUI& root = RootBoxUI::GetInstance();
    const UIPoint p{x, y};
    switch (kind) {
        case UIMouseEvent::kLeftUp: return root.LeftButtonUp(p);
        case UIMouseEvent::kLeftDown: return root.LeftButtonDown(p);
        case UIMouseEvent::kRightUp: return root.RightButtonUp(p);
        case UIMouseEvent::kRightDown: return root.RightButtonDown(p);
        case UIMouseEvent::kWheelBack: return root.WheelDown(p);
        case UIMouseEvent::kWheelForward: return root.WheelUp(p);
        case UIMouseEvent::kLeftHeld: return root.MouseDrag(p);
        default: return false;
    }
}

}  // namespace

void WireInput() {
    static ProgramActionEnv env;
    SetWorldActionEnv(&env);
    UIMouseEvent::SetReceiver(ToRoot);
    CursorTables& tables = GetCursorTables();
    MouseCursor::SetTable(tables.cursor.data(), tables.mask.data());
    MouseCursor::DrawHooks draw;
    draw.ready = [] { return GetClientState().resourcesLoaded.load() != 0 && g_boCatalogueReady.load() != 0; };
    draw.overUi = [](int32_t x, int32_t y) { return RootBoxUI::GetInstance().IsPointOverUi({x, y}); };
    draw.rangedAttack = [] { return VRKPlayer::Get(VRKPlayer::Instance().m_rangedAttack) != 0; };
    MouseCursor::SetDrawHooks(draw);
    // The character screens show the game cursor in its front-end pointer shape, the fixed arrow
    // for which no walk direction is chosen.
    CharacterScreenHooks screens = GetCharacterScreenHooks();
    screens.showCursor = [] { WalkModeCursor = kInputFrontEndPointer; };
    screens.drawCursor = [](int x, int y) { MouseCursor::Instance().Draw(x, y); };
    SetCharacterScreenHooks(std::move(screens));
}

void AddCursorGameThreadHooks(VRKSocketHooks& hooks) {
    // The login screen's and the built-in launcher's cursor: the game cursor's own draw, which
    // shows nothing while the pointer is outside the window. No mouse thread runs there yet to
    // keep the pointer-inside flag, so it is taken from the input snapshot first.
    hooks.drawCursor = [](int32_t x, int32_t y) {
        pt::InputState input;
        pt::GetInputState(input);
        Mouse::SetPointerInside(input.mouseInside != 0);
        MouseCursor::Instance().Draw(x, y);
    };
}

MouseThreadHooks ProgramMouseThreadHooks() {
    MouseThreadHooks hooks;
    hooks.windowMoving = [] { return WindowLayout::IsWindowMoving(); };
    hooks.showRoot = [] {
        RootBoxUI& root = RootBoxUI::GetInstance();
        CriticalSectionLock hold(root.GetLock());
        root.Show(true, true);
    };
    return hooks;
}

void StartProgramMouseThread(bool waitForStartStep) { StartMouseThread(ProgramMouseThreadHooks(), waitForStartStep); }

}  // namespace startup
