// What every box knows of the root of the element tree. The root is a box itself and sits above
// the boxes: when it is made it puts itself here, and it keeps here the HUD window of each role and
// the element that takes the mouse while a window moves; a box reads them here without knowing
// the root's class. Written and read under the root's UI lock, as the root's own state before it.
#pragma once
#include "ui/GameUi.h"

class BoxUi;

class UiTreeRoot {
public:
    // The root box: null until the root is made and once it is gone.
    static BoxUi* Box();
    static void SetBox(BoxUi* root);
    // The HUD window of a role: null when none is registered, and for HudRole::kNone and kCount.
    static BoxUi* HudWindow(HudRole role);
    // Nothing for HudRole::kNone and kCount.
    static void SetHudWindow(HudRole role, BoxUi* window);
    // The element a window move or resize hands the left button's release to first (null: none).
    static GameUi* MouseCapture();
    static void SetMouseCapture(GameUi* element);
};
