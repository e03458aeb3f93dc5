// Shared pieces of the interface tests: a hand-moved clock for the interface and the mouse, a
// window and a control that record what reaches them, and clean-up of the process-wide root.
#pragma once
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "core/Global.h"
#include "input/Mouse.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"
#include "ui/WindowLayout.h"

using EventLog = std::vector<std::string>;

// Sound hooks for the widgets: a sound is its name, and every play appends that name to `played`.
// The widgets and windows keep their sounds for the whole process (and make them again for new
// hooks), so every name made stays, reachable, in one list that is never emptied.
inline void RecordUiSounds(std::vector<std::string>& played) {
    UiSoundHooks hooks;
    hooks.create = [](const std::string& name) -> UiSoundHandle {
        static std::mutex lock;
        static std::deque<std::string> names;
        std::lock_guard<std::mutex> hold(lock);
        return &names.emplace_back(name);
    };
    hooks.play = [&played](UiSoundHandle s, uint8_t) { played.push_back(*static_cast<std::string*>(s)); };
    SetUiSoundHooks(hooks);
}

// A control that logs every input slot with its name and answers `handled`.
class RecordingControl : public ControlUi {
public:
    RecordingControl(std::string name, EventLog& log, UIRect rect) : name_(std::move(name)), log_(log) {
        SetRect(rect);
    }
    bool LeftButtonDown(UIPoint) override { return Log("left down"); }
    bool LeftButtonUp(UIPoint) override { return Log("left up"); }
    bool RightButtonDown(UIPoint) override { return Log("right down"); }
    bool RightButtonUp(UIPoint) override { return Log("right up"); }
    bool MouseDrag(UIPoint) override { return Log("drag"); }
    bool WheelDown(UIPoint) override { return Log("wheel"); }
    bool OnChar(char c) override { return Log(std::string("char ") + c); }
    bool OnKeyDown(HotKey k) override { return Log("key " + k.ToText()); }
    bool handled = true;

private:
    bool Log(const std::string& what) {
        log_.push_back(name_ + " " + what);
        return handled;
    }
    std::string name_;
    EventLog& log_;
};

// A window with one recording control covering it, added to the root.
class RecordingWindow : public BoxUi {
public:
    RecordingWindow(const std::string& name, EventLog& log, UIRect rect)
        : control(name, log, rect), name_(name), log_(log) {
        SetRect(rect);
        AddChild(&control);
        RootBoxUI::GetInstance().AddChild(this);
    }
    ~RecordingWindow() override {
        if (GetModalBox() == this) ClearModalBox();
        RootBoxUI::GetInstance().RemoveChild(this);
    }
    void Draw(const DrawParams*) override { log_.push_back("draw " + name_); }
    bool LeftButtonDown(UIPoint p) override { return Log("left down", BoxUi::LeftButtonDown(p)); }
    bool LeftButtonUp(UIPoint p) override { return Log("left up", BoxUi::LeftButtonUp(p)); }
    bool RightButtonDown(UIPoint p) override { return Log("right down", BoxUi::RightButtonDown(p)); }
    bool RightButtonUp(UIPoint p) override { return Log("right up", BoxUi::RightButtonUp(p)); }
    void Hide() override {
        const bool was = IsVisible();
        BoxUi::Hide();
        if (was && !IsVisible()) log_.push_back("hide " + name_);
    }
    RecordingControl control;

private:
    // Logged after the box has routed the event to its children.
    bool Log(const std::string& what, bool result) {
        log_.push_back(name_ + "> " + what);
        return result;
    }
    std::string name_;
    EventLog& log_;
};

// What the interface's tests share in the process and give back when they end: the windows of the
// root that are shown (a window shown since is hidden again; one hidden since stays hidden), the
// places of the root's windows (where each stands and its size: a window moved or resized since
// goes back, its controls with it), the modal box and the click state of the buttons (cleared when
// there was none: a click left there makes the next press a double click), the view size and the
// pointer's place. Taken when made; given back by GiveBack, while the windows' owners (a fixture's
// connection, its hooks) still live, or else when it goes (a case's own, which its failed assertion
// leaves early).
//
// The places taken are those of the windows the root holds when it is made, and of those that
// TakeNewPlaces finds later (the suites' check takes them at the end of every case): the windows
// of the interface are built at their first use and kept, so a window built during a suite may
// stay, at the place it had when built. Its place is taken at the end of the case that built it,
// as that case leaves it (a case that builds a window and moves it is not seen doing so: it must
// give back through its own GivenBackInterface, taken before it built the window, or not move it).
// A window removed from the root since is not looked at.
class GivenBackInterface {
public:
    GivenBackInterface(const GivenBackInterface&) = delete;
    GivenBackInterface& operator=(const GivenBackInterface&) = delete;
    ~GivenBackInterface() {
        if (!givenBack_) GiveBack();
    }
    GivenBackInterface() {
        RootBoxUI& root = RootBoxUI::GetInstance();
        CriticalSectionLock hold(root.GetElementLock());
        for (GameUi* child : root.Children()) {
            if (child->IsVisible()) shown_.push_back(child);
            places_.push_back({child, typeid(*child), child->GetRect()});
        }
        hadModalBox_ = GameUi::HasModalBox();
        hadClick_ = UiClick::GetState() != UiClick::kNone || UiClick::IsButtonHeld();
        Global& global = Global::GetInstance();
        viewWidth_ = global.GetClientWidth();
        viewHeight_ = global.GetClientHeight();
        Mouse::GetPosition(pointerX_, pointerY_);
    }
    // Takes the places of the root's windows built since (those it has no place of yet), as they
    // are now.
    void TakeNewPlaces() {
        RootBoxUI& root = RootBoxUI::GetInstance();
        CriticalSectionLock hold(root.GetElementLock());
        for (GameUi* child : root.Children())
            if (std::none_of(places_.begin(), places_.end(), [&](const Place& p) { return p.window == child; }))
                places_.push_back({child, typeid(*child), child->GetRect()});
    }
    void GiveBack() {
        givenBack_ = true;
        if (!hadModalBox_) BoxUi::ClearModalBox();
        if (!hadClick_) UiClick::Clear();
        for (GameUi* window : Opened()) window->Hide();
        for (const auto& [place, now] : Moved()) PutBack(*place.window, place.rect);
        Global::GetInstance().SetViewSize(viewWidth_, viewHeight_);
        Mouse::SetPosition(pointerX_, pointerY_);
    }
    // What GiveBack would give back, in words: the windows shown since (by their types), the
    // windows elsewhere (their place now and then), a modal box, a click, another view size,
    // another place of the pointer.
    std::vector<std::string> Left() const {
        std::vector<std::string> left;
        for (GameUi* window : Opened()) left.push_back("the window " + TypeName(*window) + " shown");
        for (const auto& [place, now] : Moved())
            left.push_back("the window " + TypeName(*place.window) + " at " + Words(now) + ", not " +
                           Words(place.rect));
        if (!hadModalBox_ && GameUi::HasModalBox()) left.push_back("a modal box");
        if (!hadClick_ && (UiClick::GetState() != UiClick::kNone || UiClick::IsButtonHeld()))
            left.push_back("a click (state " + std::to_string(UiClick::GetState()) +
                           (UiClick::IsButtonHeld() ? ", the button held)" : ")"));
        const Global& global = Global::GetInstance();
        if (global.GetClientWidth() != viewWidth_ || global.GetClientHeight() != viewHeight_)
            left.push_back("the view at " + std::to_string(global.GetClientWidth()) + " x " +
                           std::to_string(global.GetClientHeight()) + ", not " + std::to_string(viewWidth_) + " x " +
                           std::to_string(viewHeight_));
        int32_t x = 0, y = 0;
        Mouse::GetPosition(x, y);
        if (x != pointerX_ || y != pointerY_)
            left.push_back("the pointer at " + std::to_string(x) + ", " + std::to_string(y) + ", not " +
                           std::to_string(pointerX_) + ", " + std::to_string(pointerY_));
        return left;
    }

private:
    struct Place {
        GameUi* window;
        std::type_index type;  // a window removed and another built at its address is another one
        UIRect rect;
    };

    std::vector<GameUi*> Opened() const {
        RootBoxUI& root = RootBoxUI::GetInstance();
        std::vector<GameUi*> opened;
        CriticalSectionLock hold(root.GetElementLock());
        for (GameUi* child : root.Children())
            if (child->IsVisible() && std::find(shown_.begin(), shown_.end(), child) == shown_.end())
                opened.push_back(child);
        return opened;
    }
    // The windows of the root at another place than the one taken, with their place now.
    std::vector<std::pair<Place, UIRect>> Moved() const {
        RootBoxUI& root = RootBoxUI::GetInstance();
        std::vector<std::pair<Place, UIRect>> moved;
        CriticalSectionLock hold(root.GetElementLock());
        for (GameUi* child : root.Children())
            for (const Place& place : places_)
                if (place.window == child && place.type == std::type_index(typeid(*child)) &&
                    !(child->GetRect() == place.rect))
                    moved.push_back({place, child->GetRect()});
        return moved;
    }
    // Puts the window back at `rect`: it and every element in it moved by the same way (the
    // controls are placed in the view, not in their window), and the window's own size as it was.
    // What a window keeps of its place beside its elements' rectangles (a stored corner, a list's
    // scroll areas) it lays out again when it opens; a suite that reads it closed puts the window
    // back through the window's own code.
    static void PutBack(GameUi& window, const UIRect& rect) {
        const UIRect now = window.GetRect();
        MoveTree(window, rect.left - now.left, rect.top - now.top);
        window.SetRect(rect);
    }
    static void MoveTree(GameUi& element, int32_t dx, int32_t dy) {
        UIRect r = element.GetRect();
        r.OffsetXY(dx, dy);
        element.SetRect(r);
        std::vector<GameUi*> children;
        {
            CriticalSectionLock hold(element.GetElementLock());
            children.assign(element.Children().begin(), element.Children().end());
        }
        for (GameUi* child : children) MoveTree(*child, dx, dy);
    }
    static std::string TypeName(GameUi& window) {
        int status = 0;
        char* name = abi::__cxa_demangle(typeid(window).name(), nullptr, nullptr, &status);
        std::string text = name ? name : typeid(window).name();
        std::free(name);
        return text;
    }
    // "x, y (w x h)".
    static std::string Words(const UIRect& r) {
        return std::to_string(r.left) + ", " + std::to_string(r.top) + " (" + std::to_string(r.Width()) + " x " +
               std::to_string(r.Height()) + ")";
    }

    std::vector<GameUi*> shown_;
    std::vector<Place> places_;
    bool hadModalBox_ = false;
    bool hadClick_ = false;
    int32_t viewWidth_ = 0, viewHeight_ = 0;
    int32_t pointerX_ = 0, pointerY_ = 0;
    bool givenBack_ = false;
};

// Every suite gives back what GivenBackInterface takes: a listener of the test program (one that
// registers it, RegisterSuitesGiveBackCheck) takes it when a suite starts, and the places of the
// windows built by each case when the case ends; when the suite ends, what it left fails the run,
// named with the suite, and is given back, so that the suites after it start as they would alone.
// In ctest's run of one suite a process it fails that suite; run whole, it names the suite that
// left something whatever the order.
class SuitesGiveBackCheck : public testing::EmptyTestEventListener {
public:
    void OnTestSuiteStart(const testing::TestSuite&) override { taken_ = std::make_unique<GivenBackInterface>(); }
    void OnTestEnd(const testing::TestInfo&) override {
        if (taken_) taken_->TakeNewPlaces();
    }
    void OnTestSuiteEnd(const testing::TestSuite& suite) override {
        if (!taken_) return;
        for (const std::string& left : taken_->Left())
            ADD_FAILURE() << "the suite " << suite.name() << " left " << left;
        taken_->GiveBack();
        taken_.reset();
    }

private:
    std::unique_ptr<GivenBackInterface> taken_;
};
inline bool RegisterSuitesGiveBackCheck() {
    testing::UnitTest::GetInstance()->listeners().Append(new SuitesGiveBackCheck);
    return true;
}

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUiClock(&clock);
        Mouse::SetClock(&clock);
        UiClick::Clear();
        BoxUi::ClearModalBox();
        Global::GetInstance().SetViewSize(1024, 768);
        RootBoxUI::GetInstance().SetHooks({});
    }
    void TearDown() override {
        givenBack.GiveBack();
        BoxUi::ClearModalBox();
        RootBoxUI& root = RootBoxUI::GetInstance();
        for (int r = 1; r < int(HudRole::kCount); ++r) root.RegisterHudWindow(HudRole(r), nullptr);
        for (int w = 0; w < int(RootBoxUI::Window::kCount); ++w) root.RegisterWindow(RootBoxUI::Window(w), nullptr);
        root.SetHooks({});
        root.SetMouseCapture(nullptr);
        WindowLayout::SetWindowMoving(false);
        UiClick::Clear();
        SetUiClock(nullptr);
        Mouse::SetClock(nullptr);
    }

    // Taken before SetUp.
    GivenBackInterface givenBack;
    ManualClock clock{100000};
    EventLog log;
};
