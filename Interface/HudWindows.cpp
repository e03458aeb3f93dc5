#include "Interface/HudWindows.h"

#include "core/CharacterOptions.h"
#include "game/Walking.h"

V3_MainBarDlg& V3_MainBarDlg::GetInstance() {
    static V3_MainBarDlg window;
    return window;
}

void V3_MainBarDlg::ApplySettings() {
    shortBarInset_ = CharacterOptions::Instance().GetShortMainBar() ? kShortBarInset : 0;
}

V3_ComboDlg& V3_ComboDlg::GetInstance() {
    static V3_ComboDlg window;
    return window;
}

V3_LifeDlg& V3_LifeDlg::GetInstance() {
    static V3_LifeDlg window;
    return window;
}

void V3_LifeDlg::Draw(DDrawSurface*) { autoWalkShown_ = GetKeyboardWalkState().mode.load() != 0; }
