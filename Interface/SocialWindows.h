// The social windows that the character windows open: the guild window (a tab of the tabbed
// windows) and the role-play window (a button of the statistics window).
// Until their content is part of the program they are plain windows that open and close.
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

class V3_GuildDlg : public SimpleToggleWindow {
public:
    static V3_GuildDlg& GetInstance();

private:
    V3_GuildDlg();
};

class V3_InteractionRPDlg : public SimpleToggleWindow {
public:
    static V3_InteractionRPDlg& GetInstance();

private:
    V3_InteractionRPDlg();
};

