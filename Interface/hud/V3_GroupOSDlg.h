// The on-screen party display: one 136 x 46 row per other party member (at most eight), stacked
// down from its corner, with the member's name, a life bar with an optional percentage, a mana bar,
// a caption and two arrows that move the member in the party's order. It keeps no party data: every
// 100 ms it rebuilds its rows from the party window, and between rebuilds it only draws. A pin
// button locks it; right of a 20-pixel strip it can be dragged. Place and pin live in gui.ini.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "Interface/windowkit/HudBars.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "core/Clock.h"
#include "ui/ButtonUi.h"
#include "ui/StaticTextUI.h"

class V3_GroupOSDlg : public LayoutWindow {
public:
    static constexpr int kRows = 8;
    static constexpr int32_t kRowWidth = 136, kRowHeight = 46, kPinStrip = 20;
    static constexpr uint64_t kRefreshMs = 100;

    class PinEvent final : public EventVisitor {
    public:
        void LeftClicked() override;
    };
    class CheckUpEvent final : public EventVisitor {
    public:
        void LeftClicked() override;
        int64_t index = 0;
    };
    class CheckDownEvent final : public EventVisitor {
    public:
        void LeftClicked() override;
        int64_t index = 0;
    };

    static V3_GroupOSDlg& GetInstance();
    ~V3_GroupOSDlg() override;
    // The rebuild clock (GetTickCount64) and the in-view test of a member; null or empty restore
    // the system clock and the world objects' test.
    static void SetClock(IClock* clock);
    static void SetInViewTest(std::function<bool(uint32_t id)> inView);

    // Under the UI lock: pin and place from the layout, shown.
    int Open();
    void ShowAtSavedPosition();
    void Hide() override;
    void Draw(const DrawParams* params) override;
    // The display's rectangle, drag area and pin buttons for the top-left (x, y); stores nothing.
    void MoveTo(int32_t x, int32_t y) override;
    void ClearMemberTexts();
    // The member of the row drawn (by the last rebuild) under the point, rows at the stored place.
    bool MemberAtPoint(UIPoint p, uint32_t& id);
    void TogglePin();

    bool IsPinned() const { return placement_.Pinned() != 0; }
    // The move cursor over the drag area comes from the window's own pointer action.
    bool DragControlShowsMoveCursor() const override { return false; }
    size_t RowCount() const { return rowCount_; }
    UIPoint StoredPosition() const { return {placement_.X(), placement_.Y()}; }
    StaticTextUI& RowName(int r) { return names_[size_t(r)]; }
    StaticTextUI& RowCaption(int r) { return captions_[size_t(r)]; }
    StaticTextUI& RowPercentage(int r) { return percentages_[size_t(r)]; }
    ButtonUi& UpArrow(int r) { return ups_[size_t(r)]; }
    ButtonUi& DownArrow(int r) { return downs_[size_t(r)]; }
    GraphUI& RowBackground(int r) { return backgrounds_[size_t(r)]; }
    UIRect LifeClip(int r) const { return lifeClips_[size_t(r)]; }
    UIRect ManaClip(int r) const { return manaClips_[size_t(r)]; }
    UIRect LifeBarRect(int r) const { return lifeBars_[size_t(r)]; }
    ButtonUi& DragArea() { return drag_; }
    ButtonUi& PinOnButton() { return pinOn_; }
    ButtonUi& PinOffButton() { return pinOff_; }

private:
    V3_GroupOSDlg();
    void Rebuild(int32_t x, int32_t y);
    void ShowPinState();

    // The kit's drag event, which a press on the pin button does not start and which the drag
    // area keeps while a spell is dragged from the book.
    class PartyDrag final : public DragEvent {
    public:
        using DragEvent::DragEvent;
        void LeftPressed(int x, int y) override;
        bool CanDrag(GameUi* element) override;
    };

    std::array<GraphUI, kRows> backgrounds_;
    std::array<StaticTextUI, kRows> captions_, names_, percentages_;
    // The arrows are built with the null event and given theirs afterwards.
    class ArrowButton final : public ButtonUi {
    public:
        ArrowButton() : ButtonUi(EmptyEvent::Instance(), "", 0) {}
    };
    std::array<ArrowButton, kRows> ups_, downs_;
    // The rows are rebuilt at the first draw after this time; none yet: at the next draw.
    std::optional<uint64_t> nextRefresh_;
    std::array<UIRect, kRows> lifeClips_{}, manaClips_{}, lifeBars_{}, manaBars_{};
    size_t rowCount_ = 0;
    // The member of each row laid out by the last rebuild: what the hit test answers from.
    std::array<uint32_t, kRows> rowIds_{};
    ButtonUi drag_;
    GraphUI background_, lifeBar_, manaBar_;
    ButtonUi pinOn_, pinOff_;
    PartyDrag partyDrag_{*this};
    PinEvent pinEvent_;
    std::array<CheckUpEvent, kRows> upEvents_;
    std::array<CheckDownEvent, kRows> downEvents_;
};
