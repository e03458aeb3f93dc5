#include "ui/RootBoxUI.h"

#include <algorithm>

#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "core/WindowEvents.h"
#include "ui/UiState.h"
#include "world/Zoom.h"

namespace {

constexpr uint32_t kRootEscapeKey = 27;

// The order in which the HUD windows are offered a mouse event.
constexpr HudRole kHudInputOrder[] = {
    HudRole::kMainBar, HudRole::kDiscovery, HudRole::kTmiOld,       HudRole::kRadar,   HudRole::kLife,
    HudRole::kTarget,  HudRole::kGroupOs,   HudRole::kEffectStatus, HudRole::kChatLog, HudRole::kArenaPoints,
};

}  // namespace

RootBoxUI& RootBoxUI::GetInstance() {
    static RootBoxUI root;
    return root;
}

RootBoxUI::RootBoxUI() { UiTreeRoot::SetBox(this); }

RootBoxUI::~RootBoxUI() {
    if (UiTreeRoot::Box() == this) UiTreeRoot::SetBox(nullptr);
}

RootBoxUI::Hooks RootBoxUI::GetHooks() {
    CriticalSectionLock hold(uiLock_);
    return hooks_;
}

void RootBoxUI::SetHooks(Hooks hooks) {
    CriticalSectionLock hold(uiLock_);
    hooks_ = std::move(hooks);
}

void RootBoxUI::SetHook(Hook which, std::function<bool()> action) {
    CriticalSectionLock hold(uiLock_);
    std::function<void()> step;
    if (action) step = [action] { action(); };
    switch (which) {
        case Hook::kEscapeFallback: hooks_.escapeFallback = std::move(action); break;
        case Hook::kReloadSavedSettings: hooks_.reloadSavedSettings = std::move(step); break;
        case Hook::kDrawItemOverlay: hooks_.drawItemOverlay = std::move(step); break;
        case Hook::kCount: break;
    }
}

void RootBoxUI::RegisterHudWindow(HudRole role, BoxUi* window, std::function<void()> open) {
    if (role == HudRole::kNone || role == HudRole::kCount) return;
    CriticalSectionLock hold(uiLock_);
    if (BoxUi* old = UiTreeRoot::HudWindow(role); old && old != window) old->SetHudRole(HudRole::kNone);
    UiTreeRoot::SetHudWindow(role, window);
    open_[size_t(role)] = std::move(open);
    if (window) window->SetHudRole(role);
}

void RootBoxUI::SetKey(uint32_t virtualKey, std::function<bool()> action) {
    CriticalSectionLock hold(uiLock_);
    auto it = std::find_if(keys_.begin(), keys_.end(), [&](const auto& k) { return k.first == virtualKey; });
    if (it != keys_.end()) keys_.erase(it);
    if (action) keys_.emplace_back(virtualKey, std::move(action));
}

bool RootBoxUI::HasKey(uint32_t virtualKey) {
    CriticalSectionLock hold(uiLock_);
    return std::any_of(keys_.begin(), keys_.end(), [&](const auto& k) { return k.first == virtualKey; });
}

void RootBoxUI::RegisterWindow(Window which, BoxUi* window) {
    if (which == Window::kCount) return;
    CriticalSectionLock hold(uiLock_);
    windows_[size_t(which)] = window;
}

GameUi* RootBoxUI::HudWindowAt(UIPoint p, bool skipArenaScore) const {
    for (HudRole role : kHudInputOrder) {
        if (skipArenaScore && role == HudRole::kArenaPoints) continue;
        GameUi* w = UiTreeRoot::HudWindow(role);
        if (w && w->IsVisible() && w->GetRect().Contains(p)) return w;
    }
    return nullptr;
}

bool RootBoxUI::RouteButton(UIPoint p, bool left, bool down) {
    const uint32_t now = UiClock().NowMs();
    // The click state is the windows' (the root's draw and the widgets read it under this lock).
    CriticalSectionLock hold(uiLock_);
    if (down)
        UiClick::OnPress(left, now);
    else
        UiClick::OnRelease(left, now);
    bool result = false;
    if (GameUi* hud = HudWindowAt(p, false)) {
        if (left)
            down ? hud->LeftButtonDown(p) : hud->LeftButtonUp(p);
        else
            down ? hud->RightButtonDown(p) : hud->RightButtonUp(p);
        result = true;
    } else if (!left && down && windows_[size_t(Window::kItemInfo)] &&
               windows_[size_t(Window::kItemInfo)]->IsVisible() &&
               !windows_[size_t(Window::kItemInfo)]->GetRect().Contains(p)) {
        windows_[size_t(Window::kItemInfo)]->Hide();
        return false;
    } else if (left) {
        result = down ? BoxUi::LeftButtonDown(p) : BoxUi::LeftButtonUp(p);
    } else {
        result = down ? BoxUi::RightButtonDown(p) : BoxUi::RightButtonUp(p);
    }
    if (left && result) holdsClick_ = true;
    return result;
}

bool RootBoxUI::LeftButtonDown(UIPoint p) { return RouteButton(p, true, true); }
bool RootBoxUI::LeftButtonUp(UIPoint p) { return RouteButton(p, true, false); }
bool RootBoxUI::RightButtonDown(UIPoint p) { return RouteButton(p, false, true); }
bool RootBoxUI::RightButtonUp(UIPoint p) { return RouteButton(p, false, false); }

bool RootBoxUI::RouteWheel(UIPoint p, bool towardUser) {
    CriticalSectionLock hold(uiLock_);
    if (hooks_.hudWheel && hooks_.hudWheel(p, towardUser)) return true;
    if (towardUser ? BoxUi::WheelDown(p) : BoxUi::WheelUp(p)) return true;
    if (!CharacterOptions::Instance().GetWorldZoom()) return false;
    Zoom& zoom = Zoom::Instance();
    return towardUser ? zoom.ZoomOut() : zoom.ZoomIn();
}

bool RootBoxUI::WheelDown(UIPoint p) { return RouteWheel(p, true); }
bool RootBoxUI::WheelUp(UIPoint p) { return RouteWheel(p, false); }

bool RootBoxUI::MouseDrag(UIPoint p) {
    CriticalSectionLock hold(uiLock_);
    if (HudWindowAt(p, true)) return true;
    return BoxUi::MouseDrag(p);
}

bool RootBoxUI::OnChar(char c) {
    const CharacterOptions& options = CharacterOptions::Instance();
    const bool typing = g_boChatTyping.load();
    if (options.GetWasdModeEnabled() && !typing) return false;
    if (options.GetChatUseEnterKey() && !typing && !(hooks_.promptVisible && hooks_.promptVisible())) return false;
    CriticalSectionLock hold(uiLock_);
    if (BoxUi* modal = GetModalBox()) {
        modal->OnChar(c);
        return true;
    }
    return BoxUi::OnChar(c);
}

bool RootBoxUI::OnKeyDown(HotKey key) {
    CriticalSectionLock hold(uiLock_);
    if (BoxUi* modal = GetModalBox()) {
        modal->OnKeyDown(key);
        return true;
    }
    // A key a family of windows bound: a copy runs, as the action may bind or unbind keys.
    std::function<bool()> bound;
    for (const auto& [virtualKey, action] : keys_)
        if (virtualKey == key.GetKey()) {
            bound = action;
            break;
        }
    bool consumed = bound && bound();
    Global& global = Global::GetInstance();
    bool itemInfoHeld = false;
    {
        CriticalSectionLock g(global.GetLock());
        itemInfoHeld = global.GetItemInfo().valid;
    }
    if (itemInfoHeld) {
        if (GameUi* info = windows_[size_t(Window::kItemInfo)]) info->Hide();
        global.ClearItemInfo();
        consumed = true;
    }
    if (consumed) return true;
    // Escape goes to its fallback first (the main bar's) and no further when the fallback took it
    // whole (no window was open); the root itself never hides.
    if (key.GetKey() == kRootEscapeKey && EscapeFallback()) return false;
    return OfferKeyToChildren(key);
}

bool RootBoxUI::EscapeFallback() {
    std::function<bool()> escape;
    {
        CriticalSectionLock hold(uiLock_);
        escape = hooks_.escapeFallback;
    }
    return escape ? escape() : false;
}

void RootBoxUI::AddChild(GameUi* child) {
    if (!child || child == this) return;
    CriticalSectionLock hold(uiLock_);
    if (!HasChild(child)) GameUi::AddChild(child);
}

void RootBoxUI::RemoveChild(GameUi* child) {
    CriticalSectionLock hold(uiLock_);
    if (UiTreeRoot::MouseCapture() == child) UiTreeRoot::SetMouseCapture(nullptr);
    if (drawnWindow_ == child) drawnWindow_ = nullptr;
    GameUi::RemoveChild(child);
}

void RootBoxUI::DeleteChild(GameUi* child) {
    CriticalSectionLock hold(uiLock_);
    RemoveChild(child);
    delete child;
}

void RootBoxUI::DrawIfVisible(HudRole role) {
    GameUi* w = UiTreeRoot::HudWindow(role);
    if (w && w->IsVisible()) w->Draw(nullptr);
}

void RootBoxUI::Draw(const DrawParams*) {
    CriticalSectionLock hold(uiLock_);
    if (!UiClick::IsButtonHeld()) holdsClick_ = false;
    BoxUi* modal = GetModalBox();
    GameUi* window = nullptr;
    {
        CriticalSectionLock children(lock_);
        for (GameUi* child : children_) {
            if (!child->IsVisible() || child->IsDrawnByRoot() || child == modal) continue;
            if (!window)
                window = child;
            else if (child->IsExclusive())
                child->Hide();
        }
    }
    drawnWindow_ = window;
    DrawIfVisible(HudRole::kTmiOld);
    DrawIfVisible(HudRole::kRadar);
    if (window && window->IsVisible()) window->Draw(nullptr);
    DrawIfVisible(HudRole::kArenaPoints);
    DrawIfVisible(HudRole::kLife);
    if (hooks_.drawTargetFrame)
        hooks_.drawTargetFrame();
    else
        DrawIfVisible(HudRole::kTarget);
    DrawIfVisible(HudRole::kGroupOs);
    DrawIfVisible(HudRole::kEffectStatus);
    DrawIfVisible(HudRole::kChatLog);
    DrawIfVisible(HudRole::kMainBar);
    if (hooks_.drawItemOverlay) {
        hooks_.drawItemOverlay();
    } else if (GameUi* info = windows_[size_t(Window::kItemInfo)]; info && info->IsVisible()) {
        info->Draw(nullptr);
    }
    if (modal) modal->Draw(nullptr);
}

void RootBoxUI::Update(const DrawParams* params) {
    CriticalSectionLock hold(uiLock_);
    GameUi::Update(params);
}

bool RootBoxUI::IsPointOverUi(UIPoint p) {
    CriticalSectionLock hold(uiLock_);
    return holdsClick_ || HitTest(p) != nullptr;
}

void RootBoxUI::Open(HudRole role) {
    if (open_[size_t(role)]) open_[size_t(role)]();
}

void RootBoxUI::OpenHudWindows(bool reloadChat) {
    CriticalSectionLock hold(uiLock_);
    Open(HudRole::kLifeMin);
    Open(HudRole::kLifeMed);
    Open(HudRole::kLifeLarge);
    Open(HudRole::kLife);
    Open(CharacterOptions::Instance().GetRadarOld() ? HudRole::kTmiOld : HudRole::kRadar);
    Open(HudRole::kTarget);
    Open(HudRole::kGroupOs);
    Open(HudRole::kEffectStatus);
    Open(HudRole::kMainBar);
    if (reloadChat && hooks_.reloadSavedSettings) hooks_.reloadSavedSettings();
    Open(HudRole::kChatLog);
}
