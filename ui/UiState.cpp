#include "ui/UiState.h"

#include <atomic>
#include <algorithm>
#include <deque>
#include <mutex>

#include "ui/EventVisitor.h"

namespace {

struct ClickRecord {
    uint32_t lastPress = 0;
    int state = UiClick::kNone;
    bool leftHeld = false;
};
ClickRecord g_click;

struct DragRecord {
    GameUi* item = nullptr;
    EventVisitor* event = nullptr;
    GameUi* source = nullptr;
    UIPoint start;
    GameUi* picked = nullptr;
};
DragRecord g_drag;

std::atomic<IClock*> g_uiClock{nullptr};
std::atomic<BoxUi*> g_modal{nullptr};
std::mutex g_waitingMutex;
std::deque<BoxUi*> g_waiting;

std::mutex g_soundMutex;
UiSoundHooks g_sounds;
uint32_t g_soundHooksSerial = 0;

}  // namespace

bool UiClick::IsButtonHeld() { return g_click.leftHeld; }
bool UiClick::IsClick() { return g_click.state == kClick; }
bool UiClick::IsDoubleClick() { return g_click.state == kDoubleClick; }
int UiClick::GetState() { return g_click.state; }

void UiClick::OnPress(bool left, uint32_t now) {
    if (now - g_click.lastPress > kClickMs)
        g_click.state = kNone;
    else if (g_click.state == kClick)
        g_click.state = kDoubleClick;
    if (left) g_click.leftHeld = true;
    g_click.lastPress = now;
}

void UiClick::OnRelease(bool left, uint32_t now) {
    if (now - g_click.lastPress > kClickMs)
        g_click.state = kNone;
    else if (g_click.state == kNone)
        g_click.state = kClick;
    if (left) g_click.leftHeld = false;
}

void UiClick::Clear() { g_click = ClickRecord{}; }

bool UiDrag::Begin(GameUi* element, EventVisitor* event, GameUi* source, UIPoint start) {
    if (g_drag.item) return false;
    g_drag.item = element;
    g_drag.event = event;
    g_drag.source = source;
    g_drag.start = start;
    return true;
}

GameUi* UiDrag::GetItem() { return g_drag.item; }
EventVisitor* UiDrag::GetEvent() { return g_drag.event; }
GameUi* UiDrag::GetSource() { return g_drag.source; }
UIPoint UiDrag::GetStartPoint() { return g_drag.start; }

void UiDrag::End() {
    g_drag.item = nullptr;
    g_drag.event = nullptr;
    g_drag.source = nullptr;
}

GameUi* UiDrag::GetPickedItem() { return g_drag.picked; }
void UiDrag::SetPickedItem(GameUi* element) { g_drag.picked = element; }

IClock& UiClock() {
    IClock* c = g_uiClock.load();
    return c ? *c : SystemClock();
}

void SetUiClock(IClock* clock) { g_uiClock.store(clock); }

BoxUi* GetModalBox() { return g_modal.load(); }
void SetModalBoxPointer(BoxUi* box) { g_modal.store(box); }

void AddWaitingModalBox(BoxUi* box) {
    std::lock_guard<std::mutex> hold(g_waitingMutex);
    if (box && std::find(g_waiting.begin(), g_waiting.end(), box) == g_waiting.end()) g_waiting.push_back(box);
}

void RemoveWaitingModalBox(BoxUi* box) {
    std::lock_guard<std::mutex> hold(g_waitingMutex);
    std::erase(g_waiting, box);
}

BoxUi* TakeWaitingModalBox() {
    std::lock_guard<std::mutex> hold(g_waitingMutex);
    if (g_waiting.empty()) return nullptr;
    BoxUi* box = g_waiting.front();
    g_waiting.pop_front();
    return box;
}

UiSoundHooks GetUiSoundHooks() {
    std::lock_guard<std::mutex> hold(g_soundMutex);
    return g_sounds;
}

void SetUiSoundHooks(UiSoundHooks hooks) {
    std::lock_guard<std::mutex> hold(g_soundMutex);
    g_sounds = std::move(hooks);
    ++g_soundHooksSerial;
}

uint32_t UiSoundHooksSerial() {
    std::lock_guard<std::mutex> hold(g_soundMutex);
    return g_soundHooksSerial;
}

UiSoundHandle CreateUiSound(const std::string& name) {
    std::function<UiSoundHandle(const std::string&)> create;
    {
        std::lock_guard<std::mutex> hold(g_soundMutex);
        create = g_sounds.create;
    }
    return create ? create(name) : nullptr;
}

void PlayUiSound(UiSoundHandle sound, uint8_t context) {
    if (!sound) return;
    std::function<void(UiSoundHandle, uint8_t)> play;
    {
        std::lock_guard<std::mutex> hold(g_soundMutex);
        play = g_sounds.play;
    }
    if (play) play(sound, context);
}

EventVisitor* EmptyEvent::Instance() {
    static EmptyEvent instance;
    return &instance;
}
