// The skill trainer window: a trainer NPC sells skill points (point mode, message 40) or skills and
// spells to learn (choice mode, message 55). Each row ends in a spinner that raises or lowers the
// row (or chooses it); the panel shows the gold of the changes, the player's gold, the gold left and
// the points left; the action button sends request 40 or 55 to the NPC and closes the window.
//
// Locks: the setters and Toggle take the UI lock; the events and Draw run inside the UI root's
// handling, which holds it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Interface/windowkit/CharacterFrame.h"
#include "Interface/character/TrainerRows.h"
#include "Interface/character/TrainerRules.h"
#include "ui/ListUI.h"
#include "ui/StaticTextUI.h"

class V3_TrainDlg : public CharacterFrame {
public:
    enum TrainMode { TRAIN_MODE_POINTS = 0, TRAIN_MODE_CHOICE = 1 };
    static constexpr uint16_t kPointRequest = 40, kChoiceRequest = 55;

    // The first cell of a row: the row's icon and its own copy of the row.
    class SellItemUI : public GraphUI {
    public:
        TrainEntry entry;
    };

    static V3_TrainDlg& GetInstance();
    ~V3_TrainDlg() override;

    // Message 40 / 55. An empty list changes only the points; else the rows are replaced and the
    // window toggles (a shown window closes, a hidden one opens in the list's mode).
    void SetSkillPointList(uint16_t points, const std::vector<TrainEntry>& entries);
    void SetSkillChoiceList(uint16_t points, const std::vector<TrainEntry>& entries);
    void ToggleMode(int mode);

    // A click on the spinner of a row: the up or the down arrow. `repeat` is the list's repeat
    // count of the press (0 for its first event).
    void SpinClick(int32_t row, bool up, int32_t repeat);
    // The action button: sends 40 (changed rows) or 55 (the single row, else the chosen ones), hides.
    void Act();

    int Mode() const { return mode_; }
    uint16_t Points() const { return totals_.points; }
    int64_t TotalGold() const { return totals_.total; }
    ListUI& List() { return trainerList_.List(); }
    SellItemUI* Row(int32_t row);
    StaticTextUI& TotalText() { return totalText_; }
    StaticTextUI& GoldText() { return goldText_; }
    StaticTextUI& GoldLeftText() { return goldLeftText_; }
    StaticTextUI& PointsText() { return pointsText_; }
    ButtonUi& TrainButton() { return trainButton_; }
    ButtonUi& LearnButton() { return learnButton_; }

    // What plays the two sounds (tests record them); null puts the named sounds back.
    static void SetSoundSink(std::function<void(train::Sound)> sink);

private:
    V3_TrainDlg();

    class TButtonEvent : public EventVisitor {
    public:
        void LeftClicked() override;
    };
    class ItemListEvent : public EventVisitor {
    public:
        void LeftClicked() override;
    };

    void Fill(int mode, uint16_t points, const std::vector<TrainEntry>& entries);
    // The action button of the mode: train for points, learn for a choice.
    void OpeningSteps() override;
    void PlaceControls(int32_t x, int32_t y) override;
    std::vector<ButtonUi*> CaptionedButtons() override { return {&trainButton_, &learnButton_}; }
    std::string TitleText() const override;
    void Apply(const train::Outcome& outcome, int32_t row, const std::string& value);
    void WriteTotals();

    int mode_ = TRAIN_MODE_POINTS;
    train::Totals totals_;
    ButtonUi trainButton_, learnButton_;
    trainrows::TrainerList trainerList_;
    StaticTextUI label867_, label917_, label918_, label919_, label957_;
    StaticTextUI totalText_, goldText_, goldLeftText_, pointsText_;
    TButtonEvent tButtonEvent_;
    ItemListEvent itemListEvent_;
};

// Plays a trainer sound: the named sound, or the test sink.
void PlayTrainerSound(train::Sound sound);
