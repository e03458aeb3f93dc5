// The single root of the element tree and its UI lock. Every window adds itself to the root when
// built; every thread that touches the interface takes the UI lock; every mouse event, key and
// typed character enters the interface here. The root gives the HUD windows priority in a fixed
// order, then routes as any box does; once per frame it keeps only the frontmost ordinary window
// on screen and draws the HUD windows in a fixed order.
// The HUD windows and the few windows the root opens live in the interface area above this one:
// they register themselves here (RegisterHudWindow, RegisterWindow, SetKey for the keys they take
// ahead of the windows) and the operations the root asks of them go through Hooks.
// What every box reads of the root (the root itself, the HUD windows by role, the mouse capture)
// the root keeps in UiTreeRoot, below the boxes.
#pragma once
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "core/Locks.h"
#include "ui/BoxUi.h"
#include "ui/UiTreeRoot.h"

class RootBoxUI : public BoxUi {
public:
    // Windows the root reaches that are not HUD windows.
    enum class Window : uint8_t { kItemInfo, kCount };

    // The hooks a family of windows fills through SetHook (the others come with SetHooks).
    enum class Hook : uint8_t { kEscapeFallback, kReloadSavedSettings, kDrawItemOverlay, kCount };

    struct Hooks {
        // Escape, ahead of the windows: true when it was taken whole (no window was open, and the
        // key then did something else); false lets the windows close.
        std::function<bool()> escapeFallback;
        std::function<bool()> promptVisible;        // a text or quantity prompt is shown
        std::function<void()> reloadSavedSettings;  // the saved settings the HUD reads again as it opens
        // The two draw steps that follow the world and the item data; without them the target
        // frame and the item information window are drawn when visible.
        std::function<void()> drawTargetFrame;
        std::function<void()> drawItemOverlay;
        // The wheel's first takers, ahead of the windows: the HUD windows that scroll or step
        // with it (the chat log, the macro pages, the radar). True when one took it.
        std::function<bool(UIPoint p, bool towardUser)> hudWheel;
    };

    static RootBoxUI& GetInstance();
    RootBoxUI();
    ~RootBoxUI() override;

    CriticalSectionWrapper& GetLock() { return uiLock_; }
    UIPoint GetOrigin() const { return {}; }

    void SetHooks(Hooks hooks);
    Hooks GetHooks();
    // Fills one hook (an empty action takes it away). The escape fallback's answer is its own;
    // the answer of the other hooks' actions is not looked at.
    void SetHook(Hook which, std::function<bool()> action);
    // A HUD window with the operation that opens it (restores its place and shows it); the
    // window is marked with its role. Null forgets the role's window.
    void RegisterHudWindow(HudRole role, BoxUi* window, std::function<void()> open = {});
    GameUi* GetHudWindow(HudRole role) const { return UiTreeRoot::HudWindow(role); }
    void RegisterWindow(Window which, BoxUi* window);
    // A key the root takes after a modal box and ahead of the windows, whatever the modifiers held:
    // the families of windows bind their own here. The action runs under the UI lock and answers
    // whether it took the key; a key it leaves goes on to the windows. An empty action unbinds.
    void SetKey(uint32_t virtualKey, std::function<bool()> action);
    bool HasKey(uint32_t virtualKey);
    GameUi* GetWindow(Window which) const { return windows_[size_t(which)]; }

    bool LeftButtonDown(UIPoint p) override;
    bool LeftButtonUp(UIPoint p) override;
    bool RightButtonDown(UIPoint p) override;
    bool RightButtonUp(UIPoint p) override;
    bool WheelDown(UIPoint p) override;
    bool WheelUp(UIPoint p) override;
    bool MouseDrag(UIPoint p) override;
    bool OnChar(char c) override;
    bool OnKeyDown(HotKey key) override;
    void AddChild(GameUi* child) override;
    void RemoveChild(GameUi* child) override;
    void DeleteChild(GameUi* child) override;
    // The frame's interface; the argument is not looked at and the windows draw with null.
    void Draw(const DrawParams* params) override;
    void Update(const DrawParams* params) override;

    // The interface holds the current click, or an element lies under the point (a modal box
    // counts everywhere).
    bool IsPointOverUi(UIPoint p);
    void OpenHudWindows(bool reloadChat);
    bool EscapeFallback();

    bool HoldsClick() const { return holdsClick_; }
    GameUi* GetMouseCapture() const { return UiTreeRoot::MouseCapture(); }
    void SetMouseCapture(GameUi* element) { UiTreeRoot::SetMouseCapture(element); }
    // The ordinary window drawn by the last frame (null when none).
    GameUi* GetDrawnWindow() const { return drawnWindow_; }

private:
    bool RouteButton(UIPoint p, bool left, bool down);
    // The HUD windows' wheel, then the windows', then the world zoom (out toward the user).
    bool RouteWheel(UIPoint p, bool towardUser);
    GameUi* HudWindowAt(UIPoint p, bool skipArenaScore) const;
    void DrawIfVisible(HudRole role);
    void Open(HudRole role);

    CriticalSectionWrapper uiLock_;
    bool holdsClick_ = false;
    GameUi* drawnWindow_ = nullptr;
    Hooks hooks_;
    std::array<std::function<void()>, size_t(HudRole::kCount)> open_{};
    std::array<BoxUi*, size_t(Window::kCount)> windows_{};
    std::vector<std::pair<uint32_t, std::function<bool()>>> keys_;
};
