#include "Interface/social/V3_ArenePointsDlg.h"

#include <cstdio>

#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "ui/RootBoxUI.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/WindowColours.h"
#include "ui/WindowLayout.h"

namespace {

void SetBarText(StaticTextUI& text, const std::string& value) {
    text.SetText(value, windowcolour::kValue, Global::GetInstance().GetViewWidth(), 0, false, 0, false);
}
}  // namespace

void V3_ArenePointsDlg::ProgressGraph::Draw(const DrawParams* params) {
    lastWidth_ = params && params->clipRect ? params->clipRect->right - params->clipRect->left : GetRect().Width();
    GraphUI::Draw(params);
}

V3_ArenePointsDlg& V3_ArenePointsDlg::GetInstance() {
    static V3_ArenePointsDlg window;
    return window;
}

V3_ArenePointsDlg::V3_ArenePointsDlg()
    : LayoutWindow(kWidth, kHeight, WindowLayout::kArenaBar), drag_(&dragEvent_, "", 0) {
    SetDragArea(drag_);
    background_.SetSprites("V3_ArenePlayBack1", true, "V3_ArenePlayBack1Mask");
    progress_.SetSprites("FlagTakeProgress", false, "");
    for (StaticTextUI* t : {&left_, &right_, &middle_}) t->centred = false;
    AddChild(&background_);
    AddChild(&left_);
    AddChild(&right_);
    AddChild(&drag_);
    WindowLayout& layout = WindowLayout::Instance();
    placement_.Store(layout.GetArenaBarX(), layout.GetArenaBarY());
    MoveTo(placement_.X(), placement_.Y());
    Attach();
    BoxUi::Hide();
}

V3_ArenePointsDlg::~V3_ArenePointsDlg() = default;

int V3_ArenePointsDlg::Open(void*) {
    CriticalSectionLock hold(InterfaceUiLock());
    WindowLayout& layout = WindowLayout::Instance();
    placement_.StoreInView(layout.GetArenaBarX(), layout.GetArenaBarY());
    MoveTo(placement_.X(), placement_.Y());
    Show(true, true);
    return 0;
}

void V3_ArenePointsDlg::MoveTo(int32_t x, int32_t y) {
    const UIRect::Origin at{x, y};
    Place(x, y, kWidth, kHeight);
    background_.SetRect(at(0, 0, kWidth, kHeight));
    drag_.SetButtonRect(at(0, 0, kWidth, kHeight));
    left_.SetRect(at(42, 14, 60, 26));
    right_.SetRect(at(199, 14, 219, 26));
    middle_.SetRect(at(75, 14, 185, 26));
    progress_.SetRect(at(72, 13, 190, 86));
}

void V3_ArenePointsDlg::SetScores(uint32_t key1, uint32_t key2, int32_t left, int32_t right, int32_t minutes,
                                  int32_t seconds) {
    CriticalSectionLock hold(InterfaceUiLock());
    key1_.store(key1);
    key2_.store(key2);
    leftScore_.store(left);
    rightScore_.store(right);
    minutes_.store(minutes < 0 ? 0 : minutes);
    seconds_.store(seconds < 0 ? 0 : seconds);
    if (minutes_.load() > 0 || seconds_.load() > 0) {
        if (!IsVisible()) Open();
    } else if (IsVisible()) {
        Hide();
    }
}

void V3_ArenePointsDlg::SetFlagState(int8_t state, int32_t progress) {
    flagState_.store(state);
    countdown_.store(state == 1 ? kNoticeFrames : int8_t(0));
    progressValue_.store(progress);
}

void V3_ArenePointsDlg::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    FollowDrag();
    char buffer[50];
    std::snprintf(buffer, sizeof buffer, "%d", int(leftScore_.load()));
    SetBarText(left_, buffer);
    std::snprintf(buffer, sizeof buffer, "%d", int(rightScore_.load()));
    SetBarText(right_, buffer);
    const int8_t left = countdown_.load();
    if (flagState_.load() == 1 && left > 0) {
        countdown_.store(int8_t(left - 1));
        SetBarText(middle_, LocalizedTextTable::Get(kNoticeText));
    } else {
        flagState_.store(0);
        countdown_.store(0);
        std::snprintf(buffer, sizeof buffer, "%d min %02d sec", int(minutes_.load()), int(seconds_.load()));
        SetBarText(middle_, buffer);
    }
    BoxUi::Draw(params);
    // A progress above 100 shows the whole bar.
    if (const int32_t p = progressValue_.load(); p > 0) hud::DrawPercentBar(progress_, p);
    middle_.Draw(params);
}
