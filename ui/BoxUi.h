// Windows and controls. A BoxUi routes the mouse, keys and typed characters to the child under the
// pointer or to all its visible children, respects the one modal box, can be shown in front of the
// other windows with a sound, and receives the answers of the shared prompts. A ControlUi is a leaf
// control that is visible and has its sprites loaded from birth.
#pragma once
#include <cstdint>

#include "ui/GameUi.h"

class BoxUi : public GameUi {
public:
    static constexpr uint64_t kDragPacingMs = 100;

    BoxUi();
    ~BoxUi() override = 0;

    // Keeps the box shown while another box is modal; clears the modal box when it was this one
    // (the oldest box waiting to be modal then opens). A box hidden stops waiting to be modal.
    void Hide() override;
    bool LeftButtonDown(UIPoint p) override;
    bool LeftButtonUp(UIPoint p) override;
    bool RightButtonDown(UIPoint p) override;
    bool RightButtonUp(UIPoint p) override;
    bool WheelDown(UIPoint p) override;
    bool WheelUp(UIPoint p) override;
    // At most one drag passed on every 100 ms.
    bool MouseDrag(UIPoint p) override;
    // Every visible child, front first, without stopping.
    bool OnChar(char c) override;
    // Escape hides the box, unless it is a HUD window (which leaves the key to others); any other
    // key goes to every visible child (OfferKeyToChildren). The root takes Escape its own way.
    bool OnKeyDown(HotKey key) override;
    GameUi* GetActiveChild() override;
    // Gives the typing to a child (a control the box hosts for another class, such as the chat
    // line's fields on the main bar).
    void SetActiveChild(GameUi* child) { activeChild_ = child; }

    // Walk mode off; nothing more while a box is modal; else to the front of the root's children
    // (UiTreeRoot::Box), the box sound, and shown.
    virtual void Show(bool bringToFront, bool playSound);
    // The text prompt's answer: its first and second text and its key combination.
    virtual void OnAskValueResult(bool ok, int mode, const char* text, const char* text2, HotKey key);
    virtual void OnAskValueSldResult(bool ok, int mode, const char* text, uint64_t value);
    virtual void OnConfirmResult(bool yes, int mode);
    virtual void OnComboResult(int id, const char* text);
    virtual void OnSmileResult(int emote);

    // The child that receives input at a point: the modal box while one is set (the main bar keeps
    // its own input), else the first visible child whose rectangle holds the point.
    GameUi* HitTest(UIPoint p);
    // The element is a child of this box or, recursively, of one of its children.
    bool Contains(const GameUi* element);
    // Under this box's element lock; null clears it. A hidden box is not made modal: while another
    // box is modal it waits, and opens as the modal box when that one hides.
    void SetModalBox(BoxUi* box);
    static void ClearModalBox();
    static void InitSounds();
    // The top-left that keeps a window of this size inside the game view: moved left and up as far
    // as its right and bottom edges need, then never above or left of the view's corner (a window
    // larger than the view keeps its top-left corner, with its close button, in view). Before the
    // view has a size the point is kept as it is.
    static UIPoint PlaceInView(int32_t x, int32_t y, int32_t width, int32_t height);

protected:
    // The key to every visible child, front first, without stopping; true when one took it.
    bool OfferKeyToChildren(HotKey key);

    uint64_t nextDragTime_ = 0;
};

class ControlUi : public GameUi {
public:
    ControlUi();
    ~ControlUi() override = 0;
    // Stores the names, then loads them at once.
    void SetSprites(const std::string& name, bool highlightMode, const std::string& maskName) override;
};
