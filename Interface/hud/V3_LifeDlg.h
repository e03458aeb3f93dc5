// The character's status window of the HUD: a 216 x 74 panel with the name, level, portrait, life
// and mana bars, optional numbers and armour class, and a row of small state indicators. While the
// server holds the character in the death state the same window shows the death layout: a death
// progress bar, the dead image and, once the server allows it, the restore button (request 202).
// The values are read from the player record at every frame; the window keeps no copy.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "Interface/windowkit/HudBars.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "ui/ButtonUi.h"
#include "ui/StaticTextUI.h"

class TextFont;
class VRKPacket;

class V3_LifeDlg : public LayoutWindow {
public:
    static constexpr int32_t kWidth = 216, kHeight = 74;
    static constexpr int kPortraits = 300;
    static constexpr int32_t kFigureSkin = 71;
    static constexpr uint16_t kRestoreRequest = 202;
    static constexpr int kTextLife = 848, kTextMana = 849, kTextRestore = 1062;
    // The indicator row: the first column, the step between columns and the row's top.
    static constexpr int32_t kFirstColumn = 140, kColumnStep = 30, kIndicatorTop = 69;

    class DeathRestoreEvent final : public EventVisitor {
    public:
        void LeftClicked() override;
    };
    class PinEvent final : public EventVisitor {
    public:
        void LeftClicked() override;
    };

    // What the window reads of the rest of the program besides the player record; each has a
    // working default.
    struct Sources {
        // The character's name.
        std::string (*name)() = nullptr;
        // The own character's skin index.
        int32_t (*ownSkin)() = nullptr;
        // Draws the own character's figure at (x, y) facing `direction`, clipped.
        void (*drawOwnFigure)(int32_t x, int32_t y, int direction, const RECT& clip) = nullptr;
        // The keyboard auto-walk is on.
        bool (*autoWalk)() = nullptr;
        // Sends a request to the server.
        void (*send)(const VRKPacket& packet) = nullptr;
    };
    static void SetSources(const Sources& sources);
    // The font of the scroll counters' numbers (the small Verdana font).
    static void SetIndicatorFont(TextFont* font);

    static V3_LifeDlg& GetInstance();
    ~V3_LifeDlg() override;

    void Hide() override;
    bool RightButtonUp(UIPoint p) override;
    void Draw(const DrawParams* params) override;

    // Reloads the pin and the place from the layout, places the controls and shows; returns 0.
    int Open();
    // Places the window and every control for the corner (x, y) and the current armour shift.
    void MoveTo(int32_t x, int32_t y) override;
    // The backgrounds and the armour text follow SHOW_MIN_AC_VALUES in the current layout.
    void ApplySettings();
    // Both value texts emptied (SHOW_HP_MP_VALUES changed).
    void ClearBarTexts();
    // Message 200: the mode (0 normal, 1 death layout, 2 and more normal controls while in death).
    void SetDeathMode(uint8_t mode, bool hideRestore);
    // Message 201: the death countdown and whether the restore button is offered.
    void SetDeathProgress(uint16_t progress, uint16_t total, uint8_t restoreAllowed);
    void TogglePin();

    // Draws an image control cut to a percentage of its width (the main bar's bar too).
    static void DrawBarPercent(GameUi& control, int64_t percent);
    // 0x00FF00 above the reference, 0x0000FF below, the value colour when equal.
    static uint32_t GetCompareColor(uint32_t reference, uint32_t value);
    // The colour of the character's name for the name status byte.
    static uint32_t NameColor(int8_t status);

    // Read without a lock (and without building the window) by the ambient light; only compared
    // with 0.
    static int32_t GetDeathMode() { return deathMode_.load(std::memory_order_acquire); }
    int32_t GetDeathProgress() const { return deathProgress_; }
    int32_t GetDeathTotal() const { return deathTotal_; }
    bool IsPinned() const { return placement_.Pinned() != 0; }
    // The move cursor over the drag area comes from the window's own pointer action.
    bool DragControlShowsMoveCursor() const override { return false; }
    UIPoint StoredPosition() const { return {placement_.X(), placement_.Y()}; }
    // The armour shift the controls were last placed with (4 with SHOW_MIN_AC_VALUES, else 0).
    int32_t ArmourShift() const { return shift_; }
    // The portrait drawn by the last frame (-1 none, kFigureSkin the live figure).
    int32_t DrawnPicture() const { return drawnPicture_; }

    // The controls, for the input handling of the world and for tests.
    ButtonUi& DragArea() { return dragArea_; }
    ButtonUi& RestoreButton() { return restoreButton_; }
    ButtonUi& PinOnButton() { return pinOn_; }
    ButtonUi& PinOffButton() { return pinOff_; }
    GraphUI& LifeBar() { return lifeBar_; }
    GraphUI& ManaBar() { return manaBar_; }
    GraphUI& DeathBar() { return deathBar_; }
    GraphUI& NormalBackground() { return backNormal_; }
    GraphUI& NormalArmourBackground() { return backNormalArmour_; }
    GraphUI& DeathBackground() { return backDeath_; }
    GraphUI& DeathArmourBackground() { return backDeathArmour_; }
    StaticTextUI& LifeLabel() { return lifeLabel_; }
    StaticTextUI& NameText() { return nameText_; }
    StaticTextUI& LevelText() { return levelText_; }
    StaticTextUI& ArmourText() { return armourText_; }
    StaticTextUI& LifeValueText() { return lifeValue_; }
    StaticTextUI& ManaValueText() { return manaValue_; }
    GraphUI& Portrait(int index) { return portraits_[size_t(index)]; }
    // The indicator icons: 0 experience off, 1 combat, 2 auto-walk, 3 experience scroll, 4 gold
    // scroll; their rectangles are the places the last frame drew them at.
    GraphUI& Indicator(int which) { return indicators_[size_t(which)]; }
    // The indicators the last frame drew, in drawing order (indexes as for Indicator).
    const std::array<int, 5>& DrawnIndicators(int& count) const {
        count = drawnIndicatorCount_;
        return drawnIndicators_;
    }

private:
    V3_LifeDlg();
    void ShowPinState();
    // Shows the backgrounds and the armour text for a layout and the current option.
    void ShowLayoutControls(bool death);
    void DrawNormal(int32_t x, int32_t y);
    void DrawIndicators(int32_t x, int32_t y);
    void DrawScrollIndicator(int which, int32_t x, int32_t y, int32_t column, std::atomic<uint16_t>& counter,
                             uint16_t value);

    // The kit's drag event, which the drag area keeps while a spell is dragged from the book.
    class SpellSafeDrag final : public DragEvent {
    public:
        using DragEvent::DragEvent;
        bool CanDrag(GameUi* element) override;
    };

    SpellSafeDrag spellSafeDrag_{*this};
    DeathRestoreEvent restoreEvent_;
    PinEvent pinEvent_;

    static inline std::atomic<int32_t> deathMode_{0};
    int32_t deathProgress_ = 0, deathTotal_ = 0, restoreAllowed_ = 0;
    int32_t shift_ = 0;
    int32_t drawnPicture_ = -1;
    // The pictures were loaded again at the first opening (see hud::LoadPictureAgain).
    bool picturesLoaded_ = false;
    std::array<int, 5> drawnIndicators_{};
    int drawnIndicatorCount_ = 0;

    GraphUI backNormal_, backNormalArmour_, backDeath_, backDeathArmour_;
    StaticTextUI lifeLabel_, manaLabel_, levelText_, armourText_, nameText_;
    ButtonUi dragArea_, lifeHover_, manaHover_, restoreButton_, pinOn_, pinOff_;
    GraphUI lifeBar_, manaBar_, deathBar_, deadImage_;
    StaticTextUI lifeValue_, manaValue_;
    std::unique_ptr<GraphUI[]> portraits_;
    std::array<GraphUI, 5> indicators_;
};
