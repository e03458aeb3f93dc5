// The active effects window: the effects on the player's character that the server announces
// (message 83) and withdraws (84), each in a 44 x 42 slot with its icon and a time bar, in a
// horizontal or vertical bar sorted by the moment they run out. It shows up to 30 slots (the
// stored slot count, fewer where the screen ends), scrolls when more are active, removes what ran
// out at its next frame, and a click on a slot casts the spell again or uses the item that gave
// the effect. It can be pinned, moved and resized; gui.ini keeps place, pin and slot count.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Interface/windowkit/HudBars.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "core/Clock.h"
#include "ui/ButtonUi.h"

// What the window needs of the inventory: under the inventory's own lock, the first entry of an
// item type that can be used (its use kind is not 255). It answers false when there is none; else
// it gives the entry's id and, when `withLine` is set, the chat line that reports the use (which
// counts the entry's charges down).
struct EffectItemSource {
    std::function<bool(uint16_t itemType, bool withLine, uint32_t& itemId, std::string& line)> useFirstOfType;
};

class V3_EffectStatusDlg : public LayoutWindow {
public:
    static constexpr int kSlots = 30;
    static constexpr int32_t kSlotWidth = 44, kSlotHeight = 42, kLead = 24;
    static constexpr uint64_t kPermanentTick = 0xFFFFFFFFull;
    static constexpr uint32_t kPermanentDuration = 0xFFFFFFFFu;
    static constexpr int kBarRows = 39;
    // The most effects the window keeps: a new one beyond them drops the one that came first.
    static constexpr size_t kMaxEffects = 256;

    class Effect final : public GraphUI {
    public:
        uint32_t id = 0;
        uint16_t itemType = 0;
        uint64_t expiry = 0;
        uint64_t maximum = 0;
        std::string name;
        bool permanent = false;
        bool fromItem = false;
        uint64_t arrival = 0;  // the order of first arrival
    };

    class EffectDisplay final : public GraphUI {
    public:
        EffectDisplay();
        bool LeftButtonUp(UIPoint p) override;
        void Draw(const DrawParams* params) override;
        Effect* effect = nullptr;
        bool tooltipBuilt = false;
        GraphUI indicator;
        GraphUI emptyBar;
        int32_t lastMessageTime = 0;
        // What the last draw did: whether the icon showed, and the time bar's covered rows.
        bool iconDrawn = false;
        int barRows = 0;
    };

#define MORVANE_EFFECT_EVENT(Name)             \
    class Name final : public EventVisitor {   \
    public:                                    \
        void LeftClicked() override;           \
        void LeftPressed(int, int) override {} \
    };
    MORVANE_EFFECT_EVENT(SizeVEvent)
    MORVANE_EFFECT_EVENT(SizeHEvent)
#undef MORVANE_EFFECT_EVENT
    class ScrollUpEvent final : public EventVisitor {
    public:
        void LeftClicked() override {}
    };
    class ScrollDownEvent final : public EventVisitor {
    public:
        void LeftClicked() override {}
    };
    class PinEvent final : public EventVisitor {
    public:
        void LeftClicked() override {}
    };

    static V3_EffectStatusDlg& GetInstance();
    ~V3_EffectStatusDlg() override;
    // The clocks: milliseconds (GetTickCount64) and wall-clock seconds; null restores the system's.
    static void SetClock(IClock* clock);
    static void SetWallClock(std::function<int64_t()> seconds);
    static void SetItemSource(EffectItemSource source);

    // Under the UI lock: slot count, pin and place from the layout, laid out and shown.
    void Open();
    void ShowWindow();
    void Hide() override;
    void Draw(const DrawParams* params) override;
    // Lays the window out with its anchor at (x, y); stores nothing.
    void MoveTo(int32_t x, int32_t y) override;
    void ApplySettings(bool applyButtons);

    // The dispatcher's setters; each takes the UI lock.
    void AddOrUpdateEffect(uint32_t id, uint64_t duration, uint64_t maximum, uint32_t iconId, const std::string& name,
                           uint16_t itemType, bool fromItem);
    void RemoveEffect(uint32_t id);
    void ClearEffects();

    bool LeftButtonDown(UIPoint p) override;
    bool LeftButtonUp(UIPoint p) override;
    bool RightButtonUp(UIPoint p) override;

    // No move starts while the slot count is being changed.
    void BeginMove(UIPoint p) override;
    void BeginResize(UIPoint p);
    void EndResize();
    // Expired effects go, and the shown slots' tooltips are written again.
    void UpdateTimers();
    void RefreshSlots();

    // The tooltip's time part for a remaining time in seconds (the day word given).
    static std::string RemainingTimeText(uint64_t seconds, const std::string& dayWord);

    // ---- state for the tests and the cursor ----
    const std::vector<std::unique_ptr<Effect>>& Effects() const { return effects_; }
    EffectDisplay& Slot(int i) { return slots_[size_t(i)]; }
    int GetSlotCount() const { return slotCount_; }
    int GetShownSlotCount() const { return shownSlots_; }
    int GetScrollRange() const { return scrollRange_; }
    int GetScrollPosition() const { return scrollPosition_; }
    bool IsScrollEnabled() const { return scrollEnabled_; }
    bool IsPinned() const { return placement_.Pinned() != 0; }
    bool IsResizing() const { return resizing_; }
    UIPoint Anchor() const { return {placement_.X(), placement_.Y()}; }
    ButtonUi& MoveButton() { return moveButton_; }
    bool DragControlShowsMoveCursor() const override { return moveButton_.IsVisible(); }
    ButtonUi& VerticalSizeHandle() { return sizeV_; }
    ButtonUi& HorizontalSizeHandle() { return sizeH_; }
    ButtonUi& ScrollUpButton() { return scrollUp_; }
    ButtonUi& ScrollDownButton() { return scrollDown_; }
    ButtonUi& PinOnButton() { return pinOn_; }
    ButtonUi& PinOffButton() { return pinOff_; }

private:
    V3_EffectStatusDlg();
    void RecomputeScroll();
    // Forgets one effect and the slots that show it.
    void EraseEffect(std::vector<std::unique_ptr<Effect>>::iterator it);
    void ShowPinState();
    void TogglePin();
    void UseSlot(EffectDisplay& slot);

    ScrollUpEvent scrollUpEvent_;
    ScrollDownEvent scrollDownEvent_;
    SizeVEvent sizeVEvent_;
    SizeHEvent sizeHEvent_;
    PinEvent pinEvent_;
    ButtonUi moveButton_, sizeV_, sizeH_;
    // The chosen slot count, and the count the last layout showed (fewer where the screen ends).
    int scrollRange_ = 0, scrollPosition_ = 0, slotCount_ = kSlots, shownSlots_ = kSlots;
    int32_t resizePress_ = 0, resizeStartCount_ = 0;
    bool resizing_ = false, scrollEnabled_ = false;
    ButtonUi scrollUp_, scrollDown_, pinOn_, pinOff_;
    std::array<EffectDisplay, kSlots> slots_;
    std::vector<std::unique_ptr<Effect>> effects_;
    uint64_t arrivals_ = 0;
};
