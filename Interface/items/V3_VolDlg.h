// The steal window: the items of a target the player robs, in a grid, with the target's name. The
// player picks one item up and presses the steal button (or double-clicks the item): request 93
// names it and the window closes. While shown the window is the modal box. The server opens it
// with the list (93) and may close it (94).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Interface/windowkit/HudBars.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "ui/ButtonUi.h"
#include "ui/GridUI.h"
#include "ui/StaticTextUI.h"

// One item of the target as the list message brings it.
struct StealItem {
    std::string label;  // the name, " x" and the quantity
    uint16_t icon = 0;
    uint16_t second = 0;  // kept with the item, not used by the window
    uint32_t id = 0;
    uint32_t quantity = 0;
};

class V3_VolDlg : public LayoutWindow {
public:
    static constexpr int32_t kWidth = 608, kHeight = 251;
    static constexpr uint16_t kStealRequest = 93;
    static constexpr int kNothingPickedText = 516;

    // One item icon of the grid with its own copy of the item.
    class ItemUI : public GraphUI {
    public:
        StealItem item;
    };

    static V3_VolDlg& GetInstance();
    ~V3_VolDlg() override;

    // Dropped while a modal box is set; otherwise fills the grid, names the target, shows the
    // steal button when stealing is allowed, opens the window and makes it the modal box.
    void SetItems(bool stealAllowed, const std::string& targetName, const std::vector<StealItem>& items);
    void Close();
    // Empties the grid and hides; a drag of one of its items ends and the item is deleted.
    void Hide() override;
    void Draw(const DrawParams* params) override;
    void MoveTo(int32_t x, int32_t y) override;
    // Sends request 93 for the picked item of this window and closes; else the refusal.
    void Steal();
    // "name x<quantity>".
    static std::string Label(const std::string& name, uint32_t quantity);

    bool StealAllowed() const { return stealAllowed_; }
    GridUI& Grid() { return grid_; }
    ButtonUi& StealButton() { return steal_; }
    StaticTextUI& TargetName() { return targetName_; }
    StaticTextUI& HoverName() { return hoverName_; }
    // Where the icons come from (default: the inventory picture registry).
    void SetIconSource(std::function<CV2Sprite*(uint16_t)> source) { iconSource_ = std::move(source); }

private:
    V3_VolDlg();

    class ItemGridEvent : public EventVisitor {
    public:
        void LeftDoubleClicked() override;
        bool Dropped() override;
    };
    class RobButtonEvent : public EventVisitor {
    public:
        void LeftClicked() override { static_cast<V3_VolDlg*>(GetOwner())->Steal(); }
    };

    ItemGridEvent gridEvent_;
    RobButtonEvent robEvent_;
    GraphUI background_, icon_, marker_, gridUp_, gridDown_;
    ButtonUi close_, steal_, titleBar_;
    GridUI grid_;
    StaticTextUI targetName_, hoverName_;
    bool stealAllowed_ = false;
    std::function<CV2Sprite*(uint16_t)> iconSource_;
};
