#include "ui/UiTreeRoot.h"

#include <array>
#include <atomic>
#include <cstddef>

namespace {

struct UiTreeRootRecord {
    std::array<BoxUi*, size_t(HudRole::kCount)> hud{};
    GameUi* mouseCapture = nullptr;
};
UiTreeRootRecord g_uiTreeRoot;
// Made once, asked by any thread that shows a box.
std::atomic<BoxUi*> g_uiTreeRootBox{nullptr};

bool UiTreeRootHasSlot(HudRole role) { return role != HudRole::kNone && role != HudRole::kCount; }

}  // namespace

BoxUi* UiTreeRoot::Box() { return g_uiTreeRootBox.load(); }
void UiTreeRoot::SetBox(BoxUi* root) { g_uiTreeRootBox.store(root); }

BoxUi* UiTreeRoot::HudWindow(HudRole role) {
    return UiTreeRootHasSlot(role) ? g_uiTreeRoot.hud[size_t(role)] : nullptr;
}

void UiTreeRoot::SetHudWindow(HudRole role, BoxUi* window) {
    if (UiTreeRootHasSlot(role)) g_uiTreeRoot.hud[size_t(role)] = window;
}

GameUi* UiTreeRoot::MouseCapture() { return g_uiTreeRoot.mouseCapture; }
void UiTreeRoot::SetMouseCapture(GameUi* element) { g_uiTreeRoot.mouseCapture = element; }
