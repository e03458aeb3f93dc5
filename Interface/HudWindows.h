// The HUD windows whose content is still to come: the large map, the two map windows, the party
// display, the effects window and the arena score (the life windows and the target frame have
// their own files). Each is a window singleton,
// built on first use, that adds itself to the UI root; Open restores its place (and pin) from the
// window layout and shows it. Their content comes with the windows themselves; here they are the
// rectangles the root draws and routes.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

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

class V3_Discovery : public LayoutWindow {
public:
    static constexpr int32_t kSize = 256;
    static V3_Discovery& GetInstance();
    // Hides the large map when shown, else places and shows it.
    void Toggle(int unused = 0);

private:
    V3_Discovery();
};

class V3_TMIOldDlg : public LayoutWindow {
public:
    static V3_TMIOldDlg& GetInstance();
    void Open();

private:
    V3_TMIOldDlg();
};

class V3_Radar : public LayoutWindow {
public:
    static constexpr int32_t kSize = 160;
    static V3_Radar& GetInstance();
    void Open(int unused = 0);
    // Steps the size setting 1, 2, 0, 1 ... and has the radar laid out again.
    void CycleSize();
    int GetSizeSetting() const { return sizeSetting_.load(); }
    // The frame graphic of the current size, which the wheel steps over: set by the radar's
    // layout (null before the first one).
    GameUi* GetFrameGraphic() const { return frame_.load(); }
    void SetFrameGraphic(GameUi* frame) { frame_ = frame; }
    // Lays the radar out for a size setting (registered by the radar's content).
    void SetLayoutStep(std::function<void(int sizeSetting)> layout);

private:
    V3_Radar();
    std::atomic<int> sizeSetting_{0};
    std::atomic<GameUi*> frame_{nullptr};
    std::mutex layoutMutex_;
    std::function<void(int)> layout_;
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

// The drop-down list popup; while shown the notices move 176 pixels right.
class V3_ComboDlg : public LayoutWindow {
public:
    static V3_ComboDlg& GetInstance();
    // The least of the drop-down list: its entries, owner and place; Choose answers the owner's
    // OnComboResult with the mode and the entry's text and hides the list.
    void Clear() { entries_.clear(); }
    void AddEntry(const std::string& text) { entries_.push_back(text); }
    const std::vector<std::string>& Entries() const { return entries_; }
    void SetOwner(BoxUi* owner) { owner_ = owner; }
    void SetPosition(int32_t x, int32_t y) { posX_ = x; posY_ = y; }
    void Open(int mode, int firstRow);
    void Choose(size_t entry);

private:
    V3_ComboDlg();
    std::vector<std::string> entries_;
    BoxUi* owner_ = nullptr;
    int32_t posX_ = 0, posY_ = 0;
    int mode_ = 0;
};
