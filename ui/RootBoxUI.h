// The root of the UI tree: the windows in drawing order (back to front) under the UI lock, which
// every thread that touches a window takes with a scoped CriticalSectionLock.
#pragma once
#include <vector>

#include "core/Locks.h"
#include "ui/GameUi.h"

class RootBoxUI : public GameUi {
public:
    struct Point {
        int32_t x = 0;
        int32_t y = 0;
    };

    static RootBoxUI& GetInstance();

    CriticalSectionWrapper& GetLock() { return lock_; }
    // The draw origin of the tree; always (0, 0).
    Point GetOrigin() const { return {}; }

    // Adds a window on top (once); removes it. Under the UI lock.
    void AddChild(GameUi* child);
    void RemoveChild(GameUi* child);
    size_t ChildCount();

    // The visible windows, back to front, under the UI lock.
    void Draw(DDrawSurface* target) override;
    // Every window's update, under the UI lock.
    void Update(void* argument) override;

private:
    CriticalSectionWrapper lock_;
    std::vector<GameUi*> children_;
};
