// The HUD windows the game view's overlays are laid out around: the main bar, the drop-down list
// popup and the life window. Only what the overlays read of them.
#pragma once
#include <atomic>
#include <cstdint>

#include "ui/GameUi.h"

class V3_MainBarDlg : public GameUi {
public:
    static constexpr int32_t kShortBarInset = 72;

    static V3_MainBarDlg& GetInstance();
    // Reads the short-bar option: the inset becomes 72 with GRAPHIC/SHORT_MAIN_BAR on, else 0.
    void ApplySettings();
    int32_t GetShortBarInset() const { return shortBarInset_.load(); }

private:
    V3_MainBarDlg() = default;
    std::atomic<int32_t> shortBarInset_{0};
};

// The drop-down list popup; while shown the notices move 176 pixels right.
class V3_ComboDlg : public GameUi {
public:
    static V3_ComboDlg& GetInstance();

private:
    V3_ComboDlg() = default;
};

// The life window shows the keyboard auto-walk mode.
class V3_LifeDlg : public GameUi {
public:
    static V3_LifeDlg& GetInstance();
    void Draw(DDrawSurface* target) override;
    // The auto-walk mode read by the last Draw.
    bool AutoWalkShown() const { return autoWalkShown_.load(); }

private:
    V3_LifeDlg() = default;
    std::atomic<bool> autoWalkShown_{false};
};
