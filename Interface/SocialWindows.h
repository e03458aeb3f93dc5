// The PvP interaction window (a button of the statistics window). Until its content is part of the
// program it is a plain window that opens and closes.
#pragma once
#include "Interface/HudWindows.h"

class SimpleToggleWindow : public LayoutWindow {
public:
    // Shown: hidden; hidden: shown in front.
    void Toggle(int unused = 0);
    uint32_t OpenCount() const { return opened_; }

protected:
    SimpleToggleWindow(int32_t width, int32_t height) : LayoutWindow(width, height) {}

private:
    uint32_t opened_ = 0;
};

class V3_InteractionPVPDlg : public SimpleToggleWindow {
public:
    static V3_InteractionPVPDlg& GetInstance();

private:
    V3_InteractionPVPDlg();
};
