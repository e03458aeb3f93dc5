#include "Interface/windowkit/DragControls.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "Interface/windowkit/UiLock.h"

namespace {
struct DragControlEntry {
    GameUi* window;
    GameUi* control;
    std::function<bool()> live;
};
struct DragControlList {
    std::mutex lock;
    std::vector<DragControlEntry> entries;
};
DragControlList& DragControlsOfWindows() {
    static DragControlList* list = new DragControlList;  // outlives every window
    return *list;
}
}  // namespace

void DragControls::Add(GameUi& window, GameUi& control, std::function<bool()> live) {
    DragControlList& list = DragControlsOfWindows();
    std::lock_guard<std::mutex> hold(list.lock);
    list.entries.push_back({&window, &control, std::move(live)});
}

void DragControls::RemoveWindow(const GameUi& window) {
    DragControlList& list = DragControlsOfWindows();
    std::lock_guard<std::mutex> hold(list.lock);
    std::erase_if(list.entries, [&](const DragControlEntry& e) { return e.window == &window; });
}

bool DragControls::AnyAt(UIPoint p) {
    CriticalSectionLock ui(InterfaceUiLock());
    std::vector<DragControlEntry> entries;
    {
        DragControlList& list = DragControlsOfWindows();
        std::lock_guard<std::mutex> hold(list.lock);
        entries = list.entries;
    }
    if (GameUi::HasModalBox()) return false;
    return std::any_of(entries.begin(), entries.end(), [&](const DragControlEntry& e) {
        return e.window->IsVisible() && (!e.live || e.live()) && e.control->GetRect().Contains(p);
    });
}
