// The form that puts an item up for auction. It shows the inventory's item grid (with its scroll
// arrows), gold text and item-name line inside itself; the player picks the item by dropping it on
// the item zone or by a double click in the grid (the form is the inventory's chooser of a
// double-clicked item, registered when it is built), enters the quantity, the buy-now and starting
// prices and the duration (two sliders help with the quantity and the duration), and OK sends the
// sale. The form always opens centred in the view and is never moved.
//
// Locks: Toggle, SetItem and the item zone's event take the UI lock themselves; the other handlers
// and Draw run under the UI lock held by the root.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "Interface/windowkit/LayoutWindow.h"
#include "ui/ButtonUi.h"
#include "ui/EditUI.h"
#include "ui/SliderUI.h"
#include "ui/StaticTextUI.h"

class GridUI;
class ItemUI;

class V3_AHVendreDlg : public LayoutWindow {
public:
    static constexpr int32_t kWidth = 608, kHeight = 428;
    static constexpr uint16_t kSellRequest = 141;
    static constexpr int64_t kMaxDuration = 15;
    enum Field { kQuantity, kBuyNow, kStartingPrice, kDuration, kFieldCount };

    static V3_AHVendreDlg& GetInstance();
    ~V3_AHVendreDlg() override;

    void Hide() override;
    // Places the form and its controls; both sliders go back to the range 0 to 10.
    void MoveTo(int32_t x, int32_t y) override;
    // Chooses the item of the control (nothing without one or for a quantity of 0); with
    // `returnDrag` the dragged element goes back to where its drag began.
    void SetItem(ItemUI* control, bool returnDrag);
    bool ReturnDraggedItem(GameUi* dragged);
    // Request 141 and hidden; nothing is sent (and the form stays) until an item is chosen and all
    // four fields hold digits.
    void PressOk();
    void PressCancel();
    bool OnChar(char c) override;
    bool OnKeyDown(HotKey key) override;
    void Draw(const DrawParams* params) override;

    // The centred corner for the current view.
    static UIPoint CentredPosition();

    // ---- what tests look at ----
    uint32_t SelectedItemId() const { return selectedId_; }
    EditUI& FieldAt(Field f) { return *fields_[size_t(f)]; }
    SliderUI& QuantitySlider() { return quantitySlider_; }
    SliderUI& DurationSlider() { return durationSlider_; }
    ButtonUi& OkButton() { return ok_; }
    ButtonUi& CancelButton() { return cancel_; }
    ButtonUi& ItemZone() { return itemZone_; }
    StaticTextUI& ItemLine() { return itemLine_; }
    // The field that takes typed characters; kFieldCount for none of the four.
    Field ActiveField();
    void SetActiveField(Field f);

    // Admits decimal digits only.
    class AmountEditFilter : public EditUI::Filter {
    public:
        bool Accept(char c, std::string) override { return c >= '0' && c <= '9'; }
    };

private:
    // Toggle's opening: centred, laid out again, the item line asks for an item, shown in front.
    // The chosen item, the fields and OK keep their last state.
    void OpenByToggle() override;
    V3_AHVendreDlg();

    class PutItemHereEvent : public EventVisitor {
    public:
        void LeftClicked() override;
    };
    template <void (V3_AHVendreDlg::*Action)()>
    class ButtonEvent : public EventVisitor {
    public:
        void LeftClicked() override { (static_cast<V3_AHVendreDlg*>(GetOwner())->*Action)(); }
    };
    void QuantityMoved();
    void DurationMoved();
    // A press and a release on the minus or plus end of the slider.
    void StepSlider(SliderUI& slider, bool plus);
    // The field's text read as a number; false for anything but digits.
    bool ReadField(Field f, int64_t& value);

    GraphUI background_, icon_;
    ButtonUi close_;
    PutItemHereEvent zoneEvent_;
    ButtonUi itemZone_;
    StaticTextUI itemLine_;
    std::array<StaticTextUI, 5> labels_;
    ButtonEvent<&V3_AHVendreDlg::QuantityMoved> quantityEvent_;
    ButtonEvent<&V3_AHVendreDlg::DurationMoved> durationEvent_;
    SliderUI quantitySlider_, durationSlider_;
    AmountEditFilter filter_;
    std::array<std::unique_ptr<EditUI>, kFieldCount> fields_;
    ButtonEvent<&V3_AHVendreDlg::PressOk> okEvent_;
    ButtonEvent<&V3_AHVendreDlg::PressCancel> cancelEvent_;
    ButtonUi ok_, cancel_;
    // Borrowed from the inventory window (not owned).
    GridUI* grid_ = nullptr;
    GameUi* gridUp_ = nullptr;
    GameUi* gridDown_ = nullptr;
    StaticTextUI* goldText_ = nullptr;
    ButtonUi* goldSpot_ = nullptr;
    StaticTextUI* nameLabel_ = nullptr;

    int32_t x_ = 0, y_ = 0;
    uint32_t selectedId_ = 0;
};
