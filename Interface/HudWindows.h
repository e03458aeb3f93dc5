// The HUD windows whose content is still to come: the party display, the effects window and the
// arena score (the life windows, the target frame and the map windows have their own files). Each is a window singleton,
// built on first use, that adds itself to the UI root; Open restores its place (and pin) from the
// window layout and shows it. Their content comes with the windows themselves; here they are the
// rectangles the root draws and routes.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "ui/BoxUi.h"

// A window of the interface: placed from the layout and shown by Open, under the UI lock.
class LayoutWindow : public BoxUi {
public:
    // Places the window at (x, y) with its size.
    void Place(int32_t x, int32_t y, int32_t width, int32_t height);
    // Under the UI lock: placed at (x, y) with its own size and shown (not brought to the front).
    void OpenAt(int32_t x, int32_t y);
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

protected:
    LayoutWindow(int32_t width, int32_t height);
    // Adds the window to the root (once).
    void Attach();

    int32_t width_, height_;
};

class V3_GroupOSDlg : public LayoutWindow {
public:
    static V3_GroupOSDlg& GetInstance();
    void Open();
    // The party member whose row lies under the point (the own row skipped); the rows come with
    // the party display's content, none until then.
    bool MemberAtPoint(UIPoint p, uint32_t& id) const;
    bool IsPinned() const { return pinned_.load(); }
    void SetPinned(bool pinned) { pinned_ = pinned; }

private:
    V3_GroupOSDlg();
    std::atomic<bool> pinned_{false};
};

class V3_EffectStatusDlg : public LayoutWindow {
public:
    static constexpr int32_t kRowHeight = 32;
    static V3_EffectStatusDlg& GetInstance();
    void Open();

private:
    V3_EffectStatusDlg();
};

class V3_ArenePointsDlg : public LayoutWindow {
public:
    static V3_ArenePointsDlg& GetInstance();
    void Open();

private:
    V3_ArenePointsDlg();
};

#include "Interface/V3_ComboDlg.h"
