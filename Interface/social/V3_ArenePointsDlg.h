// The arena score bar, a HUD window (212 x 40, by default at the top centre): a score at each end
// and the time in the middle while the player is queued for or plays an arena match; from message
// 226 a flag-taking progress bar under the time and, for 90 frames, a notice in place of the time.
// Message 229 sets the scores and the time and shows the bar while the time is not 0, hiding it
// when it is. The bar keeps the arena's keys, which the PvP buttons send back (231). A press
// anywhere on it starts a move.
//
// Locks: SetScores and Open take the UI lock; SetFlagState takes none (its values are atomics);
// Draw, the events and the moves run inside the UI root's handling, which holds it.
#pragma once
#include <atomic>
#include <cstdint>

#include "Interface/windowkit/HudBars.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "ui/ButtonUi.h"
#include "ui/StaticTextUI.h"

class V3_ArenePointsDlg : public LayoutWindow {
public:
    static constexpr int32_t kWidth = 212, kHeight = 40;
    static constexpr int kNoticeText = 1227;
    static constexpr int8_t kNoticeFrames = 90;

    // The progress picture; remembers the width it was last drawn cut to.
    class ProgressGraph : public GraphUI {
    public:
        void Draw(const DrawParams* params) override;
        int32_t LastDrawnWidth() const { return lastWidth_; }
        void ForgetDrawn() { lastWidth_ = -1; }

    private:
        int32_t lastWidth_ = -1;
    };

    static V3_ArenePointsDlg& GetInstance();
    ~V3_ArenePointsDlg() override;

    // Under the UI lock: placed at its stored place and shown in front with the opening sound.
    int Open(void* unused = nullptr);
    void Hide() override { BoxUi::Hide(); }
    void Draw(const DrawParams* params) override;
    void MoveTo(int32_t x, int32_t y) override;

    // Message 229: negative minutes or seconds are kept as 0; a time above 0 shows the bar, 0 hides it.
    void SetScores(uint32_t key1, uint32_t key2, int32_t left, int32_t right, int32_t minutes, int32_t seconds);
    // Message 226: state 1 starts the 90-frame notice; a progress above 0 shows that part of the
    // bar (above 100 the whole bar).
    void SetFlagState(int8_t state, int32_t progress);

    uint32_t GetArenaKey1() const { return key1_.load(); }
    uint32_t GetArenaKey2() const { return key2_.load(); }
    int8_t FlagState() const { return flagState_.load(); }
    int8_t NoticeLeft() const { return countdown_.load(); }
    UIPoint Position() const { return {placement_.X(), placement_.Y()}; }
    StaticTextUI& LeftScore() { return left_; }
    StaticTextUI& RightScore() { return right_; }
    StaticTextUI& MiddleText() { return middle_; }
    ProgressGraph& Progress() { return progress_; }
    ButtonUi& DragArea() { return drag_; }

private:
    V3_ArenePointsDlg();

    std::atomic<int32_t> leftScore_{0}, rightScore_{0}, minutes_{0}, seconds_{0};
    std::atomic<int8_t> flagState_{0}, countdown_{0};
    std::atomic<int32_t> progressValue_{0};
    std::atomic<uint32_t> key1_{0}, key2_{0};
    GraphUI background_;
    ButtonUi drag_;
    StaticTextUI left_, right_, middle_;
    ProgressGraph progress_;
};
