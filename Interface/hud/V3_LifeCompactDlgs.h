// The three compact life displays that float over the player's character in the middle of the
// view: a life bar over a mana bar and, on options, the numbers above and below them, the armour
// class to their left and the combat icon to their right. MIN_LIFE_DLG picks one (1 small,
// 2 medium, 3 large, 0 none); the others hide themselves at their next draw.
//
// The world draw pass draws them (twice a frame, under the World and Objects locks) without the UI
// lock. Each display has a leaf lock of its own that its draw, its show and its hide take, so the
// options window (under the UI lock) and the world pass never see a half-changed display and no
// lock is ever taken after the Objects lock but this one.
#pragma once
#include <cstdint>

#include "Interface/windowkit/HudBars.h"
#include "ui/ButtonUi.h"
#include "ui/StaticTextUI.h"

// One member of the family: its selector, its place from the client area's centre, its size and
// its pictures. Rectangles are relative to the display's top-left corner.
struct CompactLifeLayout {
    uint8_t selector;
    int32_t offsetX, offsetY;
    int32_t width, height;
    const char* back;
    const char* backMask;
    UIRect backRect;
    const char* manaBack;
    const char* manaBackMask;
    UIRect manaBackRect;
    const char* lifeBar;
    const char* lifeBarMask;
    UIRect lifeRect;
    const char* manaBar;
    const char* manaBarMask;
    UIRect manaRect;
    UIRect combatRect;
};

class CompactLifeDisplay : public BoxUi {
public:
    static constexpr int kTextArmour = 63;

    ~CompactLifeDisplay() override;

    void Hide() override;
    void Show(bool bringToFront, bool playSound) override;
    bool RightButtonUp(UIPoint p) override;
    // From the world pass: nothing unless visible; hides itself when MIN_LIFE_DLG picks another.
    void Draw(const DrawParams* params) override;

    // Places the display at its spot over the client area's centre and shows it; returns 0.
    int Open();
    void MoveTo(int32_t x, int32_t y);
    static void DrawBarPercent(GameUi& control, int64_t percent) { hud::DrawPercentBar(control, percent); }
    // The value texts emptied (SHOW_MIN_HP_MP_VALUES changed).
    void ClearBarTexts();
    // The armour text emptied (SHOW_MIN_AC_VALUES changed).
    void ClearInfoText();

    const CompactLifeLayout& Layout() const { return layout_; }
    CriticalSectionWrapper& LeafLock() { return leaf_; }
    GraphUI& LifeBar() { return lifeBar_; }
    GraphUI& ManaBar() { return manaBar_; }
    GraphUI& CombatIcon() { return combat_; }
    StaticTextUI& LifeValueText() { return lifeValue_; }
    StaticTextUI& ManaValueText() { return manaValue_; }
    StaticTextUI& ArmourText() { return armourText_; }
    ButtonUi& LifeHover() { return lifeHover_; }
    // Whether the last draw drew the combat icon.
    bool DrewCombatIcon() const { return drewCombat_; }

protected:
    explicit CompactLifeDisplay(const CompactLifeLayout& layout);

private:
    const CompactLifeLayout& layout_;
    CriticalSectionWrapper leaf_;
    GraphUI back_, manaBack_, lifeBar_, manaBar_, combat_;
    ButtonUi lifeHover_, manaHover_;
    StaticTextUI lifeValue_, manaValue_, armourText_;
    bool drewCombat_ = false;
    bool picturesLoaded_ = false;  // loaded again at the first opening (hud::LoadPictureAgain)
};

class V3_LifeLargeDlg final : public CompactLifeDisplay {
public:
    static V3_LifeLargeDlg& GetInstance();

private:
    V3_LifeLargeDlg();
};

class V3_LifeMedDlg final : public CompactLifeDisplay {
public:
    static V3_LifeMedDlg& GetInstance();

private:
    V3_LifeMedDlg();
};

class V3_LifeMinDlg final : public CompactLifeDisplay {
public:
    static V3_LifeMinDlg& GetInstance();

private:
    V3_LifeMinDlg();
};

// The world pass's drawing of the three: small, medium, large.
void DrawCompactLifeDisplays();
// The display that MIN_LIFE_DLG value 1 to 3 selects (null for another value).
CompactLifeDisplay* CompactLifeDisplayFor(uint8_t size);
